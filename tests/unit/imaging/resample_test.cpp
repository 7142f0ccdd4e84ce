/*
 * Tests resampling from several sides, since no single check would catch both a wrong formula and
 * a wrong shortcut. Kernel shapes are measured first, then come properties that hold for any
 * correct filter, such as constant images, kept means and hand-computed pixels. NaiveResample
 * recomputes the result slowly in double precision and may differ by one level. The built-in
 * reference path, run on one thread, is in turn the exact yardstick for the fast path with
 * different thread counts. Source images come from seeded generators, so a run can be repeated.
 */
#include "imaging/resample.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace huebench {
namespace {

// Shifts 0, 8, 16 and 24 select blue, green, red and alpha. The int result lets callers subtract
// channels without unsigned wrap-around.
int Ch(TColor32 c, int shift)
{
    return int((c >> shift) & 0xFF);
}

// A smooth gradient with mild noise: realistic content whose filtered values stay in range.
TBitmap32 PhotoLike(int w, int h, unsigned seed, bool translucent = false)
{
    std::mt19937 rng(seed);
    // The standard leaves this distribution's algorithm to the library, so the same seed may give
    // another picture elsewhere. Tests compare results with each other and not with stored pixels.
    std::uniform_int_distribution<int> noise(-12, 12);
    TBitmap32 bmp(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // With these bases and noise of at most 12, colors stay within 18..232, which leaves
            // room for the overshoot of kernels with negative lobes.
            auto v = [&](double base) { return std::uint8_t(std::clamp(int(base) + noise(rng), 0, 255)); };
            const double fx = double(x) / w, fy = double(y) / h;
            // Ranges from 28 to 252, so a translucent picture has neither holes nor fully opaque
            // pixels. The additional draw also shifts the noise of the colors, so it is not the
            // opaque picture with alpha added.
            const std::uint8_t a = translucent ? v(40 + 200 * fx * fy) : 255;
            // The three color calls share one generator and C++ does not fix the order of
            // arguments, so which channel gets which noise value may vary between compilers.
            bmp.SetPixel(
                x, y,
                MakeColor32(v(30 + 190 * fx), v(220 - 180 * fy), v(128 + 90 * std::sin(7 * fx + 5 * fy)), a));
        }
    return bmp;
}

TBitmap32 Noise(int w, int h, unsigned seed, bool translucent)
{
    std::mt19937 rng(seed);
    TBitmap32 bmp(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // One draw fills all four channels, alpha included.
            TColor32 c = TColor32(rng());
            if (!translucent)
                c |= 0xFF000000u;
            bmp.SetPixel(x, y, c);
        }
    return bmp;
}

// Straight from the definition, in double precision, in two dimensions at once: pixel centres
// aligned, the kernel stretched when reducing, edges repeated, weights normalised, colours
// weighted by alpha.
TBitmap32 NaiveResample(const TBitmap32& src, int dw, int dh, const TKernelInfo& k)
{
    struct Tap {
        int Index;
        double Weight;
    };
    // Builds, for each output position along one axis, the source positions it reads and their
    // weights, which add up to 1. The same function serves columns and rows.
    auto axis = [&](int sn, int dn) {
        std::vector<std::vector<Tap>> out(dn);
        // An unchanged axis copies its pixels. Running the kernel here would blur, because
        // Gaussian and Spline give weight to neighbours even at scale 1.
        if (sn == dn) {
            for (int i = 0; i < dn; ++i)
                out[i] = {{i, 1.0}};
            return out;
        }
        // Reducing 40 to 10 gives scale 0.25 and stretch 4, so the kernel spans four times as many
        // source pixels and none is skipped. Enlarging keeps the kernel at its own width.
        const double scale = double(dn) / sn, stretch = scale < 1 ? 1 / scale : 1.0;
        for (int i = 0; i < dn; ++i) {
            // Maps the centre of output pixel i to source coordinates. From 4 to 2 pixels, i = 0
            // gives 0.5 / 0.5 - 0.5 = 0.5, midway between source pixels 0 and 1.
            const double c = (i + 0.5) / scale - 0.5;
            double total = 0;
            // Rounding outwards may add a tap beyond the support; its weight is 0, so it does no
            // harm.
            for (int j = int(std::floor(c - k.Width * stretch)); j <= int(std::ceil(c + k.Width * stretch));
                 ++j) {
                const double w = k.Weight((j - c) / stretch);
                // The weight uses the unclamped position and just the index is clamped. Positions
                // beyond the border therefore each add their own weight to the edge pixel, which
                // is what repeating the edge means.
                out[i].push_back({std::clamp(j, 0, sn - 1), w});
                total += w;
            }
            // Sampling a kernel at whole pixels rarely sums to exactly 1; without this division
            // flat areas would change brightness.
            for (Tap& t : out[i])
                t.Weight /= total;
        }
        return out;
    };
    const auto ax = axis(src.Width(), dw), ay = axis(src.Height(), dh);
    TBitmap32 dst(dw, dh);
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x) {
            // Blue, green and red, each multiplied by alpha, then alpha itself.
            double sum[4] = {0, 0, 0, 0};
            for (const Tap& ty : ay[y])
                for (const Tap& tx : ax[x]) {
                    const TColor32 p = src.Pixel(tx.Index, ty.Index);
                    const double w = tx.Weight * ty.Weight, wa = w * Ch(p, 24);
                    sum[0] += wa * Ch(p, 0);
                    sum[1] += wa * Ch(p, 8);
                    sum[2] += wa * Ch(p, 16);
                    sum[3] += wa;
                }
            const int a = std::clamp(int(std::nearbyint(sum[3])), 0, 255);
            // Skips the division where alpha is zero, or negative from a kernel's lobes, and
            // leaves the pixel as constructed.
            if (a == 0)
                continue;
            // Divides by the unrounded alpha sum. Using the rounded value would distort colors at
            // low alpha, where half a level is a large share.
            auto c = [&](int i) {
                return TColor32(std::clamp(int(std::nearbyint(sum[i] / sum[3])), 0, 255));
            };
            dst.SetPixel(x, y, (TColor32(a) << 24) | (c(2) << 16) | (c(1) << 8) | c(0));
        }
    return dst;
}

