// Time argument, coordinate frames, nutation, sidereal time, the ascendant and the final step shared by
// every body.
#include <cmath>

#include "astro/ephemeris.h"

namespace qz::astro {

EphemerisState& Ephemeris() {
    thread_local EphemerisState state;
    return state;
}

double Frac(double x) { return x - std::floor(x); }

}  // namespace qz::astro
