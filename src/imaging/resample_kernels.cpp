// The resampling kernels, one row of data each: {entry name, support radius, weight function}.
#include "imaging/ascii_text.h"
#include "imaging/resample.h"

#include <array>
#include <cmath>
#include <numbers>

namespace huebench {

namespace {

constexpr double kPi = std::numbers::pi;

double Sinc(double x)
{
    if (x == 0.0)
        return 1.0;
    const double px = kPi * x;
    return std::sin(px) / px;
}

double Box(double x)
{
    return std::abs(x) <= 0.5 ? 1.0 : 0.0;
}

double Linear(double x)
{
    x = std::abs(x);
    return x < 1.0 ? 1.0 - x : 0.0;
}

double Cosine(double x)
{
    return std::abs(x) < 1.0 ? (1.0 + std::cos(kPi * x)) / 2.0 : 0.0;
}

double Spline(double x)
{
    x = std::abs(x);
    if (x < 1.0)
        return (4.0 - 6.0 * x * x + 3.0 * x * x * x) / 6.0;
    if (x < 2.0) {
        const double t = 2.0 - x;
        return t * t * t / 6.0;
    }
    return 0.0;
}

// Mitchell-Netravali cubic with B = C = 1/3.
double Mitchell(double x)
{
    constexpr double B = 1.0 / 3.0, C = 1.0 / 3.0;
    x = std::abs(x);
    if (x < 1.0)
        return ((12 - 9 * B - 6 * C) * x * x * x + (-18 + 12 * B + 6 * C) * x * x + (6 - 2 * B)) / 6.0;
    if (x < 2.0)
        return ((-B - 6 * C) * x * x * x + (6 * B + 30 * C) * x * x + (-12 * B - 48 * C) * x + (8 * B + 24 * C)) / 6.0;
    return 0.0;
}

// Keys' cubic convolution with a = -1/2 (the Catmull-Rom spline).
double Cubic(double x)
{
    constexpr double a = -0.5;
    x = std::abs(x);
    if (x < 1.0)
        return (a + 2) * x * x * x - (a + 3) * x * x + 1.0;
    if (x < 2.0)
        return a * x * x * x - 5 * a * x * x + 8 * a * x - 4 * a;
    return 0.0;
}

// The Hermite interpolating cubic with zero bias and zero tension takes its end tangents from the
// central differences of the neighbours, which is exactly the Catmull-Rom spline: the same kernel.
double Hermite(double x)
{
    return Cubic(x);
}

double Lanczos(double x)
{
    return std::abs(x) < 3.0 ? Sinc(x) * Sinc(x / 3.0) : 0.0;
}

double Blackman(double x)
{
    if (std::abs(x) >= 3.0)
        return 0.0;
    const double t = kPi * x / 3.0;
    return Sinc(x) * (0.42 + 0.5 * std::cos(t) + 0.08 * std::cos(2.0 * t));
}

double Hann(double x)
{
    return std::abs(x) < 3.0 ? Sinc(x) * (0.5 + 0.5 * std::cos(kPi * x / 3.0)) : 0.0;
}

double Hamming(double x)
{
    return std::abs(x) < 3.0 ? Sinc(x) * (0.54 + 0.46 * std::cos(kPi * x / 3.0)) : 0.0;
}

double Albrecht(double x)
{
    static constexpr std::array<double, 7> c = {0.0639644, 0.2399386, 0.3501596, 0.2477411,
                                                0.0854383, 0.0123202, 0.000437788};
    if (std::abs(x) >= 3.0)
        return 0.0;
    const double cw = std::cos(kPi * x / 3.0);
    double sum = 0.0, power = 1.0;
    for (double ci : c) {
        sum += ci * power;
        power *= cw;
    }
    return Sinc(x) * sum;
}

double Sinsh(double x)
{
    constexpr double c = 0.5;
    if (std::abs(x) >= 3.0)
        return 0.0;
    if (x == 0.0)
        return 1.0;  // the limit of c*sin(pi x)/sinh(pi c x)
    return c * std::sin(kPi * x) / std::sinh(kPi * c * x);
}

// The plain Gaussian exp(-pi x^2), cut at 1.33 where it has fallen below 0.4%. Chosen over the
// sinc-windowed form because that one is just a seventh windowed sinc beside the six in the list,
// while a user picking "Gaussian" expects the soft, ring-free result only a true Gaussian gives.
double Gaussian(double x)
{
    return std::abs(x) < 1.33 ? std::exp(-kPi * x * x) : 0.0;
}

// Sinc under the Welch (parabolic) window 1 - (x/3)^2: a standard window that none of the other
// entries uses, with no parameter to pick, so this entry is distinct from its neighbours.
double WindowedSinc(double x)
{
    if (std::abs(x) >= 3.0)
        return 0.0;
    const double t = x / 3.0;
    return Sinc(x) * (1.0 - t * t);
}

constexpr std::array<TKernelInfo, 15> kKernels = {{
    {"Albrecht", 3.0, Albrecht},
    {"Blackman", 3.0, Blackman},
    {"Box", 1.0, Box},
    {"Cosine", 1.0, Cosine},
    {"Cubic", 2.0, Cubic},
    {"Gaussian", 1.33, Gaussian},
    {"Hamming", 3.0, Hamming},
    {"Hann", 3.0, Hann},
    {"Hermite", 2.0, Hermite},
    {"Lanczos", 3.0, Lanczos},
    {"Linear", 1.0, Linear},
    {"Mitchell", 2.0, Mitchell},
    {"Sinsh", 3.0, Sinsh},
    {"Spline", 2.0, Spline},
    {"WindowedSinc", 3.0, WindowedSinc},
}};

}  // namespace

std::span<const TKernelInfo> Kernels()
{
    return kKernels;
}

const TKernelInfo* FindKernel(std::string_view name)
{
    for (const TKernelInfo& k : kKernels)
        if (EqualsIgnoringAsciiCase(k.Name, name))
            return &k;
    return nullptr;
}

}  // namespace huebench
