// Images through the real clipboard: the own format keeps every alpha byte, other programs get a
// standard bitmap, and a bitmap from another program pastes as opaque.
#include "imaging/bmp.h"
#include "platform/win32/win32_clipboard.h"
#include "test_window.h"

#include <gtest/gtest.h>

#include <cstring>

namespace huebench {
namespace {

// Puts images, a foreign bitmap and text on the system clipboard, then checks which formats are
// offered and what ImageFromClipboard returns. Sample builds the picture, SamePixels compares it
// with the pasted one, and the fixture's window is the owner for each clipboard call that needs
// one. The clipboard is shared by the whole desktop, so each test replaces its content before
// reading.
TBitmap32 Sample(bool withAlpha)
{
    TBitmap32 b(5, 3);
    // With alpha the columns get 0, 60, 120, 180 and 240, never 255, so forced opacity would show
    // in each. Column 0 keeps a color under alpha 0, which a premultiplying step would lose.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            b.SetPixel(x, y, (withAlpha ? TColor32(x * 60) << 24 : 0xFF000000u) | TColor32(y * 80 << 16 | x * 50 << 8 | 7));
    return b;
}

// Sizes are compared first, so memcmp reads equal lengths: 5 * 3 * 4 = 60 bytes for the sample.
bool SamePixels(const TBitmap32& a, const TBitmap32& b)
{
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::memcmp(a.Bits(), b.Bits(), std::size_t(a.Width()) * a.Height() * 4) == 0;
}

class ClipboardTest : public ::testing::Test {
protected:
    TTestWindow owner{10, 10, 100, 80, 0x808080};
};

TEST_F(ClipboardTest, TransparentImageRoundTripsThroughTheOwnFormat)
{
    const TBitmap32 image = Sample(true);
    ASSERT_TRUE(PutImageOnClipboard(owner.Handle(), image, true));
    EXPECT_EQ(AlphaBitmapFormat(), ::RegisterClipboardFormatW(L"Huebench Alpha Bitmap"));
    EXPECT_TRUE(::IsClipboardFormatAvailable(AlphaBitmapFormat()));
    EXPECT_TRUE(::IsClipboardFormatAvailable(CF_DIBV5));
    EXPECT_TRUE(::IsClipboardFormatAvailable(CF_DIB));  // offered by the system for other programs
    EXPECT_TRUE(ClipboardHasImage());

    const std::optional<TClipboardImage> pasted = ImageFromClipboard(owner.Handle());
    ASSERT_TRUE(pasted);
    EXPECT_TRUE(pasted->HasAlpha);
    EXPECT_TRUE(SamePixels(pasted->Image, image));

    // The own format is the 32-bit top-down stream with straight alpha.
    ASSERT_TRUE(::OpenClipboard(owner.Handle()));
    // The handle still belongs to the clipboard, so it is locked and unlocked here but not freed.
    HANDLE data = ::GetClipboardData(AlphaBitmapFormat());
    ASSERT_NE(data, nullptr);
    const auto* bytes = static_cast<const std::uint8_t*>(::GlobalLock(data));
    const std::vector<std::uint8_t> expected = WriteBmpStream(image);
    // GlobalSize may round the block up, so it can exceed the stream's length.
    ASSERT_GE(::GlobalSize(data), expected.size());
    EXPECT_EQ(std::memcmp(bytes, expected.data(), expected.size()), 0);
    ::GlobalUnlock(data);
    ::CloseClipboard();
}

TEST_F(ClipboardTest, OpaqueImageIsOnlyAStandardBitmap)
{
    const TBitmap32 image = Sample(false);
    ASSERT_TRUE(PutImageOnClipboard(owner.Handle(), image, false));
    EXPECT_FALSE(::IsClipboardFormatAvailable(AlphaBitmapFormat()));
    EXPECT_TRUE(::IsClipboardFormatAvailable(CF_DIB));
    const std::optional<TClipboardImage> pasted = ImageFromClipboard(owner.Handle());
    ASSERT_TRUE(pasted);
    EXPECT_FALSE(pasted->HasAlpha);
    EXPECT_TRUE(SamePixels(pasted->Image, image));
}

TEST_F(ClipboardTest, AnotherProgramsBitmapPastesOpaqueAndTextIsNoPicture)
{
    // A 32-bit DIB whose fourth bytes are not 255, as other programs leave them.
    TBitmap32 image = Sample(true);
    const std::vector<std::uint8_t> file = EncodeBmp(image, TBmpFormat::Argb32V5);
    ASSERT_TRUE(::OpenClipboard(owner.Handle()));
    ::EmptyClipboard();
    // A clipboard DIB starts at its info header, so the 14-byte BMP file header is left out of the
    // size and the copy.
    HGLOBAL mem = ::GlobalAlloc(GMEM_MOVEABLE, file.size() - 14);
    std::memcpy(::GlobalLock(mem), file.data() + 14, file.size() - 14);
    ::GlobalUnlock(mem);
    // Once this succeeds the system owns the memory, so the test must not free it.
    ASSERT_NE(::SetClipboardData(CF_DIBV5, mem), nullptr);
    ::CloseClipboard();

    const std::optional<TClipboardImage> pasted = ImageFromClipboard(owner.Handle());
    ASSERT_TRUE(pasted);
    EXPECT_FALSE(pasted->HasAlpha);
    ASSERT_EQ(pasted->Image.Width(), 5);
    // Color stays and alpha becomes 255: pixel (1, 0) goes in as 0x3C003207 and must come back as
    // 0xFF003207.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(pasted->Image.Pixel(x, y), image.Pixel(x, y) | 0xFF000000u) << x << "," << y;

    // Text only: nothing to paste.
    ASSERT_TRUE(::OpenClipboard(owner.Handle()));
    ::EmptyClipboard();
    const wchar_t text[] = L"#B580ED";
    HGLOBAL t = ::GlobalAlloc(GMEM_MOVEABLE, sizeof text);
    std::memcpy(::GlobalLock(t), text, sizeof text);
    ::GlobalUnlock(t);
    ASSERT_NE(::SetClipboardData(CF_UNICODETEXT, t), nullptr);
    ::CloseClipboard();
    EXPECT_FALSE(ClipboardHasImage());
    EXPECT_FALSE(ImageFromClipboard(owner.Handle()));
}

}  // namespace
}  // namespace huebench