// Returns the largest difference over all four channels. It walks the size of the first bitmap, so
// the second must be at least as large.
int MaxChannelDiff(const TBitmap32& a, const TBitmap32& b)
{
    int worst = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            for (int s = 0; s < 32; s += 8)
                worst = std::max(worst, std::abs(Ch(a.Pixel(x, y), s) - Ch(b.Pixel(x, y), s)));
    return worst;
}

// Turns a misspelt name into an exception that names it, instead of a null dereference. The
// reference points at the kernel FindKernel returned, so nothing is copied.
const TKernelInfo& K(const char* name)
{
    const TKernelInfo* k = FindKernel(name);
    if (k == nullptr)
        throw std::logic_error(std::string("no kernel ") + name);
    return *k;
}

TEST(ResampleKernels, TheFifteenEntriesInDialogOrderFoundByAnyCase)
{
    const std::vector<std::string> names = {"Albrecht", "Blackman", "Box",   "Cosine",  "Cubic",
                                            "Gaussian", "Hamming",  "Hann",  "Hermite", "Lanczos",
                                            "Linear",   "Mitchell", "Sinsh", "Spline",  "WindowedSinc"};
    ASSERT_EQ(Kernels().size(), names.size());
    // Position and lookup are both fixed: a name must sit at its index, and FindKernel must return
    // that very table entry, not a copy.
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(Kernels()[i].Name, names[i]);
        EXPECT_EQ(FindKernel(names[i]), &Kernels()[i]);
    }
    // Two failed lookups would compare equal as well, so the next line demands a hit for a
    // lower-case name.
    EXPECT_EQ(FindKernel("lanczos"), FindKernel("LANCZOS"));
    EXPECT_NE(FindKernel("windowedsinc"), nullptr);
    // The whole name has to match; a known name with something appended is not found.
    EXPECT_EQ(FindKernel("Lanczos3"), nullptr);
    EXPECT_EQ(FindKernel(""), nullptr);
}

