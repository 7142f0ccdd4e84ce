// Which clipboard offer a paste takes, and the pixels a copy of a selection takes.
#include "system/clipboard_formats.h"

#include <gtest/gtest.h>

using namespace huebench;

TEST(ClipboardFormats, PastePrefersOurFormatThenPngThenAnyReadablePicture)
{
    // Neither PNG nor the program's own format is reported as readable, yet both are chosen below:
    // the predicate only decides about other pictures.
    const auto readable = [](const std::string& m) { return m == "image/bmp" || m == "image/jpeg"; };
    struct TCase {
        std::vector<std::string> offered;
        TPasteSource expected;
    };
    // The order of the offer does not count. In the first row the preferred format comes last and
    // still wins.
    const std::vector<TCase> cases = {
        {{"image/bmp", "image/png", kAlphaBitmapMime}, TPasteSource::AlphaBitmap},
        {{"text/plain", "image/bmp", "image/png"}, TPasteSource::Png},
        {{"text/plain", "image/jpeg"}, TPasteSource::AnyImage},
        {{"text/plain", "UTF8_STRING"}, TPasteSource::None},
        {{"image/x-unknown"}, TPasteSource::None},
        {{}, TPasteSource::None},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ChoosePasteSource(c.offered, readable), c.expected) << c.offered.size();
}

TEST(ClipboardFormats, SelectionEdgesRoundToTheNearestPixelHalvesToEven)
{
    // Each edge is rounded by itself: 0.5 gives 0, 1.5 gives 2, 10.5 gives 10 and 2.6 gives 3. The
    // size follows from the rounded edges.
    const TPixelRect r = SelectionCopyRect(0.5, 1.5, 10.5, 2.6);
    EXPECT_EQ(r.Left, 0);
    EXPECT_EQ(r.Top, 2);
    EXPECT_EQ(r.Right, 10);
    EXPECT_EQ(r.Bottom, 3);
    EXPECT_EQ(SelectionCopyRect(-2.5, -0.5, 3.4, 4.0).Left, -2);
    EXPECT_TRUE(SelectionCopyRect(3, 3, 3, 9).IsEmpty());  // no width
    // A bottom edge above the top counts as empty; the edges are not swapped.
    EXPECT_TRUE(SelectionCopyRect(3, 9, 8, 2).IsEmpty());
    EXPECT_TRUE(SelectionCopyRect(0.2, 0, 0.4, 5).IsEmpty());  // rounds to nothing
}
