// The choice of the code the lanes run on, and the twelve bodies of a lanes moment.
#include "astro/lanes.h"

#include <atomic>

#include "astro/internal.h"

namespace qz::astro {

namespace {

// One process-wide flag decides which build the lanes run. It starts from the processor check,
// SetLaneTarget may change it, and every entry point made by QZ_LANES_ENTRY reads it again on each
// call through LanesOnAvx2. CalcBodiesLanes therefore makes no choice itself.
bool ProcessorHasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

std::atomic<bool>& UseAvx2() {
    // Initialized on first use, so a caller running during static initialization still finds it
    // set.
    static std::atomic<bool> use{ProcessorHasAvx2()};
    return use;
}

}  // namespace

bool LanesOnAvx2() {
    // Relaxed order is enough because the flag publishes no other data.
    return UseAvx2().load(std::memory_order_relaxed);
}

LaneTarget BestLaneTarget() {
    return ProcessorHasAvx2() ? LaneTarget::kAvx2 : LaneTarget::kBaseline;
}

void SetLaneTarget(LaneTarget target) {
    // Without the processor check, AVX2 code could run where its instructions are illegal; such a
    // request stores false, the baseline.
    UseAvx2().store(target == LaneTarget::kAvx2 && ProcessorHasAvx2(), std::memory_order_relaxed);
}

LaneTarget CurrentLaneTarget() {
    return LanesOnAvx2() ? LaneTarget::kAvx2 : LaneTarget::kBaseline;
}

void CalcBodiesLanes(BodyLanes rec[12], const MomentLanes& m) {
    // The indices follow Body's order; each call gets only its own record and the shared moment.
    CalcSunLanes(rec[0], m);
    CalcMoonLanes(rec[1], m);
    CalcMercuryLanes(rec[2], m);
    CalcVenusLanes(rec[3], m);
    CalcMarsLanes(rec[4], m);
    CalcJupiterLanes(rec[5], m);
    CalcSaturnLanes(rec[6], m);
    CalcRahuLanes(rec[7], m);
    CalcKetuLanes(rec[8], m);
    CalcUranusLanes(rec[9], m);
    CalcNeptuneLanes(rec[10], m);
    CalcPlutoLanes(rec[11], m);
}

}  // namespace qz::astro