// Every kernel integrates to about 1 (a wrong constant or window shows at once), vanishes at its
// support, and the interpolating ones are 1 at 0 and 0 at the other integers.
TEST(ResampleKernels, ShapeAndArea)
{
    // These three spread weight over neighbours even at whole positions, for example 1/6 at
    // distance 1 for Spline, so the checks for interpolating kernels do not apply to them.
    const std::vector<std::string> smoothing = {"Gaussian", "Mitchell", "Spline"};
    for (const TKernelInfo& k : Kernels()) {
        SCOPED_TRACE(std::string(k.Name));
        double area = 0;
        const int steps = 60000;
        for (int i = 0; i < steps; ++i) {
            // Midpoint rule: the support is cut into 60000 strips and each is sampled in its
            // middle, so no sample falls on the outer ends, where a kernel may jump.
            const double x = -k.Width + (i + 0.5) * 2 * k.Width / steps;
            area += k.Weight(x) * 2 * k.Width / steps;
        }
        EXPECT_NEAR(area, 1.0, 0.04);  // Albrecht's narrow window loses the most
        EXPECT_EQ(k.Weight(k.Width + 0.01), 0.0);
        EXPECT_EQ(k.Weight(-k.Width - 0.01), 0.0);
        if (std::find(smoothing.begin(), smoothing.end(), k.Name) == smoothing.end()) {
            EXPECT_NEAR(k.Weight(0), 1.0, 1e-7);
            // These zeros make an interpolating kernel reproduce source pixels at whole positions.
            // A kernel with Width below 1 has nothing to check here.
            for (int n = 1; n <= int(k.Width); ++n)
                EXPECT_NEAR(k.Weight(n), 0.0, 1e-12) << n;
        }
    }
    // 1.5 * 0.125 - 2.5 * 0.25 + 1 = 0.5625.
    EXPECT_NEAR(K("Cubic").Weight(0.5), 0.5625, 1e-12);      // Keys, a = -1/2
    EXPECT_NEAR(K("Mitchell").Weight(0), 8.0 / 9.0, 1e-12);  // B = 1/3
    EXPECT_NEAR(K("Spline").Weight(1), 1.0 / 6.0, 1e-12);
    EXPECT_NEAR(K("Lanczos").Weight(1.5), -0.13509491, 1e-6);  // sinc(1.5) sinc(0.5)
    // Exact equality is meant: the two entries have to evaluate the same curve.
    EXPECT_EQ(K("Hermite").Weight(0.3), K("Cubic").Weight(0.3));
}

// Source and target size of one run. Tests that bring their own images leave the source fields at
// 0 and read just the target.
struct TSize {
    int SrcW, SrcH, DstW, DstH;
};

const std::vector<TSize> kSizes = {
    {37, 23, 18, 11},  // reduce by about half
    {37, 23, 80, 51},  // enlarge
    {40, 30, 13, 61},  // one axis each way
    {9, 7, 1, 1},      // to a single pixel
    {1, 1, 5, 3},      // from a single pixel
    {3, 2, 200, 1},    // far wider, fewer rows
    {301, 5, 7, 5},    // strong reduction of one axis only
};

TEST(Resample, ConstantImageStaysExactlyConstantUnderEveryKernel)
{
    // One opaque and one translucent color. The second is multiplied by alpha, filtered and
    // divided again, and must still return to the same bytes. Weights that do not add up to one
    // would show here as a shifted level.
    for (const TColor32 c : {MakeColor32(12, 200, 99), MakeColor32(51, 102, 153, 128)}) {
        for (const TKernelInfo& k : Kernels())
            for (const TSize& s : kSizes) {
                const TBitmap32 out = Resample(TBitmap32(s.SrcW, s.SrcH, c), s.DstW, s.DstH, k);
                ASSERT_EQ(out, TBitmap32(s.DstW, s.DstH, c)) << k.Name << " " << s.DstW << "x" << s.DstH;
            }
    }
}

TEST(Resample, OutputSizeIsExactlyTheOneAskedFor)
{
    const TBitmap32 src = PhotoLike(41, 29, 1);
    // Includes sizes that keep one axis, and 42 x 28, which grows one axis by a pixel while
    // shrinking the other.
    for (const auto& [w, h] :
         std::vector<std::pair<int, int>>{{1, 1}, {1, 29}, {41, 1}, {40, 30}, {42, 28}, {21, 15}, {333, 7}}) {
        const TBitmap32 out = Resample(src, w, h, K("Lanczos"));
        EXPECT_EQ(out.Width(), w);
        EXPECT_EQ(out.Height(), h);
    }
}

