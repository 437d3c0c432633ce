// Full chart computations: the default chart and a night birth in the far south.
#include <benchmark/benchmark.h>

#include "chart/compute.h"
#include "chart/qzdoc.h"

namespace {

using qz::chart::CQZDoc;

CQZDoc DefaultChart() {
    CQZDoc doc;
    doc.m_natal.nYear = 2007;
    doc.m_natal.nMonth = 3;
    doc.m_natal.nDay = 5;
    doc.m_natal.nHour = 14;
    doc.m_natal.nMinute = 7;
    doc.m_natal.nSecond = 9;
    doc.m_transit = doc.m_natal;
    return doc;
}

// 02:30 at Ushuaia, 54S48 68W18, zone 3 west.
CQZDoc SouthernNightChart() {
    CQZDoc doc = DefaultChart();
    doc.m_natalPlace = qz::chart::PlaceData{-1, 54, 48, 68, 18, 1, 1, 3.0f};
    doc.m_transitPlace = doc.m_natalPlace;
    doc.m_natal.nYear = 1985;
    doc.m_natal.nMonth = 6;
    doc.m_natal.nDay = 21;
    doc.m_natal.nHour = 2;
    doc.m_natal.nMinute = 30;
    doc.m_natal.nSecond = 0;
    doc.m_transit = doc.m_natal;
    return doc;
}

void BM_ComputeChartDefault(benchmark::State& state) {
    CQZDoc doc = DefaultChart();
    for (auto _ : state) {
        qz::chart::ComputeChart(doc);
        benchmark::DoNotOptimize(doc.m_bodies[2].dLon);
    }
}
BENCHMARK(BM_ComputeChartDefault);

void BM_ComputeChartSouthernNight(benchmark::State& state) {
    CQZDoc doc = SouthernNightChart();
    for (auto _ : state) {
        qz::chart::ComputeChart(doc);
        benchmark::DoNotOptimize(doc.m_bodies[2].dLon);
    }
}
BENCHMARK(BM_ComputeChartSouthernNight);

// The same two charts with the precise engine (Swiss Ephemeris), beside the classic ones.
void BM_ComputeChartDefaultPrecise(benchmark::State& state) {
    CQZDoc doc = DefaultChart();
    doc.m_extension.engine = 1;
    for (auto _ : state) {
        qz::chart::ComputeChart(doc);
        benchmark::DoNotOptimize(doc.m_bodies[2].dLon);
    }
}
BENCHMARK(BM_ComputeChartDefaultPrecise);

void BM_ComputeChartSouthernNightPrecise(benchmark::State& state) {
    CQZDoc doc = SouthernNightChart();
    doc.m_extension.engine = 1;
    doc.m_extension.node = 1;
    for (auto _ : state) {
        qz::chart::ComputeChart(doc);
        benchmark::DoNotOptimize(doc.m_bodies[2].dLon);
    }
}
BENCHMARK(BM_ComputeChartSouthernNightPrecise);

// A precise chart whose transit is another moment: three full moments instead of two.
void BM_ComputeChartPreciseOtherTransit(benchmark::State& state) {
    CQZDoc doc = DefaultChart();
    doc.m_extension.engine = 1;
    doc.m_transit.nYear = 2026;
    for (auto _ : state) {
        qz::chart::ComputeChart(doc);
        benchmark::DoNotOptimize(doc.m_bodies[2].dLon);
    }
}
BENCHMARK(BM_ComputeChartPreciseOtherTransit);

void BM_ComputeTransit(benchmark::State& state) {
    CQZDoc doc = DefaultChart();
    qz::chart::ComputeChart(doc);
    for (auto _ : state) {
        qz::chart::ComputeTransit(doc);
        benchmark::DoNotOptimize(doc.m_bodies[2].aCharts[0].dLon);
    }
}
BENCHMARK(BM_ComputeTransit);

}  // namespace
