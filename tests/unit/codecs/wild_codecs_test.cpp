// Library-backed formats as other programs write them (tests/data/make-wild-own-fixtures).
#include "codecs/image_file.h"

#include <gtest/gtest.h>
#include <string>

namespace huebench {
namespace {

TEST(WildCodecs, Jpeg2000CodestreamWithOffsetAndSubsampling)
{
    // 7 x 5 pixels from (3, 1) on the grid, one gray component of 3 x 2 samples at steps of 2:
    // each pixel takes the sample at or before it (the first sample for the pixels before it).
    TLoadedImage img;
    ASSERT_TRUE(LoadImageFile(std::string(HUEBENCH_TEST_DATA) + "/own/j2k_gray_offset_sub2.j2k", img));
    ASSERT_EQ(img.Bitmap.Width(), 7);
    ASSERT_EQ(img.Bitmap.Height(), 5);
    EXPECT_FALSE(img.HasAlpha);
    const int samples[2][3] = {{0, 50, 100}, {150, 200, 255}};
    const int column[7] = {0, 0, 0, 1, 1, 2, 2}, row[5] = {0, 0, 0, 1, 1};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            const auto v = std::uint8_t(samples[row[y]][column[x]]);
            EXPECT_EQ(img.Bitmap.Pixel(x, y), MakeColor32(v, v, v)) << x << "," << y;
        }
}

}  // namespace
}  // namespace huebench