TEST(Resample, SameSizeChangesNothingAndAnUnchangedAxisIsNotFiltered)
{
    const TBitmap32 src = Noise(33, 17, 7, true);
    for (const TKernelInfo& k : Kernels())
        EXPECT_EQ(Resample(src, 33, 17, k), src) << k.Name;

    // Columns of noise, each column one colour: changing only the height must keep every column,
    // even with kernels that blur at scale 1.
    TBitmap32 columns(31, 6);
    // A single row of noise supplies the color of each column and later serves as the expected
    // value for all output rows.
    const TBitmap32 row = Noise(31, 1, 8, false);
    for (int y = 0; y < columns.Height(); ++y)
        for (int x = 0; x < columns.Width(); ++x)
            columns.SetPixel(x, y, row.Pixel(x, 0));
    // The width stays 31, so any horizontal filtering would mix neighbouring columns and show at
    // once. Vertically each column is constant, so going from 6 to 14 rows may not alter it.
    for (const char* name : {"Gaussian", "Spline", "Lanczos"}) {
        const TBitmap32 out = Resample(columns, 31, 14, K(name));
        for (int y = 0; y < out.Height(); ++y)
            for (int x = 0; x < out.Width(); ++x)
                ASSERT_EQ(out.Pixel(x, y), row.Pixel(x, 0)) << name << " " << x << "," << y;
    }
}

// Known values: box halving averages 2 x 2 blocks; linear doubling of two pixels interpolates at
// the aligned centres -0.25, 0.25, 0.75, 1.25 with the edges repeated.
TEST(Resample, PixelCentresAlignedAndEdgesRepeated)
{
    // The lower two rows stay black and feed just the second output row, which is not checked.
    TBitmap32 blocks(4, 4, MakeColor32(0, 0, 0));
    const std::uint8_t v[2][4] = {{0, 10, 100, 201}, {20, 31, 100, 200}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            blocks.SetPixel(x, y, MakeColor32(v[y][x], 0, 255 - v[y][x]));
    const TBitmap32 half = Resample(blocks, 2, 2, K("Box"));
    EXPECT_EQ(half.Pixel(0, 0), MakeColor32(15, 0, 240));   // 61 / 4 = 15.25
    EXPECT_EQ(half.Pixel(1, 0), MakeColor32(150, 0, 105));  // 601 / 4 = 150.25

    TBitmap32 two(2, 1);
    two.SetPixel(0, 0, MakeColor32(0, 0, 0));
    two.SetPixel(1, 0, MakeColor32(255, 255, 255));
    const TBitmap32 four = Resample(two, 4, 1, K("Linear"));
    // The weights of the right pixel are 0, 0.25, 0.75 and 1, giving 63.75 and 191.25 before
    // rounding.
    const int expected[4] = {0, 64, 191, 255};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(Ch(four.Pixel(x, 0), 16), expected[x]) << x;
}

TEST(Resample, MeanIsKept)
{
    const TBitmap32 src = PhotoLike(120, 90, 3);
    auto mean = [](const TBitmap32& b, int shift) {
        double s = 0;
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x)
                s += Ch(b.Pixel(x, y), shift);
        return s / (double(b.Width()) * b.Height());
    };
    // Reduction, one axis each way, and enlargement. Alpha is left out because the picture is
    // opaque. The tolerance covers rounding and the uneven weight of pixels near the border.
    for (const TKernelInfo& k : Kernels())
        for (const auto& [w, h] : std::vector<std::pair<int, int>>{{60, 45}, {37, 71}, {240, 180}})
            for (int shift : {0, 8, 16})
                EXPECT_NEAR(mean(Resample(src, w, h, k), shift), mean(src, shift), 0.6)
                    << k.Name << " " << w << "x" << h;
}

