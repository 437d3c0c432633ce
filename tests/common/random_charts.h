// Random chart inputs from a generator whose sequence is fixed by its definition (splitmix64), unlike
// the standard distributions: the golden digests and the benchmarks draw the same charts everywhere.
#pragma once

#include <cstdint>

#include "chart/qzdoc.h"

namespace qz::testing {

struct Rng {
    std::uint64_t state;
    std::uint64_t Next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Pick(int lo, int hi) {
        return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
    }
};

// A moment and its place: mostly the years users enter, some far ones, a few BC; places in both
// hemispheres, zones in quarter hours, daylight saving and local mean time now and then.
inline void RandomMoment(Rng& rng, chart::MomentData& m, chart::PlaceData& p) {
    const int kind = rng.Pick(0, 9);
    m.nYear = kind < 7 ? rng.Pick(1800, 2100) : kind < 9 ? rng.Pick(1, 9999) : rng.Pick(1, 3000);
    m.nEra = kind == 9 ? 1 : 0;
    m.nMonth = rng.Pick(1, 12);
    m.nDay = rng.Pick(1, 28);
    m.nHour = rng.Pick(0, 23);
    m.nMinute = rng.Pick(0, 59);
    m.nSecond = rng.Pick(0, 59);
    m.nDst = rng.Pick(0, 3) == 0 ? 1 : 0;
    m.nLmt = rng.Pick(0, 7) == 0 ? 1 : 0;
    p.nPlaceIndex = -1;
    p.nLatDeg = static_cast<std::uint8_t>(rng.Pick(0, 69));
    p.nLatMin = static_cast<std::uint8_t>(rng.Pick(0, 59));
    p.nLonDeg = static_cast<std::uint8_t>(rng.Pick(0, 179));
    p.nLonMin = static_cast<std::uint8_t>(rng.Pick(0, 59));
    p.bWest = static_cast<std::int8_t>(rng.Pick(0, 1));
    p.bSouth = static_cast<std::int8_t>(rng.Pick(0, 1));
    p.fZone = static_cast<float>(rng.Pick(0, 48) * 0.25);
}

}  // namespace qz::testing
