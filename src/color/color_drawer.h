#pragma once
// The model behind the color map (256 x 256) and the color bar (256 steps) of the Select Color page.
// It holds the working color as channels and as hue/saturation/value, the mode (which quantity the
// bar varies) and the two cursor positions, paints into the page's bitmaps and reports changes.
#include "color/color_value.h"
#include "imaging/bitmap32.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace huebench {

class TColorDrawer;
using TDrawerNotifyEvent = std::function<void(TColorDrawer* Sender)>;
// Fills a bitmap from the built-in picture of that name, keeping its draw mode and master alpha.
using TImageLoader = std::function<void(TBitmap32& Bitmap, std::string_view Name)>;

// Which bitmaps a call changed, so a view repaints only those.
enum TDrawerArea : unsigned { daMap = 1, daOverlay = 2, daBar = 4 };

class TColorDrawer {
public:
    // The bitmaps belong to the page's controls: the map (258 x 258, base area at (1, 1)), the
    // overlay drawn over the base area with its master alpha (256 x 256), and the bar (22 x 258,
    // strip at (1, 1)). Starts in mode 3 (hue).
    TColorDrawer(TBitmap32& MapBitmap, TBitmap32& OverlayBitmap, TBitmap32& BarBitmap, TImageLoader Loader);

    // Modes, also the radio buttons' tags: 0 red, 1 green, 2 blue, 3 hue, 4 saturation, 5 value.
    void SetMode(std::uint8_t m);
    // Always recomputes everything and fires OnRgbChange, OnHsvChange, OnCursorChange (no
    // OnColorChange: the caller has already set its swatch).
    void SetColor(TColor32 c);
    TColor32 GetColor() const { return MakeColor32(R, G, B, 255); }

    // A setter given the value it holds does nothing, and none fires its own group's event, so a
    // field written back from an event ends there.
    void SetRed(std::uint8_t v);
    void SetGreen(std::uint8_t v);
    void SetBlue(std::uint8_t v);
    void SetHue(std::uint16_t v);
    void SetSaturation(std::uint8_t v);
    void SetValue(std::uint8_t v);

    // Positions 0-255 from the mouse. The cursors stay exactly where they were put, even where the
    // color computed from them would place them one step away.
    void SetBarPosition(int p);
    void SetMapPosition(int x, int y);

    std::uint8_t Mode = 0;
    std::uint8_t R = 0, G = 0, B = 0;
    std::uint16_t H = 0;
    std::uint8_t S = 0, V = 0;
    int MapX = 0, MapY = 0;
    int BarPos = 0;

    TDrawerNotifyEvent OnRgbChange;
    TDrawerNotifyEvent OnHsvChange;
    TDrawerNotifyEvent OnCursorChange;
    TDrawerNotifyEvent OnColorChange;
    // Not a color event: which bitmaps were just repainted or had their master alpha changed.
    std::function<void(TColorDrawer* Sender, unsigned Areas)> OnBitmapChange;

    void UpdateCursors();
    void UpdateMap();
    void UpdateBar();

private:
    void Fire(const TDrawerNotifyEvent& e)
    {
        if (e)
            e(this);
    }
    void Changed(unsigned areas)
    {
        if (OnBitmapChange)
            OnBitmapChange(this, areas);
    }
    void FromRgb();  // H, S, V from R, G, B
    void FromHsv();  // R, G, B from H, S, V
    void AfterRgbSetter();
    void AfterHsvSetter();
    void DrawImage(TBitmap32& target, std::string_view name);
    void LoadOverlay(std::string_view name);

    TBitmap32& map_;
    TBitmap32& overlay_;
    TBitmap32& bar_;
    TImageLoader loader_;
};

}  // namespace huebench
