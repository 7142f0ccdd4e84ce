#pragma once
// Kernel resampling: fifteen kernels as data, one separable engine.
#include <span>
#include <string_view>

#include "imaging/bitmap32.h"

namespace huebench {

struct TKernelInfo {
    std::string_view Name;    // the Resize dialog's entry, e.g. "Lanczos"
    double Width;             // support radius in source pixels at scale 1
    double (*Weight)(double x);
};

// The kernels in the Resize dialog's order (Albrecht ... WindowedSinc).
std::span<const TKernelInfo> Kernels();
// Lookup by entry name, case-insensitive; nullptr when unknown.
const TKernelInfo* FindKernel(std::string_view name);

// Resamples the whole of src into a new width x height bitmap (both >= 1). threads = 0 picks a
// count from the machine and the image size. Throws std::bad_alloc / std::invalid_argument and
// leaves src untouched on failure. The result keeps src's draw mode.
//
// Pixel centres are aligned, the kernel is stretched by the scale factor when reducing, edge
// pixels repeat, and an axis whose size does not change is not filtered at all. Images with any
// non-opaque pixel are filtered weighted by alpha, so fully transparent colours do not bleed in.
TBitmap32 Resample(const TBitmap32& src, int width, int height, const TKernelInfo& kernel, int threads = 0);

// Resample with the code path chosen: Scalar forces the plain reference path, which the fast
// (SIMD, multi-threaded) path matches bit for bit.
struct TResampleOptions {
    int Threads = 0;
    bool Scalar = false;
};
TBitmap32 Resample(const TBitmap32& src, int width, int height, const TKernelInfo& kernel,
                   const TResampleOptions& options);

}  // namespace huebench
