// Drawing the image view's back buffer: a 10000 x 10000 image and a 1920 x 1080 screenshot at best
// fit, 100 %, 800 % and 3200 %, opaque and transparent, and one scroll step at 100 %, in a view the
// size of a maximised window on a 1080p screen. The view's cost must follow the window, not the
// image: nothing here may grow with the image beyond the image itself.
#include "bench_image.h"
#include "editor/view_render.h"
#include "editor/zoom_model.h"
#include "imaging/draw.h"

#include <benchmark/benchmark.h>
#include <memory>

using namespace huebench;

namespace {

constexpr int ViewW = 1920, ViewH = 1017;

// One picture with varying alpha serves both modes: the opaque view ignores alpha.
const TBitmap32& Image(int w, int h)
{
    static std::unique_ptr<TBitmap32> big, shot;
    auto& slot = w > 5000 ? big : shot;
    if (!slot || slot->Width() != w)
        slot = std::make_unique<TBitmap32>(bench::MakeBenchImage(w, h, true));
    return *slot;
}

// range(0): image (0: 10000 x 10000, 1: 1920 x 1080); range(1): zoom (0: best fit, else the scale
// in percent); range(2): transparent.
void BM_ViewRedraw(benchmark::State& state)
{
    const bool big = state.range(0) == 0;
    const TBitmap32& img = big ? Image(10000, 10000) : Image(1920, 1080);
    TZoomModel zoom;
    zoom.SetViewSize(ViewW, ViewH);
    zoom.SetImageSize(img.Width(), img.Height());
    if (state.range(1) == 0) {
        zoom.BestFit();
    } else {
        while (zoom.Scale() * 100 < state.range(1) && zoom.ZoomIn()) {
        }
    }
    zoom.Center();
    TBitmap32 buffer(ViewW, ViewH);
    TViewRenderParams p;
    p.ImageRect = zoom.ViewImageRect();
    p.Blended = state.range(2) != 0;
    p.Draft = zoom.Factor() < 1.0;
    for (auto _ : state) {
        RenderImageView(buffer, img, p);
        benchmark::DoNotOptimize(buffer.Bits());
    }
    state.SetLabel(std::string(big ? "10000x10000 " : "1920x1080 ") +
                   (state.range(1) == 0 ? "best fit" : std::to_string(state.range(1)) + "%") +
                   (p.Blended ? " transparent" : " opaque"));
}

// One wheel notch at 100 %: the position moves 16 pixels; the view's cache moves what stays
// visible and draws the uncovered strip.
void BM_ViewScrollStep(benchmark::State& state)
{
    const bool big = state.range(0) == 0;
    const TBitmap32& img = big ? Image(10000, 10000) : Image(1920, 1080);
    TZoomModel zoom;
    zoom.SetViewSize(ViewW, ViewH);
    zoom.SetImageSize(img.Width(), img.Height());
    zoom.Center();
    TImageLayerCache cache;
    TViewRenderParams p;
    p.Blended = state.range(1) != 0;
    p.Draft = false;
    p.ImageRect = zoom.ViewImageRect();
    cache.Render(img, 1, ViewW, ViewH, p);
    int step = 16;
    for (auto _ : state) {
        if (!zoom.ScrollBy(0, step)) {
            step = -step;
            zoom.ScrollBy(0, step);
        }
        p.ImageRect = zoom.ViewImageRect();
        benchmark::DoNotOptimize(cache.Render(img, 1, ViewW, ViewH, p).Bits());
    }
    state.SetLabel(std::string(big ? "10000x10000" : "1920x1080") + (p.Blended ? " transparent" : " opaque"));
}

// A repaint for the layers alone (a selection being drawn over a best-fit view): the image comes
// from the cache and is copied under the layers.
void BM_ViewLayerRepaint(benchmark::State& state)
{
    const TBitmap32& img = Image(10000, 10000);
    TZoomModel zoom;
    zoom.SetViewSize(ViewW, ViewH);
    zoom.SetImageSize(img.Width(), img.Height());
    zoom.BestFit();
    TImageLayerCache cache;
    TViewRenderParams p;
    p.ImageRect = zoom.ViewImageRect();
    p.Blended = true;
    TBitmap32 buffer(ViewW, ViewH);
    for (auto _ : state) {
        const TBitmap32& layer = cache.Render(img, 1, ViewW, ViewH, p);
        CopyRect(buffer, 0, 0, layer, layer.BoundsRect());
        benchmark::DoNotOptimize(buffer.Bits());
    }
    state.SetLabel("10000x10000 best fit, whole view");
}

}  // namespace

BENCHMARK(BM_ViewRedraw)
    ->ArgsProduct({{0, 1}, {0, 100, 800, 3200}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ViewScrollStep)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ViewLayerRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
