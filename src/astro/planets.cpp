// The planetary framework (own and perturber tables, term rows, light time and aberration) and the
// series of the Sun, Mercury, Venus and Mars (Montenbruck and Pfleger's SUN200, MER200, VEN200, MAR200).
#include <cmath>

#include "astro/ephemeris.h"
#include "astro/fastmath.h"
#include "astro/internal.h"

namespace qz::astro {

// Sums one perturber's rows into the running totals of w. The rows must stay in order: a row with
// k above 0 carries on from the (u, v) of the row before it, and neither its own j and i nor the
// size of k is looked at. With rows {1, 0, 0}, {1, 0, 1}, {1, 0, 2}, the factors are cos M, t cos
// M and t*t cos M. Sorting the rows differently, or dropping a k = 1 row between k = 0 and k = 2,
// would silently change the power of t.
void AddTerms(SeriesWork& w, const PackedTerm* rows, int count) {
    // Per row: (u, v) the cosine and sine of the argument j M + i M' (times T^k), then
    // dl += dlc u + dls v, dr += drc u + drs v, db += dbc u + dbs v; longitude and radius share each pair
    // of products. A group's first row has k = 0 (SeriesFits), so (u, v) start there.
    const double t = w.t;
    // The pointers are moved to the middle of the tables so that j can index them directly when
    // negative. Mars perturbed by Jupiter reads c[-2], which is entry kOwnOffset - 2 of w.c.
    const double* c = w.c + kOwnOffset;
    const double* s = w.s + kOwnOffset;
    // The same shift for the perturber, whose multiples i run downwards from 0 in these series, as
    // far as -9 for Mars perturbed by the Earth.
    const double* cp = w.cp + kPertOffset;
    const double* sp = w.sp + kPertOffset;
    // The totals are taken over from w rather than started at zero, so calls for successive
    // perturbers add up. They live in locals during the loop and go back to w once, after the last
    // row; a count of 0 leaves them as they were.
    double u = 0.0, v = 0.0, db = w.db;
    TermPair lr = {w.dl, w.dr};
    for (int n = 0; n < count; ++n) {
        const PackedTerm& r = rows[n];
        // k = 0 marks a new argument. Its cosine and sine come from the two tables by the addition
        // theorem, without a fresh trigonometric call: {2, -3, 0} combines c[2], s[2] with cp[-3],
        // sp[-3] to give the angle 2M - 3M'.
        if (r.k == 0) {
            AddAngles(c[r.j], s[r.j], cp[r.i], sp[r.i], u, v);
        } else {
            // One more factor of t for each further row of the same argument, so consecutive rows
            // have to raise k by exactly one. For the Sun's row {1, 0, 1} at t = 0.5, the sine
            // coefficient -17.35 contributes -8.675 sin M3.
            u *= t;
            v *= t;
        }
        // Element 0 carries longitude and element 1 radius, in step with the packing of lrc and
        // lrs and with the unpacking after the loop. The Sun's first row at M3 = 0 has u = 1 and v
        // = 0, so it adds -0.22 to dl and -16707.37 to dr.
        const TermPair uu = {u, u}, vv = {v, v};
        lr += r.lrc * uu + r.lrs * vv;
        db += r.bc * u + r.bs * v;
    }
    w.dl = lr[0];
    w.dr = lr[1];
    w.db = db;
}

// The double version of the template, for callers that do not instantiate it themselves. The rates
// are passed as radius, latitude, longitude, matching the r, lat, lon order of Spherical; all
// three are doubles, so the compiler will not catch a swap.
void PositionVelocity(const Spherical& pos, double dr, double dlat, double dlon, Vec3& x, Vec3& v) {
    PositionVelocityT(pos, dr, dlat, dlon, x, v);
}

// Builds the Sun's and the planet's position and velocity vectors, then lets CorrectT combine them
// into the geocentric vector. The two vector steps must come first, because CorrectT takes both
// positions and both velocities. The intermediate vectors out.sun and out.planet are returned
// along with the result.
GeocentricResult GeocentricPosition(const Spherical& planet, const Spherical& sun, int mode, int number,
                                    double t) {
    GeocentricResult out{};
    Vec3 vs, vp;
    SunVectorsT(sun, mode, t, out.sun, vs);
    // In geometric mode the rates are value-initialised and PlanetRatesT is not called, so number
    // has no influence there. In other modes number selects whose rates are used and has to match
    // the planet whose coordinates were passed in.
    const RatesT<double> q = mode == kGeometric ? RatesT<double>{} : PlanetRatesT(number, t);
    PositionVelocityT(planet, q.dr, q.dlat, q.dlon, out.planet, vp);
    // Besides returning the geocentric vector, this call receives out.dist0 as an output argument,
    // so the distance and the vector in the result come from the same correction.
    out.geo = CorrectT(out.planet, vp, out.sun, vs, mode, out.dist0);
    return out;
}

// Scalar entry to the shared template. The Moment has to be complete, Sun fields included, as
// MakeMoment leaves it.
void CompletePlanet(BodyPosition& rec, int number, const Moment& m) {
    CompletePlanetT(rec, number, m);
}

// Takes the coordinates in the order r, b, l, that is radius, latitude, longitude, although the
// series work out the longitude first. The series below pass b and l in degrees.
void FinishPlanet(BodyPosition& rec, int number, double r, double b, double l, const Moment& m) {
    FinishPlanetT(rec, number, r, b, l, m);
}

// ---- the Sun -------------------------------------------------------------------------------------------

namespace {

// Sun perturbed by Venus: j, i, k, then dL cos/sin ("), dR cos/sin, dB cos/sin (").
// clang-format off
constexpr Term kSunVenus[] = {
    {1,  0, 0, -0.22, 6892.76, -16707.37, -0.54,  0.00,  0.00},
    {1,  0, 1, -0.06,  -17.35,     42.04, -0.15,  0.00,  0.00},
    {1,  0, 2, -0.01,   -0.05,      0.13, -0.02,  0.00,  0.00},
    {2,  0, 0,  0.00,   71.98,   -139.57,  0.00,  0.00,  0.00},
    {2,  0, 1,  0.00,   -0.36,      0.70,  0.00,  0.00,  0.00},
    {3,  0, 0,  0.00,    1.04,     -1.75,  0.00,  0.00,  0.00},
    {0, -1, 0,  0.03,   -0.07,     -0.16, -0.07,  0.02, -0.02},
    {1, -1, 0,  2.35,   -4.23,     -4.75, -2.64,  0.00,  0.00},
    {1, -2, 0, -0.10,    0.06,      0.12,  0.20,  0.02,  0.00},
    {2, -1, 0, -0.06,   -0.03,      0.20, -0.01,  0.01, -0.09},
    {2, -2, 0, -4.70,    2.90,      8.28, 13.42,  0.01, -0.01},
    {3, -2, 0,  1.80,   -1.74,     -1.44, -1.57,  0.04, -0.06},
    {3, -3, 0, -0.67,    0.03,      0.11,  2.43,  0.01,  0.00},
    {4, -2, 0,  0.03,   -0.03,      0.10,  0.09,  0.01, -0.01},
    {4, -3, 0,  1.51,   -0.40,     -0.88, -3.36,  0.18, -0.10},
    {4, -4, 0, -0.19,   -0.09,     -0.38,  0.77,  0.00,  0.00},
    {5, -3, 0,  0.76,   -0.68,      0.30,  0.37,  0.01,  0.00},
    {5, -4, 0, -0.14,   -0.04,     -0.11,  0.43, -0.03,  0.00},
    {5, -5, 0, -0.05,   -0.07,     -0.31,  0.21,  0.00,  0.00},
    {6, -4, 0,  0.15,   -0.04,     -0.06, -0.21,  0.01,  0.00},
    {6, -5, 0, -0.03,   -0.03,     -0.09,  0.09, -0.01,  0.00},
    {6, -6, 0,  0.00,   -0.04,     -0.18,  0.02,  0.00,  0.00},
    {7, -5, 0, -0.12,   -0.03,     -0.08,  0.31, -0.02, -0.01},
};
// clang-format on

// Sun perturbed by Mars: j, i, k, then dL cos/sin ("), dR cos/sin, dB cos/sin (").
// clang-format off
constexpr Term kSunMars[] = {
    {1, -1, 0, -0.22,  0.17, -0.21, -0.27, 0.00, 0.00},
    {1, -2, 0, -1.66,  0.62,  0.16,  0.28, 0.00, 0.00},
    {2, -2, 0,  1.96,  0.57, -1.32,  4.55, 0.00, 0.01},
    {2, -3, 0,  0.40,  0.15, -0.17,  0.46, 0.00, 0.00},
    {2, -4, 0,  0.53,  0.26,  0.09, -0.22, 0.00, 0.00},
    {3, -3, 0,  0.05,  0.12, -0.35,  0.15, 0.00, 0.00},
    {3, -4, 0, -0.13, -0.48,  1.06, -0.29, 0.01, 0.00},
    {3, -5, 0, -0.04, -0.20,  0.20, -0.04, 0.00, 0.00},
    {4, -4, 0,  0.00, -0.03,  0.10,  0.04, 0.00, 0.00},
    {4, -5, 0,  0.05, -0.07,  0.20,  0.14, 0.00, 0.00},
    {4, -6, 0, -0.10,  0.11, -0.23, -0.22, 0.00, 0.00},
    {5, -7, 0, -0.05,  0.00,  0.01, -0.14, 0.00, 0.00},
    {5, -8, 0,  0.05,  0.01, -0.02,  0.10, 0.00, 0.00},
};
// clang-format on

// Sun perturbed by Jupiter: j, i, k, then dL cos/sin ("), dR cos/sin, dB cos/sin (").
// clang-format off
constexpr Term kSunJupiter[] = {
    {-1, -1, 0,  0.01,  0.07,  0.18,  -0.02, 0.00, -0.02},
    { 0, -1, 0, -0.31,  2.58,  0.52,   0.34, 0.02,  0.00},
    { 1, -1, 0, -7.21, -0.06,  0.13, -16.27, 0.00, -0.02},
    { 1, -2, 0, -0.54, -1.52,  3.09,  -1.12, 0.01, -0.17},
    { 1, -3, 0, -0.03, -0.21,  0.38,  -0.06, 0.00, -0.02},
    { 2, -1, 0, -0.16,  0.05, -0.18,  -0.31, 0.01,  0.00},
    { 2, -2, 0,  0.14, -2.73,  9.23,   0.48, 0.00,  0.00},
    { 2, -3, 0,  0.07, -0.55,  1.83,   0.25, 0.01,  0.00},
    { 2, -4, 0,  0.02, -0.08,  0.25,   0.06, 0.00,  0.00},
    { 3, -2, 0,  0.01, -0.07,  0.16,   0.04, 0.00,  0.00},
    { 3, -3, 0, -0.16, -0.03,  0.08,  -0.64, 0.00,  0.00},
    { 3, -4, 0, -0.04, -0.01,  0.03,  -0.17, 0.00,  0.00},
};
// clang-format on

// Sun perturbed by Saturn: j, i, k, then dL cos/sin ("), dR cos/sin, dB cos/sin (").
// clang-format off
constexpr Term kSunSaturn[] = {
    {0, -1, 0,  0.00,  0.32,  0.01,  0.00, 0.00,  0.00},
    {1, -1, 0, -0.08, -0.41,  0.97, -0.18, 0.00, -0.01},
    {1, -2, 0,  0.04,  0.10, -0.23,  0.10, 0.00,  0.00},
    {2, -2, 0,  0.04,  0.10, -0.35,  0.13, 0.00,  0.00},
};
// clang-format on

// The Sun's series is the Earth's (M3), perturbed by Venus, Mars, Jupiter and Saturn.
// clang-format off
constexpr MeanAnomaly kSunAnomalies[] = {
    {2, 0.1387306, 162.5485917},
    {3, 0.9931266,  99.9973604},
    {4, 0.0543250,  53.1666028},
    {5, 0.0551750,   8.4293972},
    {6, 0.8816500,   3.3938722},
};
// The pairs under j and i are the smallest and largest multiples found in the rows, and the last
// number is the highest k. For Venus, j runs from 0 to 7 and i from -6 to 0. A row added outside
// these limits needs them widened too. The rows with i = 0 do not depend on the perturber: they
// are the body's own elliptic motion, kept in the Venus group because the argument then reduces to
// j M3.
constexpr SeriesGroup kSunGroups[] = {
    // rows               perturber  j        i       k
    {Rows<kSunVenus>,     2,          0, 7,   -6,  0,  2},
    {Rows<kSunMars>,      4,          1, 5,   -8, -1,  0},
    {Rows<kSunJupiter>,   5,         -1, 3,   -4, -1,  0},
    {Rows<kSunSaturn>,    6,          0, 2,   -2, -1,  0},
};
// clang-format on
constexpr PlanetSeries kSunSeries{3, kSunAnomalies, kSunGroups};

}  // namespace

// Gives the geocentric Sun as radius in astronomical units and latitude and longitude in degrees,
// for t in Julian centuries from J2000. SumSeries supplies the elliptic and planetary part in w;
// the lunar and long-period corrections are then added to the same sums, and only at the end are
// the sums scaled and joined to the mean values. Being a template, it serves double and Lanes with
// the same arithmetic.
template <class R>
SphericalT<R> SunSeriesT(R t) {
    SeriesWorkT<R> w;
    // Has to run before the corrections below, which use += on the sums it leaves in w. The
    // anomalies it returns are in radians and indexed by planet number, so only numbers listed in
    // kSunAnomalies are meaningful here.
    const MeanAnomaliesT<R> m = SumSeries<kSunSeries>(w, t);
    const R m3 = m[3];
    // These three angles are needed only for the Moon's pull on the Earth and do not belong to the
    // planetary tables, so they are formed directly from a phase at t = 0 and a rate, both in
    // revolutions.
    const R d = Revolutions(0.8274, 1236.8531, t);   // the Moon's mean elongation
    const R a = Revolutions(0.3749, 1325.5524, t);   // the Moon's mean anomaly
    const R uu = Revolutions(0.2591, 1342.2278, t);  // the Moon's argument of latitude

    // The Earth-Moon barycentre's motion about the Earth.
    // Sine and cosine of each argument from one SinCos.
    R sd, cd, sdma, cdma, sdpa, cdpa, sdm3, cdm3, sdp3, cdp3;
    fast::SinCos(d, sd, cd);
    // The differences and sums are not reduced to one turn again, so fast::SinCos has to cope with
    // negative arguments and with arguments beyond those that Revolutions delivers.
    fast::SinCos(d - a, sdma, cdma);
    fast::SinCos(d + a, sdpa, cdpa);
    fast::SinCos(d - m3, sdm3, cdm3);
    fast::SinCos(d + m3, sdp3, cdp3);
    // Longitude goes with the sine and radius with the cosine of the elongation. At new Moon, d =
    // 0, the Earth is on the far side of the barycentre: the 6.45" term vanishes while the radius
    // gains 30.76 millionths of an astronomical unit, about 4600 km. At the quarters the roles are
    // exchanged.
    w.dl += 6.45 * sd - 0.42 * sdma + 0.18 * sdpa + 0.17 * sdm3 - 0.06 * sdp3;
    w.dr += 30.76 * cd - 3.06 * cdma + 0.85 * cdpa - 0.58 * cdp3 + 0.57 * cdm3;
    // The Moon leaves the ecliptic, so the Earth swings slightly to the other side of it. This
    // adds up to 0.576" to the Sun's latitude, in arcseconds like the rest of db.
    w.db += 0.576 * fast::Sin(uu);
    // Long-period terms.
    w.dl +=
        6.40 * fast::Sin(Revolutions(0.6983, 0.0561, t)) + 1.87 * fast::Sin(Revolutions(0.5764, 0.4174, t)) +
        0.27 * fast::Sin(Revolutions(0.4189, 0.3306, t)) + 0.20 * fast::Sin(Revolutions(0.3581, 2.4814, t));

    // Everything is brought to turns first: the perihelion longitude, the mean anomaly, and the
    // arcseconds divided by 1296000 = 360 * 3600. At t = 0 the first two give 0.7859453 +
    // 0.9931266 = 1.7790719 turns, which is 280.466 degrees after dropping the whole turn; w.dl
    // then shifts this by the equation of centre and the perturbations.
    const R l = TurnsToDegrees(0.7859453 + m3 / kTwoPi + ((6191.2 + 1.1 * t) * t + w.dl) / 1296000.0);
    // dr is in millionths of an astronomical unit. With the leading cosine term alone, M3 = 0
    // gives 1.0001398 - 0.0167074 = 0.9834324, the Earth near perihelion.
    const R r = 1.0001398 - 0.0000007 * t + w.dr * 1e-6;
    // The latitude has no mean part, so the sum in arcseconds only needs converting to degrees. It
    // stays tiny and needs no reduction to a turn.
    const R b = w.db / 3600.0;
    return SphericalT<R>{r, b, l};
}

Spherical SunSeries(double t) {
    return SunSeriesT(t);
}

// Prepares what every body at one instant shares, so that the Sun's series is summed once and the
// planet routines can reuse it. The steps depend on each other: SunVectorsT reads the sunGeo set
// just before it.
template <class R>
[[gnu::always_inline]] inline MomentT<R> MakeMomentT(const R& t, const R& ayanamsa) {
    MomentT<R> m;
    // Assigns only the FrameT base part of the Moment. The Sun fields are not touched by this and
    // are filled by the two statements that follow.
    static_cast<FrameT<R>&>(m) = MakeFrameT(t, ayanamsa);
    m.sunGeo = SunSeriesT(t);
    // The Sun's vectors are stored for kApparent only. A caller that wants another mode has to
    // form its own, as GeocentricPosition does from its mode argument.
    SunVectorsT(m.sunGeo, kApparent, t, m.sunPos, m.sunVel);
    return m;
}

Moment MakeMoment(double t, double ayanamsa) {
    return MakeMomentT(t, ayanamsa);
}

// The Lanes counterpart of MakeMoment. It evaluates the same template body, so a change to
// MakeMomentT reaches both entries and must be valid for both number types.
QZ_LANES_ENTRY(MomentLanes, MakeMomentLanes, (const Lanes& t, const Lanes& ayanamsa), (t, ayanamsa),
               MakeMomentT(t, ayanamsa))

template <class R>
void SunT(BodyPositionT<R>& rec, const MomentT<R>& m) {
    // No series is summed here; the coordinates come from the Moment, which already holds the
    // Sun's geocentric place for this instant.
    const R r = m.sunGeo.r, b = m.sunGeo.lat, l = m.sunGeo.lon;
    rec.dGeoDist = rec.dGeoLat = rec.dGeoLon = Broadcast<R>(0.0);  // the body sits at the Sun's centre
    // Reversing the direction from Earth to Sun adds half a turn to the longitude, flips the sign
    // of the latitude and keeps the distance. A solar longitude of 280.466 becomes 460.466, which
    // is 100.466 once normalised.
    rec.dHelioLon = NormalizeDegreesByTurns(l + 180.0);            // the Earth seen from the Sun
    rec.dHelioLat = -b;
    rec.dHelioDist = r;
    // CompletePlanet(rec, kSun, m) without its PositionVelocity: at distance 0 with no rates that gives
    // +0 in every component of both vectors.
    const Vec3T<R> atCentre{};
    CompleteFromVectorsT(rec, atCentre, atCentre, m);
}

// Expects a Moment from MakeMoment, since the result rests entirely on its frame and Sun fields.
void CalcSun(BodyPosition& rec, const Moment& m) {
    SunT(rec, m);
}

QZ_LANES_ENTRY(void, CalcSunLanes, (BodyLanes & rec, const MomentLanes& m), (rec, m), SunT<Lanes>(rec, m))

// ---- Mercury -------------------------------------------------------------------------------------------

namespace {

// Mercury perturbed by Venus: j, i, k, then dL cos/sin ("), dR cos/sin, dB cos/sin (").
// clang-format off
constexpr Term kMercuryVenus[] = {
    { 1,  0, 0,  259.74, 84547.39, -78342.34,  0.01, 11683.22, 21203.79},
    { 1,  0, 1,    2.30,     5.04,     -7.52,  0.02,   138.55,   -71.01},
    { 1,  0, 2,    0.01,    -0.01,      0.01,  0.01,    -0.19,    -0.54},
    { 2,  0, 0, -549.71, 10394.44,  -7955.45,  0.00,  2390.29,  4306.79},
    { 2,  0, 1,   -4.77,     8.97,     -1.53,  0.00,    28.49,   -14.18},
    { 2,  0, 2,    0.00,     0.00,      0.00,  0.00,    -0.04,    -0.11},
    { 3,  0, 0, -234.04,  1748.74,  -1212.86,  0.00,   535.41,   984.33},
    { 3,  0, 1,   -2.03,     3.48,     -0.35,  0.00,     6.56,    -2.91},
    { 4,  0, 0,  -77.64,   332.63,   -219.23,  0.00,   124.40,   237.03},
    { 4,  0, 1,   -0.70,     1.10,     -0.08,  0.00,     1.59,    -0.59},
    { 5,  0, 0,  -23.59,    67.28,    -43.54,  0.00,    29.44,    58.77},
    { 5,  0, 1,   -0.23,     0.32,     -0.02,  0.00,     0.39,    -0.11},
    { 6,  0, 0,   -6.86,    14.06,     -9.18,  0.00,     7.03,    14.84},
    { 6,  0, 1,   -0.07,     0.09,     -0.01,  0.00,     0.10,    -0.02},
    { 7,  0, 0,   -1.94,     2.98,     -2.02,  0.00,     1.69,     3.80},
    { 8,  0, 0,   -0.54,     0.63,     -0.46,  0.00,     0.41,     0.98},
    { 9,  0, 0,   -0.15,     0.13,     -0.11,  0.00,     0.10,     0.25},
    {-1, -2, 0,   -0.17,    -0.06,     -0.05,  0.14,    -0.06,    -0.07},
    { 0, -1, 0,    0.24,    -0.16,     -0.11, -0.16,     0.04,    -0.01},
    { 0, -2, 0,   -0.68,    -0.25,     -0.26,  0.73,    -0.16,    -0.18},
    { 0, -5, 0,    0.37,     0.08,      0.06, -0.28,     0.13,     0.12},
    { 1, -1, 0,    0.58,    -0.41,      0.26,  0.36,     0.01,    -0.01},
    { 1, -2, 0,   -3.51,    -1.23,      0.23, -0.63,    -0.05,    -0.06},
    { 1, -3, 0,    0.08,     0.53,     -0.11,  0.04,     0.02,    -0.09},
    { 1, -5, 0,    1.44,     0.31,      0.30, -1.39,     0.34,     0.29},
    { 2, -1, 0,    0.15,    -0.11,      0.09,  0.12,     0.02,    -0.04},
    { 2, -2, 0,   -1.99,    -0.68,      0.65, -1.91,    -0.20,     0.03},
    { 2, -3, 0,   -0.34,    -1.28,      0.97, -0.26,     0.03,     0.03},
    { 2, -4, 0,   -0.33,     0.35,     -0.13, -0.13,    -0.01,     0.00},
    { 2, -5, 0,    7.19,     1.56,     -0.05,  0.12,     0.06,     0.05},
    { 3, -2, 0,   -0.52,    -0.18,      0.13, -0.39,    -0.16,     0.03},
    { 3, -3, 0,   -0.11,    -0.42,      0.36, -0.10,    -0.05,    -0.05},
    { 3, -4, 0,   -0.19,     0.22,     -0.23, -0.20,    -0.01,     0.02},
    { 3, -5, 0,    2.77,     0.49,     -0.45,  2.56,     0.40,    -0.12},
    { 4, -5, 0,    0.67,     0.12,     -0.09,  0.47,     0.24,    -0.08},
    { 5, -5, 0,    0.18,     0.03,     -0.02,  0.12,     0.09,    -0.03},
};
// clang-format on

// Mercury perturbed by Earth: j, i, k, then dL cos/sin ("), dR cos/sin, dB cos/sin (").
// clang-format off
constexpr Term kMercuryEarth[] = {
    {0, -4, 0, -0.11, -0.07, -0.08,  0.11, -0.02, -0.04},
    {1, -1, 0,  0.10, -0.20,  0.15,  0.07,  0.00,  0.00},
    {1, -2, 0, -0.35,  0.28, -0.13, -0.17, -0.01,  0.00},
    {1, -4, 0, -0.67, -0.45,  0.00,  0.01, -0.01, -0.01},
    {2, -2, 0, -0.20,  0.16, -0.16, -0.20, -0.01,  0.02},
    {2, -3, 0,  0.13, -0.02,  0.02,  0.14,  0.01,  0.00},
    {2, -4, 0, -0.33, -0.18,  0.17, -0.31, -0.04,  0.00},
};
// clang-format on

// Mercury perturbed by Jupiter: j, i, k, then dL cos/sin ("), dR cos/sin, dB cos/sin (").
// clang-format off
constexpr Term kMercuryJupiter[] = {
    {-1, -1, 0, -0.08,  0.16,  0.15,  0.08, -0.04,  0.01},
    {-1, -2, 0,  0.10, -0.06, -0.07, -0.12,  0.07, -0.01},
    { 0, -1, 0, -0.31,  0.48, -0.02,  0.13, -0.03, -0.02},
    { 0, -2, 0,  0.42, -0.26, -0.38, -0.50,  0.20, -0.03},
    { 1, -1, 0, -0.70,  0.01, -0.02, -0.63,  0.00,  0.03},
    { 1, -2, 0,  2.61, -1.97,  1.74,  2.32,  0.01,  0.01},
    { 1, -3, 0,  0.32, -0.15,  0.13,  0.28,  0.00,  0.00},
    { 2, -1, 0, -0.18,  0.01,  0.00, -0.13, -0.03,  0.03},
    { 2, -2, 0,  0.75, -0.56,  0.45,  0.60,  0.08, -0.17},
    { 3, -2, 0,  0.20, -0.15,  0.10,  0.14,  0.04, -0.08},
};
// clang-format on

// Mercury perturbed by Saturn: j, i, k, then dL cos/sin ("), dR cos/sin, dB cos/sin (").
constexpr Term kMercurySaturn[] = {
    {1, -2, 0, -0.19, 0.33, 0.00, 0.00, 0.00, 0.00},
};

// Saturn's group has the single argument 2*M6, held in entry -2.
template <class R>
void MercurySaturnTable(SeriesWorkT<R>& w, const MeanAnomaliesT<R>& m) {
    // Replaces the general building of a perturber table for this group. One SinCos of 2*M6 is
    // enough, but only entry -2 is written, so a new row with another i would read an entry this
    // function does not set.
    R s2m6, c2m6;
    fast::SinCos(2.0 * m[6], s2m6, c2m6);
    w.cp[kPertOffset - 2] = c2m6;
    // The entry stands for the angle -2*M6. The cosine is even and is stored unchanged, while the
    // sine is odd and takes the minus sign. For row {1, -2, 0}, AddAngles then forms M1 - 2*M6;
    // without the sign it would form M1 + 2*M6.
    w.sp[kPertOffset - 2] = -s2m6;
}
// Holds both instantiations, double and Lanes, so that either form of the series can find its own
// table builder.
constexpr PerturberTableRule kMercurySaturnRule{&MercurySaturnTable<double>, &MercurySaturnTable<Lanes>};

// clang-format off
constexpr MeanAnomaly kMercuryAnomalies[] = {
    {1, 0.4855407, 415.2014314},
    {2, 0.1394222, 162.5490444},
    {3, 0.9937861,  99.9978139},
    {5, 0.0558417,   8.4298417},
    {6, 0.8823333,   3.3943333},
};
// Mercury's own elliptic terms, those with i = 0, sit in the Venus group and reach j = 9 because
// the orbit is strongly eccentric. The Saturn group is narrowed to j = 1 and i = -2, which is what
// allows it to use the special table rule in the last column.
constexpr SeriesGroup kMercuryGroups[] = {
    // rows                   perturber  j        i       k
    {Rows<kMercuryVenus>,     2,         -1, 9,   -5,  0,  2},
    {Rows<kMercuryEarth>,     3,          0, 2,   -4, -1,  0},
    {Rows<kMercuryJupiter>,   5,         -1, 3,   -3, -1,  0},
    {Rows<kMercurySaturn>,    6,          1, 1,   -2, -2,  0, &kMercurySaturnRule},
};
// clang-format on
constexpr PlanetSeries kMercurySeries{1, kMercuryAnomalies, kMercuryGroups};

}  // namespace

// Sums Mercury's heliocentric series, adds the mean elements and passes the place on to
// FinishPlanetT together with the same Moment. Unlike the Sun's series, which gives a geocentric
// place, r, b and l here are seen from the Sun.
template <class R>
void MercuryT(BodyPositionT<R>& rec, const MomentT<R>& mo) {
    const R t = mo.t;
    SeriesWorkT<R> w;
    const MeanAnomaliesT<R> m = SumSeries<kMercurySeries>(w, t);

    // A small offset and drift of the longitude in arcseconds. It has to be in w.dl before l is
    // formed in the next statement.
    w.dl += 2.8 + 3.2 * t;

    const R l = TurnsToDegrees(0.2151379 + m[1] / kTwoPi + ((5601.7 + 1.1 * t) * t + w.dl) / 1296000.0);
    // The constant is the mean of the radius over time, a (1 + e*e/2), and so is larger than the
    // semi-major axis of about 0.3871. The cosine terms in w.dr swing around it.
    const R r = 0.3952829 + 0.0000016 * t + w.dr * 1e-6;
    // The constant part, -2522.15" or about -0.70 degrees, belongs together with the i = 0
    // latitude terms of the Venus group. Eccentricity makes the latitude uneven around the orbit,
    // so neither part describes the inclination by itself.
    const R b = (-2522.15 + (-30.18 + 0.04 * t) * t + w.db) / 3600.0;
    FinishPlanetT(rec, kMercury, r, b, l, mo);
}

// The scalar entry. As in the Lanes entry below, the Moment must be for the same instant the
// planet is wanted for, because t is taken from it.
void CalcMercury(BodyPosition& rec, const Moment& mo) {
    MercuryT(rec, mo);
}

QZ_LANES_ENTRY(void, CalcMercuryLanes, (BodyLanes & rec, const MomentLanes& m), (rec, m),
               MercuryT<Lanes>(rec, m))

// ---- Venus ---------------------------------------------------------------------------------------------

namespace {

// Venus perturbed by Mercury: j, i, k, then dL cos/sin ("), dR cos/sin, dB cos/sin (").
// clang-format off
constexpr Term kVenusMercury[] = {
    {1, -1, 0,  0.00,  0.00,  0.06, -0.09,  0.01,  0.00},
    {2, -1, 0,  0.25, -0.09, -0.09, -0.27,  0.00,  0.00},
    {4, -2, 0, -0.07, -0.08, -0.14,  0.14, -0.01, -0.01},
    {5, -2, 0, -0.35,  0.08,  0.02,  0.09,  0.00,  0.00},
};
// clang-format on

// Venus perturbed by Earth: j, i, k, then dL cos/sin ("), dR cos/sin, dB cos/sin (").
// clang-format off
constexpr Term kVenusEarth[] = {
    {1,  0, 0,    2.37, 2793.23, -4899.07,   0.11, 9995.27, 7027.22},
    {1,  0, 1,    0.10,  -19.65,    34.40,   0.22,   64.95,  -86.10},
    {1,  0, 2,    0.06,    0.04,    -0.07,   0.11,   -0.55,   -0.07},
    {2,  0, 0, -170.42,   73.13,   -16.59,   0.00,   67.71,   47.56},
    {2,  0, 1,    0.93,    2.91,     0.23,   0.00,   -0.03,   -0.92},
    {3,  0, 0,   -2.31,    0.90,    -0.08,   0.00,    0.04,    2.09},
    {1, -1, 0,   -2.38,   -4.27,     3.27,  -1.82,    0.00,    0.00},
    {1, -2, 0,    0.09,    0.00,    -0.08,   0.05,   -0.02,   -0.25},
    {2, -2, 0,   -9.57,   -5.93,     8.57, -13.83,   -0.01,   -0.01},
    {2, -3, 0,   -2.47,   -2.40,     0.83,  -0.95,    0.16,    0.24},
    {3, -2, 0,   -0.09,   -0.05,     0.08,  -0.13,   -0.28,    0.12},
    {3, -3, 0,    7.12,    0.32,    -0.62,  13.76,   -0.07,    0.01},
    {3, -4, 0,   -0.65,   -0.17,     0.18,  -0.73,    0.10,    0.05},
    {3, -5, 0,   -1.08,   -0.95,    -0.17,   0.22,   -0.03,   -0.03},
    {4, -3, 0,    0.06,    0.00,    -0.01,   0.08,    0.14,   -0.18},
    {4, -4, 0,    0.93,   -0.46,     1.06,   2.13,   -0.01,    0.01},
    {4, -5, 0,   -1.53,    0.38,    -0.64,  -2.54,    0.27,    0.00},
    {4, -6, 0,   -0.17,   -0.05,     0.03,  -0.11,    0.02,    0.00},
    {5, -5, 0,    0.18,   -0.28,     0.71,   0.47,   -0.02,    0.04},
    {5, -6, 0,    0.15,   -0.14,     0.30,   0.31,   -0.04,    0.03},
    {5, -7, 0,   -0.08,    0.02,    -0.03,  -0.11,    0.01,    0.00},
    {5, -8, 0,   -0.23,    0.00,     0.01,  -0.04,    0.00,    0.00},
    {6, -6, 0,    0.01,   -0.14,     0.39,   0.04,    0.00,   -0.01},
    {6, -7, 0,    0.02,   -0.05,     0.12,   0.04,   -0.01,    0.01},
    {6, -8, 0,    0.10,   -0.10,     0.19,   0.19,   -0.02,    0.02},
    {7, -7, 0,   -0.03,   -0.06,     0.18,  -0.08,    0.00,    0.00},
    {8, -8, 0,   -0.03,   -0.02,     0.06,  -0.08,    0.00,    0.00},
};
// clang-format on

// Venus perturbed by Mars: j, i, k, then dL cos/sin ("), dR cos/sin, dB cos/sin (").
// clang-format off
constexpr Term kVenusMars[] = {
    {1, -3, 0, -0.65, 1.02, -0.04, -0.02, -0.02, 0.00},
    {2, -2, 0, -0.05, 0.04, -0.09, -0.10,  0.00, 0.00},
    {2, -3, 0, -0.50, 0.45, -0.79, -0.89,  0.01, 0.03},
};
// clang-format on

// Venus perturbed by Jupiter: j, i, k, then dL cos/sin ("), dR cos/sin, dB cos/sin (").
// clang-format off
constexpr Term kVenusJupiter[] = {
    {0, -1, 0, -0.05,  1.56,  0.16,  0.04, -0.08, -0.04},
    {1, -1, 0, -2.62,  1.40, -2.35, -4.40,  0.02,  0.03},
    {1, -2, 0, -0.47, -0.08,  0.12, -0.76,  0.04, -0.18},
    {2, -2, 0, -0.73, -0.51,  1.27, -1.82, -0.01,  0.01},
    {2, -3, 0, -0.14, -0.10,  0.25, -0.34,  0.00,  0.00},
    {3, -3, 0, -0.01,  0.04, -0.11, -0.02,  0.00,  0.00},
};
// clang-format on

// Venus perturbed by Saturn: j, i, k, then dL cos/sin ("), dR cos/sin, dB cos/sin (").
// clang-format off
constexpr Term kVenusSaturn[] = {
    {0, -1, 0,  0.00,  0.21, 0.00,  0.00, 0.00, -0.01},
    {1, -1, 0, -0.11, -0.14, 0.24, -0.20, 0.01,  0.00},
};
// clang-format on

// clang-format off
constexpr MeanAnomaly kVenusAnomalies[] = {
    {1, 0.4861431, 415.2018375},
    {2, 0.1400197, 162.5494552},
    {3, 0.9944153,  99.9982208},
    {4, 0.0556297,  53.1674631},
    {5, 0.0567028,   8.4305083},
    {6, 0.8830539,   3.3947206},
};
constexpr SeriesGroup kVenusGroups[] = {
    // rows                 perturber  j        i       k
    {Rows<kVenusMercury>,   1,          1, 5,   -2, -1,  0},
    {Rows<kVenusEarth>,     3,          1, 8,   -8,  0,  2},
    {Rows<kVenusMars>,      4,          1, 2,   -3, -2,  0},
    {Rows<kVenusJupiter>,   5,          0, 3,   -3, -1,  0},
    {Rows<kVenusSaturn>,    6,          0, 1,   -1, -1,  0},
};
// clang-format on
constexpr PlanetSeries kVenusSeries{2, kVenusAnomalies, kVenusGroups};

}  // namespace

// Follows the same path as MercuryT: series, corrections in arcseconds, mean elements,
// FinishPlanetT. The arguments number a different own planet, so the mean longitude here rests on
// m[2].
template <class R>
void VenusT(BodyPositionT<R>& rec, const MomentT<R>& mo) {
    const R t = mo.t;
    SeriesWorkT<R> w;
    const MeanAnomaliesT<R> m = SumSeries<kVenusSeries>(w, t);

    // Slow oscillations whose arguments are not multiples j M + i M' from the tables, so they are
    // added after SumSeries. A rate of 0.4174 revolutions per century means a period of about 240
    // years.
    w.dl +=
        2.74 * fast::Sin(Revolutions(0.0764, 0.4174, t)) + 0.27 * fast::Sin(Revolutions(0.9201, 0.3307, t));
    w.dl += 1.9 + 1.8 * t;

    // At t = 0 the mean part is 0.3654783 + 0.1400197 = 0.505498 turns, or 181.979 degrees. The
    // polynomial and w.dl are in arcseconds and must be inside the division by 1296000, while the
    // first two terms are already turns.
    const R l = TurnsToDegrees(0.3654783 + m[2] / kTwoPi + ((5071.2 + 1.1 * t) * t + w.dl) / 1296000.0);
    const R r = 0.7233482 - 0.0000002 * t + w.dr * 1e-6;
    // The constant -67.7 is in arcseconds, as is w.db, and so stands inside the division by 3600;
    // it amounts to about -0.019 degrees.
    const R b = ((0.04 + 0.01 * t) * t + w.db - 67.7) / 3600.0;
    FinishPlanetT(rec, kVenus, r, b, l, mo);
}

void CalcVenus(BodyPosition& rec, const Moment& mo) {
    VenusT(rec, mo);
}

QZ_LANES_ENTRY(void, CalcVenusLanes, (BodyLanes & rec, const MomentLanes& m), (rec, m), VenusT<Lanes>(rec, m))

// ---- Mars ----------------------------------------------------------------------------------------------

namespace {

// Mars perturbed by Venus: j, i, k, then dL cos/sin ("), dR cos/sin, dB cos/sin (").
// clang-format off
constexpr Term kMarsVenus[] = {
    {0, -1, 0, -0.01, -0.03,  0.10, -0.04,  0.00,  0.00},
    {1, -1, 0,  0.05,  0.10, -2.08,  0.75,  0.00,  0.00},
    {2, -1, 0, -0.25, -0.57, -2.58,  1.18,  0.05, -0.04},
    {2, -2, 0,  0.02,  0.02,  0.13, -0.14,  0.00,  0.00},
    {3, -1, 0,  3.41,  5.38,  1.87, -1.15,  0.01, -0.01},
    {3, -2, 0,  0.02,  0.02,  0.11, -0.13,  0.00,  0.00},
    {4, -1, 0,  0.32,  0.49, -1.88,  1.21, -0.07,  0.07},
    {4, -2, 0,  0.03,  0.03,  0.12, -0.14,  0.00,  0.00},
    {5, -1, 0,  0.04,  0.06, -0.17,  0.11, -0.01,  0.01},
    {5, -2, 0,  0.11,  0.09,  0.35, -0.43, -0.01,  0.01},
    {6, -2, 0, -0.36, -0.28, -0.20,  0.25,  0.00,  0.00},
    {7, -2, 0, -0.03, -0.03,  0.11, -0.13,  0.00, -0.01},
};
// clang-format on

// Mars perturbed by Earth: j, i, k, then dL cos/sin ("), dR cos/sin, dB cos/sin (").
// clang-format off
constexpr Term kMarsEarth[] = {
    { 1,  0, 0, -5.32, 38481.97, -141856.04,   0.40, -6321.67, 1876.89},
    { 1,  0, 1, -1.12,    37.98,    -138.67,  -2.93,    37.28,  117.48},
    { 1,  0, 2, -0.32,    -0.03,       0.12,  -1.19,     1.04,   -0.40},
    { 2,  0, 0, 28.28,  2285.80,   -6608.37,   0.00,  -589.35,  174.81},
    { 2,  0, 1,  1.64,     3.37,     -12.93,   0.00,     2.89,   11.10},
    { 2,  0, 2,  0.00,     0.00,       0.00,   0.00,     0.10,   -0.03},
    { 3,  0, 0,  5.31,   189.29,    -461.81,   0.00,   -61.98,   18.53},
    { 3,  0, 1,  0.31,     0.35,      -1.36,   0.00,     0.25,    1.19},
    { 4,  0, 0,  0.81,    17.96,     -38.26,   0.00,    -6.88,    2.08},
    { 4,  0, 1,  0.05,     0.04,      -0.15,   0.00,     0.02,    0.14},
    { 5,  0, 0,  0.11,     1.83,      -3.48,   0.00,    -0.79,    0.24},
    { 6,  0, 0,  0.02,     0.20,      -0.34,   0.00,    -0.09,    0.03},
    {-1, -1, 0,  0.09,     0.06,       0.14,  -0.22,     0.02,   -0.02},
    { 0, -1, 0,  0.72,     0.49,       1.55,  -2.31,     0.12,   -0.10},
    { 1, -1, 0,  7.00,     4.92,      13.93, -20.48,     0.08,   -0.13},
    { 2, -1, 0, 13.08,     4.89,      -4.53,  10.01,    -0.05,    0.13},
    { 2, -2, 0,  0.14,     0.05,      -0.48,  -2.66,     0.01,    0.14},
    { 3, -1, 0,  1.38,     0.56,      -2.00,   4.85,    -0.01,    0.19},
    { 3, -2, 0, -6.85,     2.68,       8.38,  21.42,     0.00,    0.03},
    { 3, -3, 0, -0.08,     0.20,       1.20,   0.46,     0.00,    0.00},
    { 4, -1, 0,  0.16,     0.07,      -0.19,   0.47,    -0.01,    0.05},
    { 4, -2, 0, -4.41,     2.14,      -3.33,  -7.21,    -0.07,   -0.09},
    { 4, -3, 0, -0.12,     0.33,       2.22,   0.72,    -0.03,   -0.02},
    { 4, -4, 0, -0.04,    -0.06,      -0.36,   0.23,     0.00,    0.00},
    { 5, -2, 0, -0.44,     0.21,      -0.70,  -1.46,    -0.06,   -0.07},
    { 5, -3, 0,  0.48,    -2.60,      -7.25,  -1.37,     0.00,    0.00},
    { 5, -4, 0, -0.09,    -0.12,      -0.66,   0.50,     0.00,    0.00},
    { 5, -5, 0,  0.03,     0.00,       0.01,  -0.17,     0.00,    0.00},
    { 6, -2, 0, -0.05,     0.03,      -0.07,  -0.15,    -0.01,   -0.01},
    { 6, -3, 0,  0.10,    -0.96,       2.36,   0.30,     0.04,    0.00},
    { 6, -4, 0, -0.17,    -0.20,      -1.09,   0.94,     0.02,   -0.02},
    { 6, -5, 0,  0.05,     0.00,       0.00,  -0.30,     0.00,    0.00},
    { 7, -3, 0,  0.01,    -0.10,       0.32,   0.04,     0.02,    0.00},
    { 7, -4, 0,  0.86,     0.77,       1.86,  -2.01,     0.01,   -0.01},
    { 7, -5, 0,  0.09,    -0.01,      -0.05,  -0.44,     0.00,    0.00},
    { 7, -6, 0, -0.01,     0.02,       0.10,   0.08,     0.00,    0.00},
    { 8, -4, 0,  0.20,     0.16,      -0.53,   0.64,    -0.01,    0.02},
    { 8, -5, 0,  0.17,    -0.03,      -0.14,  -0.84,     0.00,    0.01},
    { 8, -6, 0, -0.02,     0.03,       0.16,   0.09,     0.00,    0.00},
    { 9, -5, 0, -0.55,     0.15,       0.30,   1.10,     0.00,    0.00},
    { 9, -6, 0, -0.02,     0.04,       0.20,   0.10,     0.00,    0.00},
    {10, -5, 0, -0.09,     0.03,      -0.10,  -0.33,     0.00,   -0.01},
    {10, -6, 0, -0.05,     0.11,       0.48,   0.21,    -0.01,    0.00},
    {11, -6, 0,  0.10,    -0.35,      -0.52,  -0.15,     0.00,    0.00},
    {11, -7, 0, -0.01,    -0.02,      -0.10,   0.07,     0.00,    0.00},
    {12, -6, 0,  0.01,    -0.04,       0.18,   0.04,     0.01,    0.00},
    {12, -7, 0, -0.05,    -0.07,      -0.29,   0.20,     0.01,    0.00},
    {13, -7, 0,  0.23,     0.27,       0.25,  -0.21,     0.00,    0.00},
    {14, -7, 0,  0.02,     0.03,      -0.10,   0.09,     0.00,    0.00},
    {14, -8, 0,  0.05,     0.01,       0.03,  -0.23,     0.00,    0.03},
    {15, -8, 0, -1.53,     0.27,       0.06,   0.42,     0.00,    0.00},
    {16, -8, 0, -0.14,     0.02,      -0.10,  -0.55,    -0.01,   -0.02},
    {16, -9, 0,  0.03,    -0.06,      -0.25,  -0.11,     0.00,    0.00},
};
// clang-format on

// Mars perturbed by Jupiter: j, i, k, then dL cos/sin ("), dR cos/sin, dB cos/sin (").
// clang-format off
constexpr Term kMarsJupiter[] = {
    {-2, -1, 0,   0.05,   0.03,   0.08,  -0.14,  0.01, -0.01},
    {-1, -1, 0,   0.39,   0.27,   0.92,  -1.50, -0.03, -0.06},
    {-1, -2, 0,  -0.16,   0.03,   0.13,   0.67, -0.01,  0.06},
    {-1, -3, 0,  -0.02,   0.01,   0.05,   0.09,  0.00,  0.01},
    { 0, -1, 0,   3.56,   1.13,  -5.41,  -7.18, -0.25, -0.24},
    { 0, -2, 0,  -1.44,   0.25,   1.24,   7.96,  0.02,  0.31},
    { 0, -3, 0,  -0.21,   0.11,   0.55,   1.04,  0.01,  0.05},
    { 0, -4, 0,  -0.02,   0.02,   0.11,   0.11,  0.00,  0.01},
    { 1, -1, 0,  16.67, -19.15,  61.00,  53.36, -0.06, -0.07},
    { 1, -2, 0, -21.64,   3.18,  -7.77, -54.64, -0.31,  0.50},
    { 1, -3, 0,  -2.82,   1.45,  -2.53,  -5.73,  0.01,  0.07},
    { 1, -4, 0,  -0.31,   0.28,  -0.34,  -0.51,  0.00,  0.00},
    { 2, -1, 0,   2.15,  -2.29,   7.04,   6.94,  0.33,  0.19},
    { 2, -2, 0, -15.69,   3.31, -15.70, -73.17, -0.17, -0.25},
    { 2, -3, 0,  -1.73,   1.95,  -9.19,  -7.20,  0.02, -0.03},
    { 2, -4, 0,  -0.01,   0.33,  -1.42,   0.08,  0.01, -0.01},
    { 2, -5, 0,   0.03,   0.03,  -0.13,   0.12,  0.00,  0.00},
    { 3, -1, 0,   0.26,  -0.28,   0.73,   0.71,  0.08,  0.04},
    { 3, -2, 0,  -2.06,   0.46,  -1.61,  -6.72, -0.13, -0.25},
    { 3, -3, 0,  -1.28,  -0.27,   2.21,  -6.90, -0.04, -0.02},
    { 3, -4, 0,  -0.22,   0.08,  -0.44,  -1.25,  0.00,  0.01},
    { 3, -5, 0,  -0.02,   0.03,  -0.15,  -0.08,  0.00,  0.00},
    { 4, -1, 0,   0.03,  -0.03,   0.08,   0.08,  0.01,  0.01},
    { 4, -2, 0,  -0.26,   0.06,  -0.17,  -0.70, -0.03, -0.05},
    { 4, -3, 0,  -0.20,  -0.05,   0.22,  -0.79, -0.01, -0.02},
    { 4, -4, 0,  -0.11,  -0.14,   0.93,  -0.60,  0.00,  0.00},
    { 4, -5, 0,  -0.04,  -0.02,   0.09,  -0.23,  0.00,  0.00},
    { 5, -4, 0,  -0.02,  -0.03,   0.13,  -0.09,  0.00,  0.00},
    { 5, -5, 0,   0.00,  -0.03,   0.21,   0.01,  0.00,  0.00},
};
// clang-format on

// Mars perturbed by Saturn: j, i, k, then dL cos/sin ("), dR cos/sin, dB cos/sin (").
// clang-format off
constexpr Term kMarsSaturn[] = {
    {-1, -1, 0, 0.03,  0.13,  0.48, -0.13,  0.02,  0.00},
    { 0, -1, 0, 0.27,  0.84,  0.40, -0.43,  0.01, -0.01},
    { 0, -2, 0, 0.12, -0.04, -0.33, -0.55, -0.01, -0.02},
    { 0, -3, 0, 0.02, -0.01, -0.07, -0.08,  0.00,  0.00},
    { 1, -1, 0, 1.12,  0.76, -2.66,  3.91, -0.01,  0.01},
    { 1, -2, 0, 1.49, -0.95,  3.07,  4.83,  0.04, -0.05},
    { 1, -3, 0, 0.21, -0.18,  0.55,  0.64,  0.00,  0.00},
    { 2, -1, 0, 0.12,  0.10, -0.29,  0.34, -0.01,  0.02},
    { 2, -2, 0, 0.51, -0.36,  1.61,  2.25,  0.03,  0.01},
    { 2, -3, 0, 0.10, -0.10,  0.50,  0.43,  0.00,  0.00},
    { 2, -4, 0, 0.01, -0.02,  0.11,  0.05,  0.00,  0.00},
    { 3, -2, 0, 0.07, -0.05,  0.16,  0.22,  0.01,  0.01},
};
// clang-format on

// clang-format off
constexpr MeanAnomaly kMarsAnomalies[] = {
    {2, 0.1382208, 162.5482542},
    {3, 0.9926208,  99.9970236},
    {4, 0.0538553,  53.1662736},
    {5, 0.0548944,   8.4290611},
    {6, 0.8811167,   3.3935250},
};
// The Earth group holds Mars's own terms and has the widest ranges of all the series here: j up to
// 16 and i down to -9. The Jupiter group has the lowest j, -2. The work tables and their offsets
// must cover these extremes, so Mars is the series to check when either is changed.
constexpr SeriesGroup kMarsGroups[] = {
    // rows                perturber  j         i       k
    {Rows<kMarsVenus>,     2,          0,  7,   -2, -1,  0},
    {Rows<kMarsEarth>,     3,         -1, 16,   -9,  0,  2},
    {Rows<kMarsJupiter>,   5,         -2,  5,   -5, -1,  0},
    {Rows<kMarsSaturn>,    6,         -1,  3,   -4, -1,  0},
};
// clang-format on
constexpr PlanetSeries kMarsSeries{4, kMarsAnomalies, kMarsGroups};

}  // namespace

// Takes the same steps as MercuryT and VenusT, with m[4] as the own anomaly and a larger set of
// slow terms before the longitude is formed.
template <class R>
void MarsT(BodyPositionT<R>& rec, const MomentT<R>& mo) {
    const R t = mo.t;
    SeriesWorkT<R> w;
    const MeanAnomaliesT<R> m = SumSeries<kMarsSeries>(w, t);

    // The 52.49" term turns at 0.0549 revolutions per century, a period of roughly 1800 years.
    // Over a human lifetime it looks like an almost constant shift of the longitude, so losing it
    // would show up as an offset rather than as an oscillation.
    w.dl +=
        52.49 * fast::Sin(Revolutions(0.1868, 0.0549, t)) + 0.61 * fast::Sin(Revolutions(0.9220, 0.3307, t)) +
        0.32 * fast::Sin(Revolutions(0.4731, 2.1485, t)) + 0.28 * fast::Sin(Revolutions(0.9467, 0.1133, t));
    // The only quadratic drift added to a dl sum in these series. At t = 1 it gives 0.14 + 0.87 -
    // 0.11 = 0.90", separate from the 1.1 t*t already present in the mean longitude below.
    w.dl += 0.14 + 0.87 * t - 0.11 * t * t;

    // At t = 0 the mean part is 0.9334591 + 0.0538553 = 0.9873144 turns, or 355.433 degrees,
    // before w.dl is applied.
    const R l = TurnsToDegrees(0.9334591 + m[4] / kTwoPi + ((6615.5 + 1.1 * t) * t + w.dl) / 1296000.0);
    // The published series adds the secular change of the radius vector.
    const R r = 1.5303352 + 0.0000131 * t + w.dr * 1e-6;
    // The polynomial is nested, so -0.1 multiplies t*t: at t = 1 the part without w.db is 596.32 -
    // 2.92 - 0.1 = 593.30", or about 0.165 degrees.
    const R b = (596.32 + (-2.92 - 0.1 * t) * t + w.db) / 3600.0;
    FinishPlanetT(rec, kMars, r, b, l, mo);
}

void CalcMars(BodyPosition& rec, const Moment& mo) {
    MarsT(rec, mo);
}

// Names the Lanes instance explicitly, so the vector form of Mars is generated from the same body
// as CalcMars and the coefficients exist only once.
QZ_LANES_ENTRY(void, CalcMarsLanes, (BodyLanes & rec, const MomentLanes& m), (rec, m), MarsT<Lanes>(rec, m))

}  // namespace qz::astro
