// The engine's cost for one moment: the thirteen body routines in the chart's calling order, the same
// through the engine interface for both engines, and the ayanamsa alone.
#include <benchmark/benchmark.h>
#include <swephexp.h>

#include "astro/engine.h"
#include "astro/ephemeris.h"
#include "astro/lanes.h"

namespace {

using namespace qz::astro;

void BM_ThirteenBodies(benchmark::State& state) {
    BodyPosition rec[13];
    double t = 0.2297;  // a moment in 2022
    const double ayanamsa = CalcAyanamsa(1, t);
    for (auto _ : state) {
        t += 1e-9;  // a new moment each time, so nothing of the last one can be reused
        const Moment m = MakeMoment(t, ayanamsa);
        CalcAscendant(rec[0], m, 131.9, 43.1333);
        CalcSun(rec[1], m);
        CalcMoon(rec[2], m);
        CalcMercury(rec[3], m);
        CalcVenus(rec[4], m);
        CalcMars(rec[5], m);
        CalcJupiter(rec[6], m);
        CalcSaturn(rec[7], m);
        CalcRahu(rec[8], m);
        CalcKetu(rec[9], m);
        CalcUranus(rec[10], m);
        CalcNeptune(rec[11], m);
        CalcPluto(rec[12], m);
        benchmark::DoNotOptimize(rec);
    }
}
BENCHMARK(BM_ThirteenBodies);

// The same moment through the engine interface: the classic series and the precise engine.
void ThirteenBodiesOf(benchmark::State& state, const Engine& engine) {
    BodyPosition rec[13];
    double t = 0.2297;
    for (auto _ : state) {
        t += 1e-9;
        const Moment m = engine.MomentAt(t, 1);
        engine.Ascendant(rec[12], m, 131.9, 43.1333);
        for (int b = 0; b < 12; ++b) engine.Calc(static_cast<Body>(b), rec[b], m);
        benchmark::DoNotOptimize(rec);
    }
}
void BM_ThirteenBodiesClassicEngine(benchmark::State& state) {
    ThirteenBodiesOf(state, ClassicEngine());
}
BENCHMARK(BM_ThirteenBodiesClassicEngine);
void BM_ThirteenBodiesPreciseEngine(benchmark::State& state) {
    ThirteenBodiesOf(state, PreciseEngine(NodeKind::kMean));
}
BENCHMARK(BM_ThirteenBodiesPreciseEngine);

// Four moments as lanes of one vector pass, on the code in effect (AVX2 where the processor has it) and
// on the build for any x86-64: the time for all four (compare with four times BM_ThirteenBodies).
void ThirteenBodiesLanes(benchmark::State& state, LaneTarget target) {
    SetLaneTarget(target);
    BodyLanes rec[12], asc;
    Lanes t{0.2297, 0.2297 - 1.0 / 876600.0, 0.3, -0.5};
    const Lanes ayanamsa{CalcAyanamsa(1, t[0]), CalcAyanamsa(1, t[1]), CalcAyanamsa(1, t[2]),
                         CalcAyanamsa(1, t[3])};
    const Lanes eastLon = Splat(131.9), lat = Splat(43.1333);
    for (auto _ : state) {
        t += 1e-9;
        const MomentLanes m = MakeMomentLanes(t, ayanamsa);
        CalcAscendantLanes(asc, m, eastLon, lat);
        CalcBodiesLanes(rec, m);
        benchmark::DoNotOptimize(rec);
        benchmark::DoNotOptimize(asc);
    }
    SetLaneTarget(BestLaneTarget());
}
void BM_ThirteenBodiesFourLanes(benchmark::State& state) {
    ThirteenBodiesLanes(state, BestLaneTarget());
}
BENCHMARK(BM_ThirteenBodiesFourLanes);
void BM_ThirteenBodiesFourLanesBaseline(benchmark::State& state) {
    ThirteenBodiesLanes(state, LaneTarget::kBaseline);
}
BENCHMARK(BM_ThirteenBodiesFourLanesBaseline);

// Swiss Ephemeris alone on the twelve bodies of three moments (a chart's transit, the hour before birth
// and birth), with its built-in ephemeris: the yardstick a whole classic chart is measured against.
void BM_SwissEphemerisBodiesOfThreeMoments(benchmark::State& state) {
    constexpr int kPlanets[12] = {SE_SUN,    SE_MOON,      SE_MERCURY,   SE_VENUS,  SE_MARS,    SE_JUPITER,
                                  SE_SATURN, SE_MEAN_NODE, SE_MEAN_NODE, SE_URANUS, SE_NEPTUNE, SE_PLUTO};
    double jd = 2459580.5;
    double x[6];
    char err[AS_MAXCH];
    for (auto _ : state) {
        jd += 1e-7;
        for (const double moment : {jd + 7000.0, jd - 1.0 / 24.0, jd}) {
            for (const int planet : kPlanets) {
                swe_calc(moment, planet, SEFLG_MOSEPH, x, err);
                benchmark::DoNotOptimize(x);
            }
        }
    }
}
BENCHMARK(BM_SwissEphemerisBodiesOfThreeMoments);

void BM_Ayanamsa(benchmark::State& state) {
    double t = 0.2297;
    for (auto _ : state) {
        t += 1e-9;
        benchmark::DoNotOptimize(CalcAyanamsa(1, t));
    }
}
BENCHMARK(BM_Ayanamsa);

}  // namespace