// Thousands of source pixels into one: every pixel must still count about equally.
TEST(Resample, StrongReductionAveragesEveryPixel)
{
    // Each column gets a weight of about 1/3000. Weights stored too coarsely would lose a visible
    // part of the sum or favour some columns.
    const TBitmap32 src = Noise(3000, 2, 11, false);
    double sum[3] = {0, 0, 0};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3000; ++x)
            for (int c = 0; c < 3; ++c)
                sum[c] += Ch(src.Pixel(x, y), 8 * c);
    const TBitmap32 out = Resample(src, 1, 1, K("Box"));
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(Ch(out.Pixel(0, 0), 8 * c), sum[c] / 6000, 1.0) << c;
}

TEST(Resample, MatchesADoublePrecisionReferenceWithinOneLevel)
{
    // Alpha here is at least 28, so dividing by it does not blow tiny rounding differences up
    // beyond the allowed level, as it could with alpha near 0.
    const TBitmap32 opaque = PhotoLike(29, 19, 4), translucent = PhotoLike(29, 19, 5, true);
    for (const TKernelInfo& k : Kernels())
        for (const TSize& s : {TSize{29, 19, 13, 9}, TSize{29, 19, 64, 41}, TSize{29, 19, 11, 40}}) {
            for (const TBitmap32* src : {&opaque, &translucent}) {
                const TBitmap32 out = Resample(*src, s.DstW, s.DstH, k);
                EXPECT_LE(MaxChannelDiff(out, NaiveResample(*src, s.DstW, s.DstH, k)), 1)
                    << k.Name << " " << s.DstW << "x" << s.DstH
                    << (src == &opaque ? " opaque" : " translucent");
            }
        }
}

// Fully transparent pixels carry a colour (here black or red) that must not bleed into the
// visible edge: every pixel that has any alpha stays pure white.
TEST(Resample, TransparentColoursDoNotBleedIntoEdges)
{
    TBitmap32 src(24, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) {
            // An opaque 8 x 8 square in the middle; outside it, columns alternate between
            // transparent red and transparent black.
            const bool inside = x >= 8 && x < 16 && y >= 4 && y < 12;
            src.SetPixel(x, y, inside ? MakeColor32(255, 255, 255) : (x % 2 ? MakeColor32(255, 0, 0, 0) : 0));
        }
    for (const char* name : {"Lanczos", "Linear", "Gaussian", "Cubic"})
        for (const auto& [w, h] : std::vector<std::pair<int, int>>{{12, 8}, {48, 32}, {17, 23}}) {
            const TBitmap32 out = Resample(src, w, h, K(name));
            // Guards against an empty success: without a partly transparent pixel in the output,
            // the color check would have met no edge.
            bool sawEdge = false;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const TColor32 p = out.Pixel(x, y);
                    if ((p >> 24) == 0)
                        continue;
                    sawEdge |= (p >> 24) < 255;
                    ASSERT_EQ(p & 0xFFFFFF, 0xFFFFFFu)
                        << name << " " << w << "x" << h << " at " << x << "," << y;
                }
            EXPECT_TRUE(sawEdge) << name;
        }
}

// The fast path (SIMD, several threads, alpha found while filtering) gives the reference path's
// pixels exactly.
TEST(Resample, FastPathMatchesReferenceBitForBit)
{
    TBitmap32 lateAlpha = PhotoLike(203, 150, 9);
    // All other pixels are opaque, so work done on the assumption of an opaque image must still
    // end in the reference result.
    lateAlpha.SetPixel(202, 149, MakeColor32(1, 2, 3, 254));  // found only at the very end
    const std::vector<std::pair<const char*, TBitmap32>> images = {
        {"noise", Noise(203, 150, 6, false)},
        {"translucent", Noise(203, 150, 6, true)},
        {"late alpha", lateAlpha},
    };
    const std::vector<TSize> sizes = {{0, 0, 101, 75}, {0, 0, 57, 149}, {0, 0, 406, 300},
                                      {0, 0, 203, 61}, {0, 0, 77, 150}, {0, 0, 3, 2}};
    for (const auto& [what, src] : images)
        for (const TKernelInfo& k : Kernels())
            for (const TSize& s : sizes) {
                // The options hold the thread count and the switch to the reference path. The
                // reference is computed once and then compared with one, two and three threads,
                // where the bands split differently.
                const TBitmap32 ref = Resample(src, s.DstW, s.DstH, k, TResampleOptions{1, true});
                for (int threads : {1, 2, 3})
                    ASSERT_EQ(Resample(src, s.DstW, s.DstH, k, TResampleOptions{threads, false}), ref)
                        << what << " " << k.Name << " " << s.DstW << "x" << s.DstH << " threads " << threads;
            }
}

