// The engine's cost for one moment: the thirteen body routines in the chart's calling order, and the
// ayanamsa alone.
#include <benchmark/benchmark.h>

#include "astro/ephemeris.h"

namespace {

using namespace qz::astro;

void BM_ThirteenBodies(benchmark::State& state) {
    BodyPosition rec[13];
    double t = 0.2297;  // a moment in 2022
    Ephemeris().dAyanamsa = CalcAyanamsa(1, t);
    for (auto _ : state) {
        t += 1e-9;  // a new moment each time, so nothing of the last one can be reused
        CalcAscendant(rec[0], t, 131.9, 43.1333);
        CalcSun(rec[1], t);
        CalcMoon(rec[2], t);
        CalcMercury(rec[3], t);
        CalcVenus(rec[4], t);
        CalcMars(rec[5], t);
        CalcJupiter(rec[6], t);
        CalcSaturn(rec[7], t);
        CalcRahu(rec[8], t);
        CalcKetu(rec[9], t);
        CalcUranus(rec[10], t);
        CalcNeptune(rec[11], t);
        CalcPluto(rec[12], t);
        benchmark::DoNotOptimize(rec);
    }
}
BENCHMARK(BM_ThirteenBodies);

void BM_Ayanamsa(benchmark::State& state) {
    double t = 0.2297;
    for (auto _ : state) {
        t += 1e-9;
        benchmark::DoNotOptimize(CalcAyanamsa(1, t));
    }
}
BENCHMARK(BM_Ayanamsa);

}  // namespace
