// Time argument, coordinate frames, nutation, sidereal time, the ascendant and the final step shared by
// every body.
#include <cmath>

#include "astro/ephemeris.h"
#include "astro/fastmath.h"
#include "astro/internal.h"

namespace qz::astro {

Vec3 SphericalToCartesian(double r, double lat, double lon) {
    const double b = lat * kDegToRad;
    const double l = lon * kDegToRad;
    double sb, cb, sl, cl;
    fast::SinCos(b, sb, cb);
    fast::SinCos(l, sl, cl);
    const double rcb = r * cb;
    return Vec3{rcb * cl, rcb * sl, r * sb};
}

namespace {

// CartesianToSpherical, inlined into the final steps; the distance only when the caller keeps it.
template <bool kWithDistance>
[[gnu::always_inline]] inline Spherical ToSpherical(const Vec3& v) {
    const double rho2 = v.x * v.x + v.y * v.y;
    Spherical s;
    if constexpr (kWithDistance) s.r = std::sqrt(rho2 + v.z * v.z);
    s.lon = fast::Atan2(v.y, v.x) * kRadToDeg;
    if (s.lon < 0.0) s.lon += 360.0;
    s.lat = fast::Atan2(v.z, std::sqrt(rho2)) * kRadToDeg;
    return s;
}

}  // namespace

Spherical CartesianToSpherical(const Vec3& v) {
    return ToSpherical<true>(v);
}

// IAU 1976.
double MeanObliquity(double t) {
    return 23.43929111 - (46.815 + (0.00059 - 0.001813 * t) * t) * t / 3600.0;
}

Frame MakeFrame(double t, double ayanamsa) {
    Frame f;
    f.t = t;
    f.ayanamsa = ayanamsa;
    const double eps = MeanObliquity(t) * kDegToRad;
    fast::SinCos(eps, f.sinEps, f.cosEps);

    // Nutation: the five largest terms of the IAU 1980 series, with their own fundamental arguments
    // and a linear obliquity.
    const double ls = Revolutions(0.993133, 99.997306, t);    // Sun's mean anomaly
    const double d = Revolutions(0.827362, 1236.853087, t);   // Moon's mean elongation
    const double fa = Revolutions(0.259089, 1342.227862, t);  // Moon's argument of latitude
    const double om = Revolutions(0.347346, -5.372447, t);    // Moon's ascending node
    const double epsN = 0.4090928 - 0.00022696 * t;
    const double a1 = 2.0 * (fa - d + om);
    const double a2 = 2.0 * (fa + om);
    double so, co, s1, c1, s2, c2;
    fast::SinCos(om, so, co);
    fast::SinCos(a1, s1, c1);
    fast::SinCos(a2, s2, c2);
    const double s3 = 2.0 * so * co, c3 = co * co - so * so;
    const double dpsi =
        (-17.200 * so - 1.319 * s1 - 0.227 * s2 + 0.206 * s3 + 0.143 * fast::Sin(ls)) / kArcsecPerRad;
    f.dEps = (9.203 * co + 0.574 * c1 + 0.098 * c2 - 0.090 * c3) / kArcsecPerRad;
    double sinN, cosN;
    fast::SinCos(epsN, sinN, cosN);
    f.p = dpsi * cosN;
    f.q = dpsi * sinN;
    return f;
}

static void RotateToEquator(Vec3& v, const Frame& f) {
    const double y = f.cosEps * v.y - f.sinEps * v.z;
    const double z = f.sinEps * v.y + f.cosEps * v.z;
    v.y = y;
    v.z = z;
}

static void RotateToEcliptic(Vec3& v, const Frame& f) {
    const double y = f.cosEps * v.y + f.sinEps * v.z;
    const double z = -f.sinEps * v.y + f.cosEps * v.z;
    v.y = y;
    v.z = z;
}

static void Nutate(Vec3& v, const Frame& f) {
    const Vec3 in = v;
    v.x = in.x - (f.p * in.y + f.q * in.z);
    v.y = in.y + (f.p * in.x - f.dEps * in.z);
    v.z = in.z + (f.q * in.x + f.dEps * in.y);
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

// IAU 1982 Greenwich mean sidereal time.
double LocalSiderealTime(double mjd, double eastLon) {
    const double mjd0 = std::floor(mjd);
    const double ut = 24.0 * (mjd - mjd0);
    const double t0 = (mjd0 - 51544.5) / 36525.0;
    const double gmst =
        6.697374558 + 1.0027379093 * ut + (8640184.812866 + (0.093104 - 0.0000062 * t0) * t0) * t0 / 3600.0;
    return 24.0 * Frac((gmst + eastLon / 15.0) / 24.0);
}

void StorePosition(BodyPosition& rec, const Vec3& v, const Frame& f) {
    Vec3 w = v;
    RotateToEquator(w, f);
    Nutate(w, f);
    const Spherical eq = ToSpherical<false>(w);
    rec.dRA = eq.lon;
    rec.dDecl = eq.lat;
    // Back to the ecliptic with the mean obliquity: the longitude keeps the nutation in longitude.
    RotateToEcliptic(w, f);
    const Spherical ec = ToSpherical<true>(w);
    rec.dTropLon = ec.lon;
    rec.dEclLon = ec.lon;
    rec.dEclLat = ec.lat;
    rec.dDist = ec.r;
    rec.dLon = NormalizeDegreesByTurns(ec.lon - f.ayanamsa);
}

void CalcAscendant(BodyPosition& rec, const Frame& f, double eastLon, double lat) {
    const double mjd = 36525.0 * f.t + 51544.5;
    const double theta = LocalSiderealTime(mjd, eastLon) * kHourToRad;
    double st, ct;
    fast::SinCos(theta, st, ct);
    const double mc = fast::Atan2(st, f.cosEps * ct);
    const double phi = lat * (kPi / 180.0);
    // A zero denominator gives atan(+-inf) = +-pi/2; the half-turn test below settles which is meant.
    double a = fast::Atan(-ct / (f.sinEps * std::tan(phi) + f.cosEps * st));
    double w = a - mc;
    if (w < 0.0) w += kTwoPi;
    if (w < 0.0) w += kTwoPi;
    if (w > kPi) a += kPi;  // the ascendant lies within half a turn after the midheaven
    if (a > kTwoPi) a -= kTwoPi;
    if (a < 0.0) a += kTwoPi;
    const double asc = a * kRadToDeg;

    rec.dGeoLon = asc;
    rec.dGeoLat = 0.0;
    rec.dGeoDist = 1.0;
    // SphericalToCartesian(1, 0, asc): cos 0 = 1 and sin 0 = +0 exactly.
    const double l = asc * kDegToRad;
    Vec3 v{0.0, 0.0, 0.0};
    fast::SinCos(l, v.y, v.x);
    RotateToEquator(v, f);  // no nutation for the ascendant
    const Spherical eq = ToSpherical<false>(v);
    rec.dRA = eq.lon;
    rec.dDecl = eq.lat;
    rec.dTropLon = asc;
    rec.dEclLon = asc;
    rec.dEclLat = 0.0;
    rec.dDist = 1.0;
    rec.dLon = NormalizeDegreesByTurns(asc - f.ayanamsa);
}

}  // namespace qz::astro
