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
TBitmap32 Resample(const TBitmap32& src, int width, int height, const TKernelInfo& kernel, int threads = 0);

}  // namespace huebench
