#pragma once
#include "settings/my_ini.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace huebench {

// Every setting the program keeps, with the default a read gives when it is missing.
struct TBoolSetting {
    const char* Section;
    const char* Key;
    bool Default;
};
// A stored value outside Min..Max reads as the nearest limit.
struct TIntegerSetting {
    const char* Section;
    const char* Key;
    std::int32_t Default;
    std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    std::int32_t Max = std::numeric_limits<std::int32_t>::max();
};
struct TStringSetting {
    const char* Section;
    const char* Key;
    const char* Default;
};
// A setting whose default is computed where it is read.
struct TSettingKey {
    const char* Section;
    const char* Key;
};

namespace settings {

inline constexpr TBoolSetting StayOnTop{"Settings", "StayOnTop", false};
inline constexpr TBoolSetting ColorInUpperCase{"Settings", "ColorInUpperCase", true};
inline constexpr TBoolSetting BestFitNewImages{"Settings", "BestFit_NewImages", true};
inline constexpr TBoolSetting HandleCopyColor{"Settings", "HandleCopyColor", true};
inline constexpr TBoolSetting HandlePrintScreen{"Settings", "HandlePrintScreen", true};
inline constexpr TBoolSetting CaptureAlpha{"Settings", "CaptureAlpha", true};
inline constexpr TBoolSetting ShowMagnifier{"Settings", "ShowMagnifier", true};
// Seconds between PrintScreen (Alt+, Shift+) and the capture, 0 to 60.
inline constexpr TIntegerSetting CaptureDelay{"Settings", "CaptureDelay", 0, 0, 60};
inline constexpr TStringSetting Language{"Settings", "Language", ""};

// Read at startup; written once a color has been kept for a moment, and as the window goes.
inline constexpr TIntegerSetting ColorMode{"Color", "Mode", 0};
inline constexpr TStringSetting ColorAlpha{"Color", "Alpha", "1"};
inline constexpr TIntegerSetting ColorValue{"Color", "Value",
                                            11895021};  // $B580ED: red 237, green 128, blue 181
inline constexpr TIntegerSetting ColorValue2{"Color", "Value2",
                                             10381782};  // $9E69D6: red 214, green 105, blue 158
// The recent colors, newest first: "#RRGGBBAA" entries separated by blanks.
inline constexpr TStringSetting ColorHistory{"Color", "History", ""};

// Default: centred on the window's monitor.
inline constexpr TSettingKey PositionLeft{"Position", "Left"};
inline constexpr TSettingKey PositionTop{"Position", "Top"};

inline constexpr TIntegerSetting SaveImageFormat{"SaveImage", "Format", 1};
inline constexpr TIntegerSetting JpegQuality{"SaveImage", "JPEGQuality", 90, 1, 100};
// Written as a Boolean, read as an integer: 0 is baseline, anything else progressive.
inline constexpr TIntegerSetting JpegProgressive{"SaveImage", "JPEGProgressive", 0};
inline constexpr TIntegerSetting WebpQuality{"SaveImage", "WebPQuality", 90, 1, 100};
inline constexpr TBoolSetting WebpLossless{"SaveImage", "WebPLossless", false};
inline constexpr TIntegerSetting AvifQuality{"SaveImage", "AVIFQuality", 70, 1, 100};

inline constexpr TIntegerSetting ResizeUnits{"Resize", "Units", 1};
inline constexpr TBoolSetting ResizeConstraintProportions{"Resize", "ConstraintProportions", true};
inline constexpr TIntegerSetting ResizeResampler{"Resize", "Resampler", 9};

// 0 transparent, 1 top-left pixel, 2 bottom-right pixel.
inline constexpr TIntegerSetting TrimColor{"Trim", "Color", 0};

}  // namespace settings

// Typed reads and writes: the section and key are spelled only in the declarations above.
inline bool ReadSetting(const TMyIniFile& store, const TBoolSetting& s)
{
    return store.ReadBool(s.Section, s.Key, s.Default);
}
inline std::int32_t ReadSetting(const TMyIniFile& store, const TIntegerSetting& s)
{
    return std::clamp(store.ReadInteger(s.Section, s.Key, s.Default), s.Min, s.Max);
}
inline std::string ReadSetting(const TMyIniFile& store, const TStringSetting& s)
{
    return store.ReadString(s.Section, s.Key, s.Default);
}
inline std::int32_t ReadSetting(const TMyIniFile& store, const TSettingKey& s, std::int32_t def)
{
    return store.ReadInteger(s.Section, s.Key, def);
}

// False when the store could not keep the value (it reported why).
inline bool WriteSetting(TMyIniFile& store, const TBoolSetting& s, bool value)
{
    return store.WriteBool(s.Section, s.Key, value);
}
inline bool WriteSetting(TMyIniFile& store, const TIntegerSetting& s, std::int32_t value)
{
    return store.WriteInteger(s.Section, s.Key, value);
}
// A flag kept in an integer setting (JpegProgressive) is written as a Boolean, as it always was.
inline bool WriteSetting(TMyIniFile& store, const TIntegerSetting& s, bool value)
{
    return store.WriteBool(s.Section, s.Key, value);
}
inline bool WriteSetting(TMyIniFile& store, const TStringSetting& s, std::string_view value)
{
    return store.WriteString(s.Section, s.Key, value);
}
inline bool WriteSetting(TMyIniFile& store, const TSettingKey& s, std::int32_t value)
{
    return store.WriteInteger(s.Section, s.Key, value);
}

}  // namespace huebench
