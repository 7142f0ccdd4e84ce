// A screenshot as the screen the pipette reads: global points land on the picture's device pixels
// at any scale, off the picture nothing is read, and the magnifier's squares come out as from the
// live screen (alpha 0 off the screen).
#include "platform/image_screen_pixels.h"

#include <gtest/gtest.h>

using namespace huebench;

namespace {

// Every pixel tells where it is: red = x, green = y, blue 0x40.
TBitmap32 PositionPicture(int w, int h)
{
    TBitmap32 b(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, ToColor32(MakeBgrColor(std::uint8_t(x), std::uint8_t(y), 0x40)));
    return b;
}

BgrColor At(int x, int y)
{
    return MakeBgrColor(std::uint8_t(x), std::uint8_t(y), 0x40);
}

}  // namespace

TEST(ImageScreenPixels, GlobalPointsMapOntoDevicePixelsAtAnyScale)
{
    const struct {
        QRect Desktop;
        int Width, Height;  // of the picture
        QPointF Global;
        QPoint Device;
    } cases[] = {
        {{0, 0, 200, 100}, 200, 100, {10.7, 20.2}, {10, 20}},     // one to one
        {{-100, 50, 200, 100}, 200, 100, {-99.5, 50.0}, {0, 0}},  // a desktop left of and below 0
        {{0, 0, 100, 50}, 200, 100, {10.5, 20.25}, {21, 40}},     // device pixel ratio 2
        {{0, 0, 80, 40}, 120, 60, {10.0, 10.0}, {15, 15}},        // 1.5
    };
    for (const auto& c : cases) {
        TImageScreenPixels pixels(PositionPicture(c.Width, c.Height), c.Desktop);
        ASSERT_TRUE(pixels.Open());
        EXPECT_EQ(pixels.DevicePixel(c.Global), c.Device);
        EXPECT_EQ(pixels.PixelAt(c.Global), At(c.Device.x(), c.Device.y()));
        EXPECT_EQ(pixels.DeviceDesktop(), QRect(0, 0, c.Width, c.Height));
        // Back to a global point and forth again: the same device pixel, and its neighbours reachable.
        for (const QPoint d : {c.Device, c.Device + QPoint(1, 0), c.Device + QPoint(0, 1)}) {
            EXPECT_EQ(pixels.DevicePixel(pixels.DeviceToGlobal(d)), d);
            EXPECT_EQ(pixels.PixelAtDevice(d), At(d.x(), d.y()));
        }
    }
}

TEST(ImageScreenPixels, NothingIsReadOffThePicture)
{
    TImageScreenPixels pixels(PositionPicture(20, 10), QRect(0, 0, 20, 10));
    for (const QPoint d : {QPoint(-1, 0), QPoint(0, -1), QPoint(20, 0), QPoint(0, 10)})
        EXPECT_FALSE(pixels.PixelAtDevice(d)) << d.x() << "," << d.y();
    EXPECT_FALSE(pixels.PixelAt(QPointF(25, 5)));

    // A square across the edge: the picture's pixels opaque, the rest alpha 0.
    TBitmap32 square;
    ASSERT_TRUE(pixels.ReadDeviceArea(QRect(17, -2, 5, 5), square));
    ASSERT_EQ(square.Width(), 5);
    EXPECT_EQ(square.Pixel(0, 2), ToColor32(At(17, 0)));
    EXPECT_EQ(square.Pixel(2, 4), ToColor32(At(19, 2)));
    EXPECT_EQ(square.Pixel(3, 2), 0u);
    EXPECT_EQ(square.Pixel(0, 1), 0u);
    EXPECT_FALSE(pixels.ReadDeviceArea(QRect(30, 30, 3, 3), square));

    // A picture with transparent pixels still reads as an opaque screen.
    TBitmap32 clear(4, 4, 0x00123456);
    TImageScreenPixels see(clear, QRect(0, 0, 4, 4));
    ASSERT_TRUE(see.ReadDeviceArea(QRect(0, 0, 2, 2), square));
    EXPECT_EQ(square.Pixel(1, 1), 0xFF123456u);
    EXPECT_EQ(see.PixelAtDevice(QPoint(1, 1)), MakeBgrColor(0x12, 0x34, 0x56));

    // No picture: nothing to open, nothing read.
    TImageScreenPixels none;
    EXPECT_FALSE(none.Open());
    EXPECT_FALSE(none.PixelAt(QPointF(0, 0)));
}
