// What one step of a drag on the Select Color page costs: the model's work for a move on the map
// or the bar in each mode, and composing the part of the map or bar control that the step changed.
// Run: build-*/bin/bench_color_drag (offscreen; no display needed).
#include "app/color_page_widgets.h"
#include "color/color_drawer.h"
#include "imaging/draw.h"
#include "resources/embedded_images.h"

#include <QApplication>
#include <benchmark/benchmark.h>

using namespace huebench;

namespace {

struct TPage {
    TLayeredImage map, bar;
    int overlay, ring;
    TColorDrawer drawer;

    TPage()
        : overlay(InitMap(map)), ring(map.AddLayer(QRect(0, 0, 15, 15), TDrawMode::dmBlend)),
          drawer(map.Bitmap, map.LayerBitmap(overlay), InitBar(bar),
                 [](TBitmap32& b, std::string_view n) { LoadResourcePng(b, n); })
    {
        LoadResourcePng(map.LayerBitmap(ring), "map-cursor");
        drawer.SetColor(MakeColor32(237, 128, 181));
    }
    static int InitMap(TLayeredImage& m)
    {
        m.resize(270, 270);
        m.Bitmap.SetSize(258, 258, 0xFFA0A0A0u);
        m.BitmapOffset = QPoint(6, 6);
        return m.AddLayer(QRect(7, 7, 256, 256), TDrawMode::dmBlend);
    }
    static TBitmap32& InitBar(TLayeredImage& b)
    {
        b.resize(40, 270);
        b.Bitmap.SetSize(22, 258, 0xFFA0A0A0u);
        b.BitmapOffset = QPoint(9, 6);
        return b.Bitmap;
    }
};

// One move on the map: the model (bar recomputed outside hue mode), then the two ring positions
// and, outside hue mode, the whole bar composed again.
void BM_MapDragStep(benchmark::State& state)
{
    TPage page;
    page.drawer.SetMode(std::uint8_t(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        const int x = 40 + (i & 63), y = 60 + (i & 31);
        ++i;
        page.drawer.SetMapPosition(x, y);
        page.map.Compose(QRect(7 + x - 1, 7 + y - 1, 17, 17));
        if (page.drawer.Mode != 3)
            page.bar.Compose(page.bar.rect());
        benchmark::DoNotOptimize(page.bar.Buffer().Bits());
    }
}
BENCHMARK(BM_MapDragStep)->DenseRange(0, 5)->ArgName("mode");

// One move on the bar: the model (one alpha value, or one fill in hue mode), then the whole map
// composed again with the overlay blended at its new alpha.
void BM_BarDragStep(benchmark::State& state)
{
    TPage page;
    page.drawer.SetMode(std::uint8_t(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        page.drawer.SetBarPosition(20 + (i++ & 127));
        page.map.Compose(page.map.rect());
        benchmark::DoNotOptimize(page.map.Buffer().Bits());
    }
}
BENCHMARK(BM_BarDragStep)->DenseRange(0, 5)->ArgName("mode");

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
