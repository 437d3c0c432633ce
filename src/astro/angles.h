// Reduction of angles to the circle and of whole-number cycles (signs, houses, nakshatras, weekdays):
// the one set of rules every layer uses.
//
// Two angle reductions, because their last bits differ and computed results depend on them:
//  - NormalizeDegrees reduces an angle in degrees exactly (one rounding at most, none in [0, 360)).
//    Use it for new code.
//  - TurnsToDegrees scales a number of revolutions to degrees: the engine's series deliver their
//    angles in revolutions. The engine and the special points also reduce angles in degrees by way of
//    turns (NormalizeDegreesByTurns, TurnsToDegrees(x / 360)); x / 360 * 360 rounds, so that differs
//    from NormalizeDegrees(x) in the last bit for most x, even in range, and those places keep it
//    rather than move every computed longitude.
//
// Edge behaviour, the same for both reductions:
//   NaN or an infinity in -> NaN out;  -0 -> +0;  exactly 360 (or 1 turn) -> 0;  negative angles count
//   back from 360; a result that would round up to 360 is 0, so the result is always in [0, 360).
//   Huge magnitudes: NormalizeDegrees gives the exact remainder; TurnsToDegrees gives 0 from 2^52 turns
//   on, where every double is a whole number.
#pragma once

#include <cmath>
#include <concepts>
#include <limits>
#include <type_traits>

namespace qz::astro {

// x - floor(x): the fraction of a revolution. Exact, and in [0, 1), for x >= 0. NaN and infinities
// give NaN and -0 gives +0. A negative x within 2^-54 of zero gives exactly 1.0 (x + 1 rounds up);
// TurnsToDegrees folds that case, so reach for it whenever a result must stay below a full turn.
inline double Frac(double x) {
    return x - __builtin_floor(x);
}

// Degrees in [0, 360) of an angle given in revolutions: 360 * Frac(turns), except that the 360 from a
// tiny negative turns (Frac gives 1.0) is folded to 0. (360 times the largest fraction below 1 rounds
// down, so no other product reaches 360.)
inline double TurnsToDegrees(double turns) {
    const double r = 360.0 * Frac(turns);
    return r >= 360.0 ? 0.0 : r;
}

// An angle in degrees reduced to [0, 360) by way of turns: TurnsToDegrees(deg / 360). Not exact; the
// engine's sidereal longitudes and the special points use it (see above).
inline double NormalizeDegreesByTurns(double deg) {
    return TurnsToDegrees(deg / 360.0);
}

// An angle in degrees reduced to [0, 360). In range it is returned as it is (but -0 as +0); otherwise
// the exact remainder of x by 360, plus 360 when x is negative (the one rounding), with a sum that
// rounds up to 360 folded to 0.
inline double NormalizeDegrees(double x) {
    if (x >= 0.0 && x < 360.0) return x + 0.0;  // + 0.0 turns -0 into +0
    // fmod is exact, and the identity for |x| < 360: the short way gives the same sum.
    double r = x < 0.0 && x > -360.0 ? x : std::fmod(x, 360.0);  // NaN for NaN and the infinities
    if (r < 0.0) r += 360.0;
    return r >= 360.0 ? 0.0 : r + 0.0;
}

// A real number as a whole number of type Int, defined for every value: truncated toward zero as a cast
// truncates, but NaN gives 0 and a value beyond Int's range the nearest end of it (a cast is undefined
// there). For numbers that come from a chart's data, which may hold anything: a zone of 1e30 makes
// every moment of the chart such a number.
template <std::integral Int = int>
constexpr Int TruncateToInt(double x) {
    if (x != x) return 0;
    // Int's ends as doubles: the lower one exact, the upper one rounded up to a power of two.
    constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<Int>::max());
    if (x <= lo) return std::numeric_limits<Int>::min();
    if (x >= hi) return std::numeric_limits<Int>::max();
    return static_cast<Int>(x);
}

// n modulo m in [0, m) for any n and m > 0: signs and houses (12), nakshatras (27), lords (9), days (7).
// The result has n's type (m converts to it).
template <std::integral T>
constexpr T Wrap(T n, std::type_identity_t<T> m) {
    if constexpr (std::is_signed_v<T>) {
        // The difference of two indices in range, the common case, needs no division (the divisional
        // charts' houses take it some four hundred times a chart).
        if (n > -m && n < m) return n < 0 ? static_cast<T>(n + m) : n;
    }
    const T r = static_cast<T>(n % m);
    return r < 0 ? static_cast<T>(r + m) : r;
}

}  // namespace qz::astro
