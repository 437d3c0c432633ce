// Painting the circle chart page into an image at screen resolution and at
// print resolution. A repaint at 96 dpi should take less than one screen frame
// (16 ms).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "chart/qzdoc.h"
#include "render/page_output.h"

namespace {

void PaintCirclePage(benchmark::State& state, double dpi) {
    qz::render::EnsureGuiApplication();
    qz::chart::CQZDoc doc;
    doc.NewDocumentAt(1'700'000'000);
    QImage image(qz::render::PageSizeAt(dpi), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        qz::render::PaintPage(painter, doc, 0, dpi / 254.0);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_CirclePage96Dpi(benchmark::State& state) {
    PaintCirclePage(state, 96);
}
void BM_CirclePage300Dpi(benchmark::State& state) {
    PaintCirclePage(state, 300);
}

}  // namespace

BENCHMARK(BM_CirclePage96Dpi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CirclePage300Dpi)->Unit(benchmark::kMillisecond);
