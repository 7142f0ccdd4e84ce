#pragma once
// The number rules of the Resize dialog, apart from its widgets: what counts as a number in its
// boxes, how the other side follows with the proportion lock, the Up and Down steps, and the size
// that OK accepts.
#include "imaging/edit_operations.h"

#include <optional>
#include <string>
#include <string_view>

namespace huebench {

enum class TResizeUnit { Percent = 0, Pixels = 1 };

// A decimal number with the locale's separator: optional blanks around, an optional sign, digits
// with at most one separator, at least one digit.
std::optional<double> ParseDecimalNumber(std::string_view text, char decimalSeparator);
// A whole number that fits 32 bits: optional blanks around, an optional sign, digits.
std::optional<long long> ParseWholeNumber(std::string_view text);

// A percentage shown as "0.##": up to two decimals, no trailing zeros, the locale's separator.
std::string FormatPercent(double value, char decimalSeparator);

// The other side with the lock on, in pixels: nearest(otherSide x typed / side), halves to even.
// Empty when side is 0.
std::optional<long long> ProportionalSide(int side, int otherSide, long long typed);

// Up or Down on a box holding v: the next whole number above (Up) or below (Down) v.
long long StepNumber(double v, bool up);

// The new size OK asks for, from the two texts in the given unit and the image's size; which box
// holds a refused value when there is one (the width's is reported first).
struct TResizeRequest {
    enum class TField { None, Width, Height } BadField = TField::None;
    // Why the box was refused.
    enum class TReason { None, NotANumber, BelowOnePixel, TooLarge } Reason = TReason::None;
    int Width = 0, Height = 0;
    // The size asked for, also when refused (for the message).
    long long AskedWidth = 0, AskedHeight = 0;
};
TResizeRequest EvaluateResizeRequest(std::string_view widthText, std::string_view heightText,
                                     TResizeUnit unit, int imageWidth, int imageHeight,
                                     char decimalSeparator);

}  // namespace huebench