// The alpha-weighted filters on every shape their SIMD code has a special case for: windows of
// fewer than four taps (tiny sources), row tails that are not a multiple of eight pixels, one
// axis unchanged, the 8-bit ring of huge reductions, alpha from 0 to 255 with holes and specks.
TEST(Resample, AlphaFastPathMatchesReferenceOnOddShapes)
{
    // One generator supplies both the shapes and the seeds of the pictures, so an added draw
    // changes all cases after it.
    std::mt19937 rng(20261215);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto picture = [&](int w, int h, int kind) {
        TBitmap32 bmp = Noise(w, h, unsigned(rng()), true);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Kind 0 keeps the noise. Kind 1 clears alpha below 160, making well over half the
                // pixels holes. Kind 2 turns alpha below 128 into 255 and the rest into 0, 1 or 2,
                // so solid pixels lie beside almost invisible ones.
                const TColor32 c = bmp.Pixel(x, y);
                if (kind == 1 && (c >> 24) < 160)
                    bmp.SetPixel(x, y, c & 0x00FFFFFFu);  // transparent holes keep their colour
                else if (kind == 2)
                    bmp.SetPixel(x, y,
                                 (c & 0x00FFFFFFu) | (TColor32(c >> 24 < 128 ? 255 : (c >> 24) % 3) << 24));
            }
        return bmp;
    };
    std::vector<TSize> shapes = {{203, 150, 101, 2}, {150, 203, 2, 101}, {1, 9, 1, 4},  {9, 1, 4, 1},
                                 {2, 3, 17, 9},      {70, 3, 70, 2},     {5, 70, 3, 70}};
    for (int i = 0; i < 60; ++i) {
        const int sw = pick(1, 70), sh = pick(1, 70);
        // Each axis keeps its size in about one case of five. Braces evaluate their items from
        // left to right, so the order of draws is fixed.
        shapes.push_back({sw, sh, pick(0, 4) == 0 ? sw : pick(1, 140), pick(0, 4) == 0 ? sh : pick(1, 140)});
    }
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const TSize& s = shapes[i];
        // Walks through the kernels in turn instead of testing all of them on each shape, which
        // keeps the run short.
        const TKernelInfo& k = Kernels()[i % Kernels().size()];
        const TBitmap32 src = picture(s.SrcW, s.SrcH, int(i % 3));
        const TBitmap32 ref = Resample(src, s.DstW, s.DstH, k, TResampleOptions{1, true});
        for (int threads : {1, 2})
            ASSERT_EQ(Resample(src, s.DstW, s.DstH, k, TResampleOptions{threads, false}), ref)
                << k.Name << " " << s.SrcW << "x" << s.SrcH << " to " << s.DstW << "x" << s.DstH << " kind "
                << i % 3 << " threads " << threads;
    }
}

TEST(Resample, BadSizesAndEmptySourceAreRefused)
{
    const TBitmap32 src = PhotoLike(8, 8, 2);
    const TBitmap32 before = src;
    EXPECT_THROW(Resample(src, 0, 4, K("Lanczos")), std::invalid_argument);
    EXPECT_THROW(Resample(src, 4, -1, K("Lanczos")), std::invalid_argument);
    EXPECT_THROW(Resample(TBitmap32(), 4, 4, K("Lanczos")), std::invalid_argument);
    EXPECT_EQ(src, before);
}

TEST(Resample, KeepsTheDrawMode)
{
    TBitmap32 src = PhotoLike(8, 8, 2);
    // The result is a new bitmap, so the mode has to be carried over along with the pixels.
    src.DrawMode = TDrawMode::dmBlend;
    EXPECT_EQ(Resample(src, 4, 4, K("Box")).DrawMode, TDrawMode::dmBlend);
}

}  // namespace
}  // namespace huebench
