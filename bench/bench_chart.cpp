// Full chart computations: the default chart, a night birth in the far south, and a rotating set of
// random charts (the honest figure: nothing of one chart is in the caches for the next).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "../tests/common/random_charts.h"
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

// The input members of a random chart: mostly the years users enter, some far ones, a few BC; random
// places, zones, daylight saving and local mean time, sometimes another ayanamsa.
struct ChartInput {
    qz::chart::MomentData natal, transit;
    qz::chart::PlaceData natalPlace, transitPlace;
    int ayanamsaType = 1, yearType = 1;
};

using qz::testing::RandomMoment;
using qz::testing::Rng;

// transitShare: the share of charts (in quarters) whose transit is another moment and place; the
// others have the transit at the birth, as every new chart and every row of qzchart batch.
std::vector<ChartInput> RandomInputs(int count, int transitQuarters) {
    Rng rng{0xC0FFEE5EEDull};
    std::vector<ChartInput> inputs(count);
    for (ChartInput& in : inputs) {
        RandomMoment(rng, in.natal, in.natalPlace);
        if (rng.Pick(0, 3) < transitQuarters) {
            RandomMoment(rng, in.transit, in.transitPlace);
        } else {
            in.transit = in.natal;
            in.transitPlace = in.natalPlace;
        }
        in.ayanamsaType = rng.Pick(0, 3) == 0 ? rng.Pick(0, 10) : 1;
        in.yearType = rng.Pick(0, 2);
    }
    return inputs;
}

// One record, as a batch thread keeps one: each chart's inputs are set and everything is recomputed.
void RotatingCharts(benchmark::State& state, int transitQuarters) {
    const std::vector<ChartInput> inputs = RandomInputs(4096, transitQuarters);
    CQZDoc doc;
    std::size_t next = 0;
    for (auto _ : state) {
        const ChartInput& in = inputs[next];
        next = next + 1 == inputs.size() ? 0 : next + 1;
        doc.m_natal = in.natal;
        doc.m_transit = in.transit;
        doc.m_natalPlace = in.natalPlace;
        doc.m_transitPlace = in.transitPlace;
        doc.m_nAyanamsaType = in.ayanamsaType;
        doc.m_nYearType = in.yearType;
        qz::chart::ComputeChart(doc);
        benchmark::DoNotOptimize(doc.m_bodies[2].dLon);
    }
}

// Random charts whose transit is the birth moment and place (new charts, batch rows).
void BM_ComputeChartRandom(benchmark::State& state) {
    RotatingCharts(state, 0);
}
BENCHMARK(BM_ComputeChartRandom);

// Random charts, three in four with a transit of their own (the golden digest's mix).
void BM_ComputeChartRandomTransits(benchmark::State& state) {
    RotatingCharts(state, 3);
}
BENCHMARK(BM_ComputeChartRandomTransits);

// The same random charts four side by side (ComputeCharts, as qzchart batch computes them): the time
// per chart is the time per iteration over 4 (and 1 / items_per_second).
void RotatingChartsFour(benchmark::State& state, int transitQuarters) {
    const std::vector<ChartInput> inputs = RandomInputs(4096, transitQuarters);
    CQZDoc docs[4];
    CQZDoc* const group[4] = {&docs[0], &docs[1], &docs[2], &docs[3]};
    std::size_t next = 0;
    for (auto _ : state) {
        for (CQZDoc& doc : docs) {
            const ChartInput& in = inputs[next];
            next = next + 1 == inputs.size() ? 0 : next + 1;
            doc.m_natal = in.natal;
            doc.m_transit = in.transit;
            doc.m_natalPlace = in.natalPlace;
            doc.m_transitPlace = in.transitPlace;
            doc.m_nAyanamsaType = in.ayanamsaType;
            doc.m_nYearType = in.yearType;
        }
        qz::chart::ComputeCharts(group);
        benchmark::DoNotOptimize(docs[3].m_bodies[2].dLon);
    }
    state.SetItemsProcessed(state.iterations() * 4);
}

void BM_ComputeChartsFourRandom(benchmark::State& state) {
    RotatingChartsFour(state, 0);
}
BENCHMARK(BM_ComputeChartsFourRandom);

void BM_ComputeChartsFourRandomTransits(benchmark::State& state) {
    RotatingChartsFour(state, 3);
}
BENCHMARK(BM_ComputeChartsFourRandomTransits);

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
