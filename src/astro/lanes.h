// Four moments side by side: the lane type of the classic engine's vector pass, its arithmetic (each
// lane the same operations as the scalar routines, so the same bits), and the engine's entry points
// for lanes, chosen at run time between a build for any x86-64 and one for AVX2.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "astro/angles.h"
#include "astro/ephemeris.h"
#include "astro/fastmath.h"

namespace qz::astro {

inline constexpr int kLanes = 4;
// Four doubles; on AVX2 one register, elsewhere two SSE2 registers. Comparisons give LaneMask lanes of
// all ones or zero. No operation is ever fused: the build never contracts a * b + c.
using Lanes = double __attribute__((vector_size(32)));
using LaneMask = std::int64_t __attribute__((vector_size(32)));

// Every lane x.
[[gnu::always_inline]] inline Lanes Splat(double x) {
    return Lanes{x, x, x, x};
}

// A constant as the number type R: itself for one moment, in every lane for lanes.
template <class R>
[[gnu::always_inline]] inline R Broadcast(double x) {
    if constexpr (std::is_same_v<R, double>) {
        return x;
    } else {
        return Splat(x);
    }
}

// The choice of a where the condition holds, else b: for one moment a branch, for lanes a blend. Both
// give the value the branch would.
[[gnu::always_inline]] inline double Sel(bool m, double a, double b) {
    return m ? a : b;
}
[[gnu::always_inline]] inline Lanes Sel(LaneMask m, Lanes a, Lanes b) {
    return m ? a : b;
}

[[gnu::always_inline]] inline LaneMask Bits(Lanes x) {
    LaneMask b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}
[[gnu::always_inline]] inline Lanes FromBits(LaneMask b) {
    Lanes x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

inline constexpr std::int64_t kSignBit = static_cast<std::int64_t>(0x8000000000000000ull);

[[gnu::always_inline]] inline Lanes Fabs(Lanes x) {
    return FromBits(Bits(x) & ~kSignBit);
}
[[gnu::always_inline]] inline double Fabs(double x) {
    return std::fabs(x);
}
[[gnu::always_inline]] inline Lanes CopySign(Lanes magnitude, Lanes sign) {
    return FromBits((Bits(magnitude) & ~kSignBit) | (Bits(sign) & kSignBit));
}
// All ones in the lanes whose sign bit is set (negative numbers, -0, NaNs with the sign).
[[gnu::always_inline]] inline LaneMask SignBit(Lanes x) {
    return Bits(x) < 0;
}

// floor, exactly: below 2^52 the sum with 2^52 rounds the magnitude to a whole number, which is then
// corrected down; beyond, every double is whole (and infinities and NaN pass through).
[[gnu::always_inline]] inline Lanes Floor(Lanes x) {
    constexpr double kTwo52 = 4503599627370496.0;
    const Lanes rounded = CopySign((Fabs(x) + kTwo52) - kTwo52, x);
    const Lanes down = Sel(rounded > x, rounded - 1.0, rounded);
    return Sel(Fabs(x) < kTwo52, down, x);
}
[[gnu::always_inline]] inline Lanes Sqrt(Lanes x) {
    Lanes r;
    for (int i = 0; i < kLanes; ++i) r[i] = __builtin_sqrt(x[i]);
    return r;
}
[[gnu::always_inline]] inline double Sqrt(double x) {
    return std::sqrt(x);
}

// The lane forms of angles.h.
[[gnu::always_inline]] inline Lanes Frac(Lanes x) {
    return x - Floor(x);
}
[[gnu::always_inline]] inline Lanes TurnsToDegrees(Lanes turns) {
    const Lanes r = 360.0 * Frac(turns);
    return Sel(r >= 360.0, Splat(0.0), r);
}
[[gnu::always_inline]] inline Lanes NormalizeDegreesByTurns(Lanes deg) {
    return TurnsToDegrees(deg / 360.0);
}

namespace fast {

// The lane forms of fastmath.h.
[[gnu::always_inline]] inline void SinCos(Lanes x, Lanes& s, Lanes& c) {
    constexpr double twoOverPi = 6.36619772367581382433e-01;
    constexpr double pio2hi = 1.57079632673412561417e+00;
    constexpr double pio2lo = 6.07710050650619224932e-11;
    constexpr double kShift = 6755399441055744.0;  // 1.5 * 2^52
    const Lanes y = x * twoOverPi;
    const Lanes shifted = y + kShift;
    const Lanes k = CopySign(shifted - kShift, y);
    // The low bits of the shifted sum are the whole number's: its quadrant, as (long)k & 3.
    const LaneMask quadrant = Bits(shifted) & 3;
    const Lanes r = (x - k * pio2hi) - k * pio2lo;
    const Lanes z = r * r;
    const Lanes sr = detail::SinKernel(r, z);
    const Lanes cr = detail::CosKernel(z);
    const LaneMask odd = (quadrant & 1) != 0;
    const Lanes sv = Sel(odd, cr, sr);
    const Lanes cv = Sel(odd, sr, cr);
    s = Sel((quadrant & 2) != 0, -sv, sv);
    c = Sel(((quadrant + 1) & 2) != 0, -cv, cv);
    const LaneMask big = !(Fabs(x) < 1e5);
    for (int i = 0; i < kLanes; ++i) {
        if (big[i]) {
            s[i] = std::sin(x[i]);
            c[i] = std::cos(x[i]);
        }
    }
}

[[gnu::always_inline]] inline Lanes Sin(Lanes x) {
    Lanes s, c;
    SinCos(x, s, c);
    return s;
}

[[gnu::always_inline]] inline Lanes Atan(Lanes x) {
    using detail::kAtanHi, detail::kAtanLo;
    const Lanes a = Fabs(x);
    const LaneMask small = a < 0.4375, r0 = a < 0.6875, r1 = a < 1.1875, r2 = a < 2.4375;
    // Each range's reduction as a quotient of the same operands the scalar form divides.
    const Lanes num = Sel(r0, 2.0 * a - 1.0, Sel(r1, a - 1.0, Sel(r2, a - 1.5, Splat(-1.0))));
    const Lanes den = Sel(r0, 2.0 + a, Sel(r1, a + 1.0, Sel(r2, 1.0 + 1.5 * a, a)));
    const Lanes reduced = Sel(small, a, Sel(a > 1e300, Splat(0.0), num / den));
    const Lanes hi =
        Sel(r0, Splat(kAtanHi[0]), Sel(r1, Splat(kAtanHi[1]), Sel(r2, Splat(kAtanHi[2]), Splat(kAtanHi[3]))));
    const Lanes lo =
        Sel(r0, Splat(kAtanLo[0]), Sel(r1, Splat(kAtanLo[1]), Sel(r2, Splat(kAtanLo[2]), Splat(kAtanLo[3]))));
    const Lanes z = reduced * reduced;
    const Lanes w = z * z;
    const Lanes p = detail::AtanPolynomial(z, w);
    const Lanes inner = reduced - reduced * p;
    const Lanes outer = hi - ((reduced * p - lo) - reduced);
    const Lanes result = Sel(small, inner, outer);
    return Sel(x != x, x, Sel(SignBit(x), -result, result));
}

[[gnu::always_inline]] inline Lanes Atan2(Lanes y, Lanes x) {
    constexpr double pi = 3.1415926535897931160e+00;
    constexpr double piLo = 1.2246467991473531772e-16;
    constexpr double halfPi = 1.5707963267948966;
    const Lanes ax = Fabs(x), ay = Fabs(y);
    const Lanes a =
        Sel(ay > ax * 1e17, Splat(halfPi), Sel((x < 0.0) & (ay < ax * 1e-17), Splat(0.0), Atan(ay / ax)));
    const Lanes r = pi - (a - piLo);
    const Lanes general = Sel(x > 0.0, Sel(SignBit(y), -a, a), Sel(SignBit(y), -r, r));
    const Lanes onAxis = Sel(y == 0.0, Sel(SignBit(x), Sel(SignBit(y), Splat(-pi), Splat(pi)), y),
                             Sel(y > 0.0, Splat(halfPi), Splat(-halfPi)));
    return Sel(x == 0.0, onAxis, general);
}

}  // namespace fast

// ---- the engine on lanes ----------------------------------------------------------------------------

using FrameLanes = FrameT<Lanes>;
using MomentLanes = MomentT<Lanes>;
using BodyLanes = BodyPositionT<Lanes>;

// The code the lanes run on: built for any x86-64, or for AVX2 (without fused multiply-adds).
enum class LaneTarget { kBaseline, kAvx2 };
// The best the processor runs (AVX2 where it has it); the one used unless set otherwise.
LaneTarget BestLaneTarget();
// Sets the code the lanes run on (the tests run both); a target the processor lacks is ignored.
void SetLaneTarget(LaneTarget target);
LaneTarget CurrentLaneTarget();

// The classic engine's routines on four moments at once, each lane what the scalar routine gives for
// its moment, bit for bit. The ayanamsa of each lane is given (CalcAyanamsa of its moment). Lanes pass
// by reference: by value they travel differently with and without AVX.
MomentLanes MakeMomentLanes(const Lanes& t, const Lanes& ayanamsa);
FrameLanes MakeFrameLanes(const Lanes& t, const Lanes& ayanamsa);
void CalcAscendantLanes(BodyLanes& rec, const FrameLanes& f, const Lanes& eastLon, const Lanes& lat);
// Sun .. Pluto in the order of Body (engine.h: Sun, Moon, Mercury, Venus, Mars, Jupiter, Saturn, Rahu,
// Ketu, Uranus, Neptune, Pluto).
void CalcBodiesLanes(BodyLanes rec[12], const MomentLanes& m);

// The Sun alone (the sunrises need nothing else).
void CalcSunLanes(BodyLanes& rec, const MomentLanes& m);

// One lane of a lanes record.
inline BodyPosition LaneOf(const BodyLanes& r, int i) {
    return BodyPosition{r.dTropLon[i], r.dLon[i],    r.dEclLon[i],   r.dEclLat[i],   r.dDist[i],
                        r.dRA[i],      r.dDecl[i],   r.dHelioLon[i], r.dHelioLat[i], r.dHelioDist[i],
                        r.dGeoDist[i], r.dGeoLat[i], r.dGeoLon[i]};
}

}  // namespace qz::astro
