// The event search over a year, the solar return, and a step of the transit: computed alone, and
// computed and painted as the desktop program does for each step of an animation.
#include <benchmark/benchmark.h>

#include <vector>

#include "chart/compute.h"
#include "chart/qzdoc.h"
#include "chart/vargas.h"
#include "events/clock.h"
#include "events/search.h"
#include "events/solar_return.h"

#if __has_include("render/page_output.h")
#include <QImage>
#include <QPainter>

#include "render/page_output.h"
#define QZ_BENCH_PAINT 1
#endif

namespace {

using qz::chart::CQZDoc;
using namespace qz::events;

// Born 5 March 1975 14:07:09 at Kazan; the transit at Moscow, 1 January 2024.
CQZDoc Chart() {
    CQZDoc doc;
    doc.m_natalPlace = {-1, 55, 49, 49, 8, 0, 0, 3.0f};
    doc.m_natal.nYear = 1975;
    doc.m_natal.nMonth = 3;
    doc.m_natal.nDay = 5;
    doc.m_natal.nHour = 14;
    doc.m_natal.nMinute = 7;
    doc.m_natal.nSecond = 9;
    doc.m_transitPlace = {-1, 55, 45, 37, 37, 0, 0, 3.0f};
    doc.m_transit = doc.m_natal;
    doc.m_transit.nYear = 2024;
    doc.m_transit.nMonth = 1;
    doc.m_transit.nDay = 1;
    qz::chart::ComputeChart(doc);
    return doc;
}

const Instant kFrom = ClockSeconds({2024, 1, 1, 0, 0, 0});
const Instant kTo = ClockSeconds({2025, 1, 1, 0, 0, 0});

void ScanYear(benchmark::State& state, const std::vector<EventQuery>& queries) {
    const CQZDoc doc = Chart();
    const EventSearch search(doc);
    std::size_t events = 0;
    for (auto _ : state) {
        const std::vector<Event> found = search.Scan(queries, kFrom, kTo);
        events = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["events"] = static_cast<double>(events);
}

// The Moon's nakshatras of a year: about 365 events.
void BM_YearOfMoonNakshatras(benchmark::State& state) {
    ScanYear(state, {{EventKind::kNakshatra, qz::chart::kBodyMoon, 0, -1}});
}
BENCHMARK(BM_YearOfMoonNakshatras)->Unit(benchmark::kMillisecond);

// Every kind for every body (the Lagna of Moscow, the Sun .. Pluto): signs, nakshatras, padas, navamsas,
// stations, the Moon's tithis and the dasa periods.
void BM_YearOfAllEventsAllBodies(benchmark::State& state) {
    ScanYear(state, {{EventKind::kSign, -1, 0, -1},
                     {EventKind::kNakshatra, -1, 0, -1},
                     {EventKind::kPada, -1, 0, -1},
                     {EventKind::kVarga, -1, qz::chart::kNavamsaEntry, -1},
                     {EventKind::kStation, -1, 0, -1},
                     {EventKind::kTithi, -1, 0, -1},
                     {EventKind::kDasa, -1, 0, -1}});
}
BENCHMARK(BM_YearOfAllEventsAllBodies)->Unit(benchmark::kMillisecond);

// All 24 divisional charts, for the Moon and then for every body, the Lagna's millions of parts too.
std::vector<EventQuery> AllVargas(int body) {
    std::vector<EventQuery> queries;
    for (int k = qz::chart::kFirstVargaEntry; k <= qz::chart::kLastVargaEntry; ++k) {
        queries.push_back({EventKind::kVarga, body, k, -1});
    }
    return queries;
}
void BM_YearOfAllVargasMoon(benchmark::State& state) {
    ScanYear(state, AllVargas(qz::chart::kBodyMoon));
}
BENCHMARK(BM_YearOfAllVargasMoon)->Unit(benchmark::kMillisecond);
void BM_YearOfAllVargasAllBodies(benchmark::State& state) {
    ScanYear(state, AllVargas(-1));
}
BENCHMARK(BM_YearOfAllVargasAllBodies)->Unit(benchmark::kMillisecond)->Iterations(2);

// The next Moon nakshatra from a moment, as Find Next looks for it.
void BM_FindNextMoonNakshatra(benchmark::State& state) {
    const CQZDoc doc = Chart();
    const EventSearch search(doc);
    Instant from = kFrom;
    for (auto _ : state) {
        const std::optional<Event> e =
            search.Next({EventKind::kNakshatra, qz::chart::kBodyMoon, 0, -1}, from);
        from = e ? e->at : kFrom;
        benchmark::DoNotOptimize(from);
    }
}
BENCHMARK(BM_FindNextMoonNakshatra)->Unit(benchmark::kMicrosecond);

void BM_SolarReturn(benchmark::State& state) {
    const CQZDoc doc = Chart();
    for (auto _ : state) benchmark::DoNotOptimize(SolarReturn(doc, 2024));
}
BENCHMARK(BM_SolarReturn)->Unit(benchmark::kMicrosecond);

// One step of the transit (a day) and the transit's computation.
void BM_TransitStepCompute(benchmark::State& state) {
    CQZDoc doc = Chart();
    int direction = 1;
    for (auto _ : state) {
        if (!StepMoment(doc, Which::kTransit, StepSize::kDay, direction)) direction = -direction;
        qz::chart::ComputeTransit(doc);
        benchmark::DoNotOptimize(doc.m_bodies[2].aCharts[0].dLon);
    }
}
BENCHMARK(BM_TransitStepCompute)->Unit(benchmark::kMicrosecond);

#ifdef QZ_BENCH_PAINT
// A step as the animation makes it: the step, the transit, and the circle page painted at screen
// resolution (96 dpi) into an image.
void BM_TransitStepAndPaint(benchmark::State& state) {
    qz::render::EnsureGuiApplication();
    CQZDoc doc = Chart();
    QImage image(qz::render::PageSizeAt(96), QImage::Format_RGB32);
    for (auto _ : state) {
        StepMoment(doc, Which::kTransit, StepSize::kDay, 1);
        qz::chart::ComputeTransit(doc);
        QPainter painter(&image);
        qz::render::PaintPage(painter, doc, 0, 96 / 254.0);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_TransitStepAndPaint)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
