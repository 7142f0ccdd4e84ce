// Resize micro-benchmarks on the 4000 x 3000 benchmark picture, plus two helper modes for
// bench/compare-resize:
//   bench_resize --write-raw=FILE           writes the picture as raw R G B A bytes
//   bench_resize --write-raw-alpha=FILE     the same picture with varying transparency
//   bench_resize --once=KERNEL,W,H,THREADS --input=FILE
//                                            one resize in a fresh process: prints "ms=<wall>
//                                            cpu_ms=<all threads> peak_kb=<peak resident memory>"
//                            [--warm=N]      then N more in the same process: "warm_ms=<median>
//                                            warm_cpu_ms=<median>"
// Anything else goes to Google Benchmark (--benchmark_filter=..., --benchmark_format=json, ...).
#include "bench_image.h"
#include "imaging/resample.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

using namespace huebench;

struct TWorkload {
    const char* Name;
    const char* Kernel;
    int Width, Height;
    bool Alpha = false;  // the translucent picture: the alpha-weighted (premultiplied) filters
};

// The workloads every tool runs in bench/compare-resize (same order as its list).
const TWorkload kWorkloads[] = {
    {"lanczos_50", "Lanczos", 2000, 1500},
    {"lanczos_1000x750", "Lanczos", 1000, 750},
    {"cubic_50", "Cubic", 2000, 1500},
    {"linear_50", "Linear", 2000, 1500},
    {"box_50", "Box", 2000, 1500},
    {"lanczos_200", "Lanczos", 8000, 6000},
    {"cubic_200", "Cubic", 8000, 6000},
    {"lanczos_50_alpha", "Lanczos", 2000, 1500, true},
    {"lanczos_1000x750_alpha", "Lanczos", 1000, 750, true},
    {"cubic_50_alpha", "Cubic", 2000, 1500, true},
    {"lanczos_200_alpha", "Lanczos", 8000, 6000, true},
};

const TBitmap32& Picture(bool translucent = false)
{
    static const TBitmap32 opaque = bench::MakeBenchImage();
    static const TBitmap32 clear = bench::MakeBenchImage(4000, 3000, true);
    return translucent ? clear : opaque;
}

void BM_Resize(benchmark::State& state)
{
    const TWorkload& w = kWorkloads[state.range(0)];
    const TKernelInfo& k = *FindKernel(w.Kernel);
    const TResampleOptions options{int(state.range(1)), false};
    const TBitmap32& src = Picture(w.Alpha);
    for (auto _ : state) {
        TBitmap32 out = Resample(src, w.Width, w.Height, k, options);
        benchmark::DoNotOptimize(out.Bits());
    }
    state.SetLabel(std::string(w.Name) + " threads " + std::to_string(options.Threads));
}

void WorkloadArgs(benchmark::internal::Benchmark* b)
{
    for (int i = 0; i < int(std::size(kWorkloads)); ++i)
        for (int threads : {1, 2})
            b->Args({i, threads});
}
BENCHMARK(BM_Resize)->Apply(WorkloadArgs)->Unit(benchmark::kMillisecond)->UseRealTime();

// The plain scalar path all fast paths are checked against, for scale.
void BM_ResizeScalarReference(benchmark::State& state)
{
    const TBitmap32& src = Picture();
    for (auto _ : state) {
        TBitmap32 out = Resample(src, 2000, 1500, *FindKernel("Lanczos"), TResampleOptions{1, true});
        benchmark::DoNotOptimize(out.Bits());
    }
}
BENCHMARK(BM_ResizeScalarReference)->Unit(benchmark::kMillisecond)->UseRealTime();

// The plain scalar path of the alpha-weighted filters, for scale.
void BM_ResizeTranslucentScalarReference(benchmark::State& state)
{
    const TBitmap32& src = Picture(true);
    for (auto _ : state) {
        TBitmap32 out = Resample(src, 2000, 1500, *FindKernel("Lanczos"), TResampleOptions{1, true});
        benchmark::DoNotOptimize(out.Bits());
    }
}
BENCHMARK(BM_ResizeTranslucentScalarReference)->Unit(benchmark::kMillisecond)->UseRealTime();

