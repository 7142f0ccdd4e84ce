// The editor's Resize of a 10000 x 10000 image to 50 % (Lanczos): the bare resample against the
// undo history's step and against the whole command with the image view redrawn after it, which
// is how long the window does not answer. Every allocation of 8 MiB or more is counted (operator
// new and aligned_alloc, where large pixel buffers come from), so a copy of the image on the way
// shows as one more allocation of its size.
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise; --benchmark_repetitions=N
// gives medians on a busy machine.
#include "bench_image.h"
#include "editor/dlg_resize.h"
#include "editor/edit_history.h"
#include "editor/image_commands.h"
#include "editor/image_view.h"
#include "imaging/resample.h"
#include "settings/my_ini.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWindow>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <dlfcn.h>
#include <memory>
#include <new>

// ---- large allocations ----

namespace {
constexpr std::size_t kLarge = std::size_t(8) << 20;
std::atomic<long long> largeCount{0}, largeBytes{0};

void CountAllocation(std::size_t n)
{
    if (n >= kLarge) {
        largeCount.fetch_add(1, std::memory_order_relaxed);
        largeBytes.fetch_add((long long)n, std::memory_order_relaxed);
    }
}

void* Allocate(std::size_t n)
{
    CountAllocation(n);
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
}  // namespace

extern "C" void* aligned_alloc(std::size_t alignment, std::size_t n)
{
    using TAlignedAlloc = void* (*)(std::size_t, std::size_t);
    static const auto next = reinterpret_cast<TAlignedAlloc>(dlsym(RTLD_NEXT, "aligned_alloc"));
    CountAllocation(n);
    return next(alignment, n);
}

void* operator new(std::size_t n)
{
    return Allocate(n);
}
void* operator new[](std::size_t n)
{
    return Allocate(n);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

using namespace huebench;

namespace {

constexpr int kSide = 10000, kHalf = 5000;
constexpr int ViewW = 1920, ViewH = 1017;

const TBitmap32& Source()
{
    static const TBitmap32 image = bench::MakeBenchImage(kSide, kSide);
    return image;
}

const TKernelInfo& Lanczos()
{
    return *FindKernel("Lanczos");
}

// Counts the large allocations of the timed part, per iteration.
class TLargeCounter {
public:
    void Start()
    {
        count_ = largeCount.load();
        bytes_ = largeBytes.load();
    }
    void Stop()
    {
        counted_ += largeCount.load() - count_;
        countedBytes_ += largeBytes.load() - bytes_;
    }
    void Report(benchmark::State& state) const
    {
        const double n = double(state.iterations());
        state.counters["large_allocs"] = double(counted_) / n;
        state.counters["large_MiB"] = double(countedBytes_) / n / double(1 << 20);
    }

private:
    long long count_ = 0, bytes_ = 0, counted_ = 0, countedBytes_ = 0;
};

void BM_BareResample(benchmark::State& state)
{
    const TBitmap32& src = Source();
    TLargeCounter large;
    for (auto _ : state) {
        large.Start();
        TBitmap32 out = Resample(src, kHalf, kHalf, Lanczos());
        benchmark::DoNotOptimize(out.Bits());
        large.Stop();
        state.PauseTiming();
        out = TBitmap32();
        state.ResumeTiming();
    }
    large.Report(state);
}

// The history's step: the result built aside, swapped in, the old pixels kept for undo. The undo
// (a swap) runs untimed between the steps.
void BM_HistoryResize(benchmark::State& state)
{
    TImageDocument doc;
    doc.SetBitmap(Source());
    TEditHistory history;
    const TEditOperation op = TEditOperation::Resize(kHalf, kHalf, &Lanczos());
    TLargeCounter large;
    for (auto _ : state) {
        large.Start();
        history.Apply(doc, op);
        large.Stop();
        state.PauseTiming();
        history.Undo(doc);
        state.ResumeTiming();
    }
    large.Report(state);
}

class TBenchHost : public TImageCommandsHost {
public:
    QMessageBox::StandardButton ShowMessageDialog(const QString&, QMessageBox::Icon,
                                                  QMessageBox::StandardButtons) override
    {
        return QMessageBox::Ok;
    }
    TColor32 CurrentColor() const override { return 0xFFFFFFFFu; }
    void ShowEditorPage() override {}
    QWidget* DialogParent() const override { return nullptr; }
};

// The whole command as the toolbar runs it (the dialog made and answered with 50 %), and the view
// of a maximised window redrawn at best fit afterwards.
void BM_CommandResize(benchmark::State& state)
{
    QTemporaryDir dir;
    TMyIniFile store(false, dir.filePath(QStringLiteral("b.ini")).toStdString());
    TImageEditor editor;
    editor.NewImage(TDiscardReason::NewImage, TNewImage{Source(), false, std::string(), false});
    const TImageDocument& doc = editor.Document();
    TBenchHost host;
    TImageCommands commands(editor, host);
    commands.LoadSettings(store);
    commands.DialogExec = [](QDialog& d) {
        // Answered at once: the dialog hands back the size it was given.
        static_cast<TForm_Resize&>(d).SetImageSize(kHalf, kHalf);
        return int(QDialog::Accepted);
    };
    TImageView view(&editor.Document());
    view.resize(ViewW, ViewH);
    view.show();
    for (int i = 0; i < 100 && !(view.windowHandle() && view.windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!view.windowHandle() || !view.windowHandle()->isExposed())
        state.SkipWithError("the view is not shown");
    view.BestFit();
    view.repaint();
    TLargeCounter large;
    double commandMs = 0, repaintMs = 0;
    using TClock = std::chrono::steady_clock;
    const auto ms = [](TClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    for (auto _ : state) {
        large.Start();
        const auto t0 = TClock::now();
        commands.ResizeImage();
        const auto t1 = TClock::now();
        view.repaint();
        repaintMs += ms(TClock::now() - t1);
        commandMs += ms(t1 - t0);
        large.Stop();
        state.PauseTiming();
        commands.Undo();
        view.repaint();
        state.ResumeTiming();
    }
    if (doc.Width() != kSide)
        state.SkipWithError("the command did not run");
    large.Report(state);
    state.counters["command_ms"] = commandMs / double(state.iterations());
    state.counters["repaint_ms"] = repaintMs / double(state.iterations());
}

// What the command adds before the resample: the dialog made (and answered at once) and freed.
void BM_ResizeDialog(benchmark::State& state)
{
    QTemporaryDir dir;
    TMyIniFile store(false, dir.filePath(QStringLiteral("b.ini")).toStdString());
    for (auto _ : state) {
        TForm_Resize dialog(store);
        dialog.SetImageSize(kSide, kSide);
        benchmark::DoNotOptimize(dialog.Resampler());
    }
}

BENCHMARK(BM_ResizeDialog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareResample)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_HistoryResize)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_CommandResize)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Source();  // made once, outside every timing
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
