// Time argument, coordinate frames, nutation, sidereal time, the ascendant and the final step shared by
// every body.
#include <cmath>
#include <type_traits>

#include "astro/ephemeris.h"
#include "astro/fastmath.h"
#include "astro/internal.h"

namespace qz::astro {

// Builds the frame of a moment and carries vectors and the ascendant through it. The public
// functions on doubles are thin fronts over templates that also run on lanes of several moments,
// so both forms share one set of formulas. The ascendant's path goes from T to local sidereal
// time, then to the midheaven and the ecliptic longitude, and last through the equator for right
// ascension and declination.
Vec3 SphericalToCartesian(double r, double lat, double lon) {
    return SphericalToCartesianT(r, lat, lon);
}

Spherical CartesianToSpherical(const Vec3& v) {
    return ToSpherical<true>(v);
}

double MeanObliquity(double t) {
    return MeanObliquityT(t);
}

Frame MakeFrame(double t, double ayanamsa) {
    return MakeFrameT(t, ayanamsa);
}

void EclipticToEquatorial(Vec3& v, const Frame& f) {
    RotateToEquator(v, f);
}
void EquatorialToEcliptic(Vec3& v, const Frame& f) {
    RotateToEcliptic(v, f);
}
void ApplyNutation(Vec3& v, const Frame& f) {
    Nutate(v, f);
}

namespace {

template <class R>
[[gnu::always_inline]] inline R FloorT(R x) {
    if constexpr (std::is_same_v<R, double>) {
        return std::floor(x);
    } else {
        return Floor(x);
    }
}

// IAU 1982 Greenwich mean sidereal time.
template <class R>
[[gnu::always_inline]] inline R LocalSiderealTimeT(R mjd, R eastLon) {
    // An MJD changes at midnight, so the split gives the day's start for the polynomial and the
    // hours since then for the daily rate. For mjd 51544.5, mjd0 is 51544 and ut is 12, and gmst
    // comes to about 18.6974 hours.
    const R mjd0 = FloorT(mjd);
    const R ut = 24.0 * (mjd - mjd0);
    const R t0 = (mjd0 - 51544.5) / 36525.0;
    const R gmst =
        6.697374558 + 1.0027379093 * ut + (8640184.812866 + (0.093104 - 0.0000062 * t0) * t0) * t0 / 3600.0;
    // Fifteen degrees of longitude make one hour. At 90 east, 18.697 + 6 = 24.697 wraps to 0.697.
    return 24.0 * Frac((gmst + eastLon / 15.0) / 24.0);
}

template <class R>
[[gnu::always_inline]] inline R Tan(R x) {
    if constexpr (std::is_same_v<R, double>) {
        return std::tan(x);
    } else {
        R r;
        // The library tangent takes one double, so the lanes go through it one at a time.
        for (int i = 0; i < kLanes; ++i) r[i] = std::tan(x[i]);
        return r;
    }
}

template <class R>
[[gnu::always_inline]] inline void AscendantT(BodyPositionT<R>& rec, const FrameT<R>& f, const R& eastLon,
                                              const R& lat) {
    // Turns T back into an MJD of universal time; T = 0 gives 51544.5.
    const R mjd = 36525.0 * f.t + 51544.5;
    const R theta = LocalSiderealTimeT(mjd, eastLon) * kHourToRad;
    R st, ct;
    fast::SinCos(theta, st, ct);
    // The two-argument form keeps the midheaven in the quadrant of the sidereal time, which the
    // half-turn test relies on.
    const R mc = fast::Atan2(st, f.cosEps * ct);
    const R phi = lat * (kPi / 180.0);
    // A zero denominator gives atan(+-inf) = +-pi/2; the half-turn test below settles which is meant.
    R a = fast::Atan(-ct / (f.sinEps * Tan(phi) + f.cosEps * st));
    R w = a - mc;
    // A selection instead of a branch, because lanes side by side can need different outcomes.
    w = Sel(w < 0.0, w + kTwoPi, w);
    w = Sel(w < 0.0, w + kTwoPi, w);
    // The arc tangent cannot tell opposite points apart. With theta and latitude 0, mc is 0 and a
    // is -90 degrees; w wraps to 270, so a becomes 90.
    a = Sel(w > kPi, a + kPi, a);  // the ascendant lies within half a turn after the midheaven
    a = Sel(a > kTwoPi, a - kTwoPi, a);
    // An angle that needed no half turn can still be negative: -30 degrees becomes 330.
    a = Sel(a < 0.0, a + kTwoPi, a);
    const R asc = a * kRadToDeg;

    rec.dGeoLon = asc;
    rec.dGeoLat = Broadcast<R>(0.0);
    rec.dGeoDist = Broadcast<R>(1.0);
    // SphericalToCartesian(1, 0, asc): cos 0 = 1 and sin 0 = +0 exactly.
    const R l = asc * kDegToRad;
    Vec3T<R> v{};
    // The sine goes to y and the cosine to x, while z stays 0 because the point lies on the
    // ecliptic.
    fast::SinCos(l, v.y, v.x);
    RotateToEquator(v, f);  // no nutation for the ascendant
    const SphericalT<R> eq = ToSpherical<false>(v);
    rec.dRA = eq.lon;
    rec.dDecl = eq.lat;
    rec.dTropLon = asc;
    rec.dEclLon = asc;
    rec.dEclLat = Broadcast<R>(0.0);
    rec.dDist = Broadcast<R>(1.0);
    // The difference can fall below zero: 10 - 24 wraps to 346. Reducing by turns keeps the last
    // bits in line with the engine's other sidereal longitudes.
    rec.dLon = NormalizeDegreesByTurns(asc - f.ayanamsa);
}

}  // namespace

double LocalSiderealTime(double mjd, double eastLon) {
    return LocalSiderealTimeT(mjd, eastLon);
}

void StorePosition(BodyPosition& rec, const Vec3& v, const Frame& f) {
    StorePositionT(rec, v, f);
}

void CalcAscendant(BodyPosition& rec, const Frame& f, double eastLon, double lat) {
    AscendantT(rec, f, eastLon, lat);
}

// The lane entries evaluate the same templates as MakeFrame and CalcAscendant, so a change to
// either template moves both forms.
QZ_LANES_ENTRY(FrameLanes, MakeFrameLanes, (const Lanes& t, const Lanes& ayanamsa), (t, ayanamsa),
               MakeFrameT(t, ayanamsa))
QZ_LANES_ENTRY(void, CalcAscendantLanes,
               (BodyLanes & rec, const FrameLanes& f, const Lanes& eastLon, const Lanes& lat),
               (rec, f, eastLon, lat), AscendantT(rec, f, eastLon, lat))

}  // namespace qz::astro