bool WriteRaw(const std::string& path, bool translucent)
{
    const TBitmap32& src = Picture(translucent);
    std::vector<unsigned char> bytes(std::size_t(src.Width()) * std::size_t(src.Height()) * 4);
    for (std::size_t i = 0; i < bytes.size() / 4; ++i) {
        const TColor32 c = src.Bits()[i];
        bytes[4 * i + 0] = (c >> 16) & 0xFF;
        bytes[4 * i + 1] = (c >> 8) & 0xFF;
        bytes[4 * i + 2] = c & 0xFF;
        bytes[4 * i + 3] = c >> 24;
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

// User + system time of the whole process, every thread.
double CpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (double(u.ru_utime.tv_sec) + double(u.ru_stime.tv_sec)) * 1e3 +
           (double(u.ru_utime.tv_usec) + double(u.ru_stime.tv_usec)) / 1e3;
}

// Peak resident memory of this process image (ru_maxrss would carry the parent's over exec).
long PeakKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

int Once(const std::string& job, const std::string& input, int warm)
{
    char kernel[32] = {};
    int w = 0, h = 0, threads = 0;
    if (std::sscanf(job.c_str(), "%31[^,],%d,%d,%d", kernel, &w, &h, &threads) != 4 ||
        FindKernel(kernel) == nullptr) {
        std::fprintf(stderr, "bench_resize: --once wants KERNEL,W,H,THREADS\n");
        return 2;
    }
    // Row by row, so the peak memory reported is the resize's own: source, destination, rings.
    std::ifstream in(input, std::ios::binary);
    TBitmap32 src(4000, 3000);
    std::vector<unsigned char> bytes(std::size_t(src.Width()) * 4);
    for (int y = 0; y < src.Height(); ++y) {
        if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) {
            std::fprintf(stderr, "bench_resize: cannot read 4000 x 3000 RGBA from %s\n", input.c_str());
            return 2;
        }
        for (int x = 0; x < src.Width(); ++x)
            src.SetPixel(x, y,
                         MakeColor32(bytes[4 * x], bytes[4 * x + 1], bytes[4 * x + 2], bytes[4 * x + 3]));
    }

    auto timed = [&](double& ms, double& cpuMs) {
        const double cpu0 = CpuMs();
        const auto t0 = std::chrono::steady_clock::now();
        TBitmap32 out = Resample(src, w, h, *FindKernel(kernel), TResampleOptions{threads, false});
        const auto t1 = std::chrono::steady_clock::now();
        cpuMs = CpuMs() - cpu0;
        benchmark::DoNotOptimize(out.Bits());
        ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
    };
    double ms = 0, cpuMs = 0;
    timed(ms, cpuMs);
    std::printf("ms=%.3f cpu_ms=%.3f peak_kb=%ld", ms, cpuMs, PeakKb());
    // Then the same resize again in this process (memory reused): the median of the repeats.
    if (warm > 0) {
        std::vector<double> wall(warm), cpu(warm);
        for (int i = 0; i < warm; ++i)
            timed(wall[i], cpu[i]);
        std::sort(wall.begin(), wall.end());
        std::sort(cpu.begin(), cpu.end());
        std::printf(" warm_ms=%.3f warm_cpu_ms=%.3f", wall[warm / 2], cpu[warm / 2]);
    }
    std::printf("\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string once, input;
    int warm = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--write-raw=", 0) == 0)
            return WriteRaw(a.substr(12), false) ? 0 : 1;
        if (a.rfind("--write-raw-alpha=", 0) == 0)
            return WriteRaw(a.substr(18), true) ? 0 : 1;
        if (a.rfind("--once=", 0) == 0)
            once = a.substr(7);
        else if (a.rfind("--input=", 0) == 0)
            input = a.substr(8);
        else if (a.rfind("--warm=", 0) == 0)
            warm = std::max(0, std::atoi(a.c_str() + 7));
    }
    if (!once.empty())
        return Once(once, input, warm);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
