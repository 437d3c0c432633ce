// Series of the outer planets, Jupiter to Pluto (Montenbruck and Pfleger's JUP200, SAT200, URA200,
// NEP200, PLU200), on the planetary framework. Radius perturbations are in units of 1e-5 AU.
#include <cmath>

#include "astro/ephemeris.h"
#include "astro/fastmath.h"
#include "astro/internal.h"

namespace qz::astro {

// ---- Jupiter -------------------------------------------------------------------------------------------

namespace {

// Jupiter perturbed by Saturn: j, i, k, then dL cos/sin ("), dR cos/sin, dB cos/sin (").
// clang-format off
constexpr Term kJupiterSaturn[] = {
    {-1,  -1, 0,   -0.2,     1.4,      2.0,    0.6,     0.1,  -0.2},
    { 0,  -1, 0,    9.4,     8.9,      3.9,   -8.3,    -0.4,  -1.4},
    { 0,  -2, 0,    5.6,    -3.0,     -5.4,   -5.7,    -2.0,   0.0},
    { 0,  -3, 0,   -4.0,    -0.1,      0.0,    5.5,     0.0,   0.0},
    { 0,  -5, 0,    3.3,    -1.6,     -1.6,   -3.1,    -0.5,  -1.2},
    { 1,   0, 0, -113.1, 19998.6, -25208.2, -142.2, -4670.7, 288.9},
    { 1,   0, 1,  -76.1,    66.9,    -84.2,  -95.8,    21.6,  29.4},
    { 1,   0, 2,   -0.5,    -0.3,      0.4,   -0.7,     0.1,  -0.1},
    { 1,  -1, 0,   78.8,   -14.5,     11.5,   64.4,    -0.2,   0.2},
    { 1,  -2, 0,   -2.0,  -132.4,     28.8,    4.3,    -1.7,   0.4},
    { 1,  -2, 1,   -1.1,    -0.7,      0.2,   -0.3,     0.0,   0.0},
    { 1,  -3, 0,   -7.5,    -6.8,     -0.4,   -1.1,     0.6,  -0.9},
    { 1,  -4, 0,    0.7,     0.7,      0.6,   -1.1,     0.0,  -0.2},
    { 1,  -5, 0,   51.5,   -26.0,    -32.5,  -64.4,    -4.9, -12.4},
    { 1,  -5, 1,   -1.2,    -2.2,     -2.7,    1.5,    -0.4,   0.3},
    { 2,   0, 0,   -3.4,   632.0,   -610.6,   -6.5,  -226.8,  12.7},
    { 2,   0, 1,   -4.2,     3.8,     -4.1,   -4.5,     0.2,   0.6},
    { 2,  -1, 0,    5.3,    -0.7,      0.7,    6.1,     0.2,   1.1},
    { 2,  -2, 0,  -76.4,  -185.1,    260.2, -108.0,     1.6,   0.0},
    { 2,  -3, 0,   66.7,    47.8,    -51.4,   69.8,     0.9,   0.3},
    { 2,  -3, 1,    0.6,    -1.0,      1.0,    0.6,     0.0,   0.0},
    { 2,  -4, 0,   17.0,     1.4,     -1.8,    9.6,     0.0,  -0.1},
    { 2,  -5, 0, 1066.2,  -518.3,     -1.3,  -23.9,     1.8,  -0.3},
    { 2,  -5, 1,  -25.4,   -40.3,     -0.9,    0.3,     0.0,   0.0},
    { 2,  -5, 2,   -0.7,     0.5,      0.0,    0.0,     0.0,   0.0},
    { 3,   0, 0,   -0.1,    28.0,    -22.1,   -0.2,   -12.5,   0.7},
    { 3,  -2, 0,   -5.0,   -11.5,     11.7,   -5.4,     2.1,  -1.0},
    { 3,  -3, 0,   16.9,    -6.4,     13.4,   26.9,    -0.5,   0.8},
    { 3,  -4, 0,    7.2,   -13.3,     20.9,   10.5,     0.1,  -0.1},
    { 3,  -5, 0,   68.5,   134.3,   -166.9,   86.5,     7.1,  15.2},
    { 3,  -5, 1,    3.5,    -2.7,      3.4,    4.3,     0.5,  -0.4},
    { 3,  -6, 0,    0.6,     1.0,     -0.9,    0.5,     0.0,   0.0},
    { 3,  -7, 0,   -1.1,     1.7,     -0.4,   -0.2,     0.0,   0.0},
    { 4,   0, 0,    0.0,     1.4,     -1.0,    0.0,    -0.6,   0.0},
    { 4,  -2, 0,   -0.3,    -0.7,      0.4,   -0.2,     0.2,  -0.1},
    { 4,  -3, 0,    1.1,    -0.6,      0.9,    1.2,     0.1,   0.2},
    { 4,  -4, 0,    3.2,     1.7,     -4.1,    5.8,     0.2,   0.1},
    { 4,  -5, 0,    6.7,     8.7,     -9.3,    8.7,    -1.1,   1.6},
    { 4,  -6, 0,    1.5,    -0.3,      0.6,    2.4,     0.0,   0.0},
    { 4,  -7, 0,   -1.9,     2.3,     -3.2,   -2.7,     0.0,  -0.1},
    { 4,  -8, 0,    0.4,    -1.8,      1.9,    0.5,     0.0,   0.0},
    { 4,  -9, 0,   -0.2,    -0.5,      0.3,   -0.1,     0.0,   0.0},
    { 4, -10, 0,   -8.6,    -6.8,     -0.4,    0.1,     0.0,   0.0},
    { 4, -10, 1,   -0.5,     0.6,      0.0,    0.0,     0.0,   0.0},
    { 5,  -5, 0,   -0.1,     1.5,     -2.5,   -0.8,    -0.1,   0.1},
    { 5,  -6, 0,    0.1,     0.8,     -1.6,    0.1,     0.0,   0.0},
    { 5,  -9, 0,   -0.5,    -0.1,      0.1,   -0.8,     0.0,   0.0},
    { 5, -10, 0,    2.5,    -2.2,      2.8,    3.1,     0.1,  -0.2},
};
// clang-format on

// Jupiter perturbed by Uranus: j, i, k, then dL cos/sin ("), dR cos/sin, dB cos/sin (").
// clang-format off
constexpr Term kJupiterUranus[] = {
    {1, -1, 0, 0.4, 0.9,  0.0, 0.0, 0.0, 0.0},
    {1, -2, 0, 0.4, 0.4, -0.4, 0.3, 0.0, 0.0},
};
// clang-format on

// clang-format off
constexpr MeanAnomaly kJupiterAnomalies[] = {
    {5, 0.0565314, 8.4302963},
    {6, 0.8829867, 3.3947688},
    {7, 0.3969537, 1.1902586},
};
// The j, i and k columns repeat the smallest and largest multiples found in the rows named, k
// always starting at 0. Saturn's table runs from j = -1 to 5, i = -10 to 0 and k up to 2, hence
// -1, 5, -10, 0, 2. A row added outside these limits needs them widened in the same edit.
constexpr SeriesGroup kJupiterGroups[] = {
    // rows                  perturber  j        i        k
    {Rows<kJupiterSaturn>,   6,         -1, 5,   -10,  0,  2},
    {Rows<kJupiterUranus>,   7,          1, 1,    -2, -1,  0},
};
// clang-format on
constexpr PlanetSeries kJupiterSeries{5, kJupiterAnomalies, kJupiterGroups};

}  // namespace

// Heliocentric position of Jupiter. SumSeries leaves three sums in w: dl and db in arcseconds, dr
// in 1e-5 AU. The three-body terms that fit no single perturber's table are added by hand, the
// sums are put on top of the mean orbit, and FinishPlanetT turns the result into the record. One
// template serves both double and Lanes, so it has to stay free of branches on R values.
template <class R>
void JupiterT(BodyPositionT<R>& rec, const MomentT<R>& mo) {
    // Julian centuries from J2000.0; the rates below are per century and t is negative for earlier
    // dates.
    const R t = mo.t;
    SeriesWorkT<R> w;
    // This has to run before anything else touches w: the lines below add to its sums with += and
    // read the cosine and sine of M5 from its tables. The anomalies come back in radians, indexed
    // by planet number, so m[5] is Jupiter's and m[7] Uranus's.
    const MeanAnomaliesT<R> m = SumSeries<kJupiterSeries>(w, t);

    // The three-body term of Jupiter, Saturn and Uranus: first on phi itself, then on phi + M5.
    const R phi = 2.0 * m[5] - 6.0 * m[6] + 3.0 * m[7];
    // Here and in the other planets x holds the cosine and y the sine, in the order in which
    // AddAngles takes them. SinCos delivers the sine first, which is why its outputs are passed as
    // y, x.
    R x, y;
    fast::SinCos(phi, y, x);
    // With the rates in the anomaly table phi advances by 2 * 8.4302963 - 6 * 3.3947688 + 3 *
    // 1.1902586 = 0.0627556 turn a century, a period of about 1590 years. The term therefore acts
    // almost like a constant offset over a lifetime, up to about 8.5 arcseconds in longitude.
    w.dl += -0.8 * x + 8.5 * y;
    w.dr += -0.1 * x;
    R u, v;
    // The angle-sum formulas give the cosine u and sine v of phi + M5 from values already at hand,
    // without another SinCos call. The entry at kOwnOffset + 1 is the first multiple of the
    // planet's own anomaly.
    AddAngles(x, y, w.c[kOwnOffset + 1], w.s[kOwnOffset + 1], u, v);
    w.dl += 0.4 * u + 0.5 * v;
    w.dr += -0.7 * u + 0.5 * v;
    w.db += -0.1 * u;

    // Summed in turns so that whole revolutions can be dropped at the end; 1296000 is the number
    // of arcseconds in a turn. At t = 0 the constant and M5 give 0.0388910 + 0.0565314 = 0.0954224
    // turn, or 34.352 degrees of mean longitude, before w.dl is added. The term in t carries the
    // precession of the equinox, so the longitude is referred to the equinox of date.
    const R l = TurnsToDegrees(0.0388910 + m[5] / kTwoPi + ((5025.2 + 0.8 * t) * t + w.dl) / 1296000.0);
    // The factor 1e-5 brings dr to AU. The row {1, 0, 0} has i = 0, so it depends on M5 alone and
    // carries the main part of the elliptic motion although it stands in Saturn's table. At M5 = 0
    // its -25208.2 takes 0.252 AU off the mean distance of 5.208873.
    const R r = 5.208873 + 0.000041 * t + w.dr * 1e-5;
    // Constant, drift and db are all in arcseconds, and the division by 3600 gives degrees: 227.3
    // alone is about 0.063 degree.
    const R b = (227.3 - 0.3 * t + w.db) / 3600.0;
    // The order is distance, latitude, longitude, in AU, degrees and degrees. All three are plain
    // R values, so swapping two of them would still compile.
    FinishPlanetT(rec, kJupiter, r, b, l, mo);
}

// The scalar entry point is the double instance of the template. A change to the series or to the
// template reaches the Lanes entry below as well, which keeps the two in step.
void CalcJupiter(BodyPosition& rec, const Moment& mo) {
    JupiterT(rec, mo);
}

// The macro takes the return type, the name, the parameter list, the argument list and the call to
// make. The parentheses around the two lists keep their commas from splitting them into separate
// macro arguments.
QZ_LANES_ENTRY(void, CalcJupiterLanes, (BodyLanes & rec, const MomentLanes& m), (rec, m),
               JupiterT<Lanes>(rec, m))

// ---- Saturn --------------------------------------------------------------------------------------------

namespace {

// Saturn perturbed by Jupiter: j, i, k, then dL cos/sin ("), dR cos/sin, dB cos/sin (").
// clang-format off
constexpr Term kSaturnJupiter[] = {
    { 0, -1, 0,    12.0,    -1.4,    -13.9,    6.4,     1.2,   -1.8},
    { 0, -2, 0,     0.0,    -0.2,     -0.9,    1.0,     0.0,   -0.1},
    { 1,  0, 0,  -348.3, 22907.7, -52915.5, -752.2, -3266.5, 8314.4},
    { 1,  0, 1,  -225.2,  -146.2,    337.7, -521.3,    79.6,   17.4},
    { 1,  0, 2,     1.3,    -1.4,      3.2,    2.9,     0.1,   -0.4},
    { 1, -1, 0,    -1.0,   -30.7,    108.6, -815.0,    -3.6,   -9.3},
    { 1, -2, 0,    -2.0,    -2.7,     -2.1,  -11.9,    -0.1,   -0.4},
    { 2,  1, 0,     0.1,     0.2,     -1.0,    0.3,     0.0,    0.0},
    { 2,  0, 0,    44.2,   724.0,  -1464.3,  -34.7,  -188.7,  459.1},
    { 2,  0, 1,   -17.0,   -11.3,     18.9,  -28.6,     1.0,   -3.7},
    { 2, -1, 0,    -3.5,  -426.6,   -546.5,  -26.5,    -1.6,   -2.7},
    { 2, -1, 1,     3.5,    -2.2,     -2.6,   -4.3,     0.0,    0.0},
    { 2, -2, 0,    10.5,   -30.9,   -130.5,  -52.3,    -1.9,    0.2},
    { 2, -3, 0,    -0.2,    -0.4,     -1.2,   -0.1,    -0.1,    0.0},
    { 3,  0, 0,     6.5,    30.5,    -61.1,    0.4,   -11.6,   28.1},
    { 3,  0, 1,    -1.2,    -0.7,      1.1,   -1.8,    -0.2,   -0.6},
    { 3, -1, 0,    29.0,   -40.2,     98.2,   45.3,     3.2,   -9.4},
    { 3, -1, 1,     0.6,     0.6,     -1.0,    1.3,     0.0,    0.0},
    { 3, -2, 0,   -27.0,   -21.1,    -68.5,    8.1,   -19.8,    5.4},
    { 3, -2, 1,     0.9,    -0.5,     -0.4,   -2.0,    -0.1,   -0.8},
    { 3, -3, 0,    -5.4,    -4.1,    -19.1,   26.2,    -0.1,   -0.1},
    { 4,  0, 0,     0.6,     1.4,     -3.0,   -0.2,    -0.6,    1.6},
    { 4, -1, 0,     1.5,    -2.5,     12.4,    4.7,     1.0,   -1.1},
    { 4, -2, 0,  -821.9,    -9.6,    -26.0, 1873.6,   -70.5,   -4.4},
    { 4, -2, 1,     4.1,   -21.9,    -50.3,   -9.9,     0.7,   -3.0},
    { 4, -3, 0,    -2.0,    -4.7,    -19.3,    8.2,    -0.1,   -0.3},
    { 4, -4, 0,    -1.5,     1.3,      6.5,    7.3,     0.0,    0.0},
    { 5, -2, 0, -2627.6, -1277.3,    117.4, -344.1,   -13.8,   -4.3},
    { 5, -2, 1,    63.0,   -98.6,     12.7,    6.7,     0.1,   -0.2},
    { 5, -2, 2,     1.7,     1.2,     -0.2,    0.3,     0.0,    0.0},
    { 5, -3, 0,     0.4,    -3.6,    -11.3,   -1.6,     0.0,   -0.3},
    { 5, -4, 0,    -1.4,     0.3,      1.5,    6.3,    -0.1,    0.0},
    { 5, -5, 0,     0.3,     0.6,      3.0,   -1.7,     0.0,    0.0},
    { 6, -2, 0,  -146.7,   -73.7,    166.4, -334.3,   -43.6,  -46.7},
    { 6, -2, 1,     5.2,    -6.8,     15.1,   11.4,     1.7,   -1.0},
    { 6, -3, 0,     1.5,    -2.9,     -2.2,   -1.3,     0.1,   -0.1},
    { 6, -4, 0,    -0.7,    -0.2,     -0.7,    2.8,     0.0,    0.0},
    { 6, -5, 0,     0.0,     0.5,      2.5,   -0.1,     0.0,    0.0},
    { 6, -6, 0,     0.3,    -0.1,     -0.3,   -1.2,     0.0,    0.0},
    { 7, -2, 0,    -9.6,    -3.9,      9.6,  -18.6,    -4.7,   -5.3},
    { 7, -2, 1,     0.4,    -0.5,      1.0,    0.9,     0.3,   -0.1},
    { 7, -3, 0,     3.0,     5.3,      7.5,   -3.5,     0.0,    0.0},
    { 7, -4, 0,     0.2,     0.4,      1.6,   -1.3,     0.0,    0.0},
    { 7, -5, 0,    -0.1,     0.2,      1.0,    0.5,     0.0,    0.0},
    { 7, -6, 0,     0.2,     0.0,      0.2,   -1.0,     0.0,    0.0},
    { 8, -2, 0,    -0.7,    -0.2,      0.6,   -1.2,    -0.4,   -0.4},
    { 8, -3, 0,     0.5,     1.0,     -2.0,    1.5,     0.1,    0.2},
    { 8, -4, 0,     0.4,     1.3,      3.6,   -0.9,     0.0,   -0.1},
    { 9, -4, 0,     4.0,    -8.7,    -19.9,   -9.9,     0.2,   -0.4},
    { 9, -4, 1,     0.5,     0.3,      0.8,   -1.8,     0.0,    0.0},
    {10, -4, 0,    21.3,   -16.8,      3.3,    3.3,     0.2,   -0.2},
    {10, -4, 1,     1.0,     1.7,     -0.4,    0.4,     0.0,    0.0},
    {11, -4, 0,     1.6,    -1.3,      3.0,    3.7,     0.8,   -0.2},
};
// clang-format on

// Saturn perturbed by Uranus: j, i, k, then dL cos/sin ("), dR cos/sin, dB cos/sin (").
// clang-format off
constexpr Term kSaturnUranus[] = {
    {0, -1, 0,   1.0,   0.7,   0.4,  -1.5,  0.1,  0.0},
    {0, -2, 0,   0.0,  -0.4,  -1.1,   0.1, -0.1, -0.1},
    {0, -3, 0,  -0.9,  -1.2,  -2.7,   2.1, -0.5, -0.3},
    {1, -1, 0,   7.8,  -1.5,   2.3,  12.7,  0.0,  0.0},
    {1, -2, 0,  -1.1,  -8.1,   5.2,  -0.3, -0.3, -0.3},
    {1, -3, 0, -16.4, -21.0,  -2.1,   0.0,  0.4,  0.0},
    {2, -1, 0,   0.6,  -0.1,   0.1,   1.2,  0.1,  0.0},
    {2, -2, 0,  -4.9, -11.7,  31.5, -13.3,  0.0, -0.2},
    {2, -3, 0,  19.1,  10.0, -22.1,  42.1,  0.1, -1.1},
    {2, -4, 0,   0.9,  -0.1,   0.1,   1.4,  0.0,  0.0},
    {3, -2, 0,  -0.4,  -0.9,   1.7,  -0.8,  0.0, -0.3},
    {3, -3, 0,   2.3,   0.0,   1.0,   5.7,  0.3,  0.3},
    {3, -4, 0,   0.3,  -0.7,   2.0,   0.7,  0.0,  0.0},
    {3, -5, 0,  -0.1,  -0.4,   1.1,  -0.3,  0.0,  0.0},
};
// clang-format on

// Saturn perturbed by Neptune: j, i, k, then dL cos/sin ("), dR cos/sin, dB cos/sin (").
// clang-format off
constexpr Term kSaturnNeptune[] = {
    {1, -1, 0, -1.3, -1.2, 2.3, -2.5, 0.0, 0.0},
    {1, -2, 0,  1.0, -0.1, 0.1,  1.4, 0.0, 0.0},
    {2, -2, 0,  1.1, -0.1, 0.2,  3.3, 0.0, 0.0},
};
// clang-format on

// clang-format off
constexpr MeanAnomaly kSaturnAnomalies[] = {
    {5, 0.0565314, 8.4302963},
    {6, 0.8829867, 3.3947688},
    {7, 0.3969537, 1.1902586},
    {8, 0.7208473, 0.6068623},
};
// The limits follow the three tables: j = 0 to 11 and i = -6 to 1 for Jupiter, whose row {2, 1, 0}
// is the one with a positive i, then j = 0 to 3 with i = -5 to -1 for Uranus and j = 1 to 2 with i
// = -2 to -1 for Neptune. The k terms occur with Jupiter alone.
constexpr SeriesGroup kSaturnGroups[] = {
    // rows                  perturber  j        i       k
    {Rows<kSaturnJupiter>,   5,          0, 11,  -6,  1,  2},
    {Rows<kSaturnUranus>,    7,          0,  3,  -5, -1,  0},
    {Rows<kSaturnNeptune>,   8,          1,  2,  -2, -1,  0},
};
// clang-format on
constexpr PlanetSeries kSaturnSeries{6, kSaturnAnomalies, kSaturnGroups};

}  // namespace

// Same course as JupiterT, but the three-body terms come at three angles, each one M6 further on.
// They are reached by two successive angle additions, so the blocks below depend on their order.
template <class R>
void SaturnT(BodyPositionT<R>& rec, const MomentT<R>& mo) {
    const R t = mo.t;
    SeriesWorkT<R> w;
    // Fills the sums and the tables of w and returns the anomalies in radians. The hand-made terms
    // below need all three.
    const MeanAnomaliesT<R> m = SumSeries<kSaturnSeries>(w, t);

    // The three-body terms of Jupiter, Saturn and Uranus, on phi, phi + M6 and phi + 2*M6.
    const R phi = -2.0 * m[5] + 5.0 * m[6] - 3.0 * m[7];
    R x, y;
    fast::SinCos(phi, y, x);
    // Cosine and sine of M6, read once from the table that SumSeries filled because both additions
    // below step by this angle.
    const R cm6 = w.c[kOwnOffset + 1], sm6 = w.s[kOwnOffset + 1];
    // Terms on phi itself. They use x and y before the additions, which write to new variables and
    // leave this pair intact.
    w.dl += -0.8 * x - 0.1 * y;
    w.dr += -0.2 * x + 1.8 * y;
    w.db += 0.3 * x + 0.5 * y;
    R x1, y1;
    // Advances the angle from phi to phi + M6. By the rates in the anomaly table that sum moves by
    // -3.4575244 + 3.3947688 = -0.0627556 turn a century, the same slow angle as Jupiter's phi
    // with the sign reversed.
    AddAngles(x, y, cm6, sm6, x1, y1);
    // The largest of the hand-made terms, with amplitudes that change with time: the sine
    // coefficient is 27.8 arcseconds at t = 0 and 27.4 at t = 1. The t here is the same century
    // count as in the mean longitude.
    w.dl += (2.4 - 0.7 * t) * x1 + (27.8 - 0.4 * t) * y1;
    w.dr += 2.1 * x1 - 0.2 * y1;
    R x2, y2;
    // The second step starts from x1, y1 rather than from x, y, which is what makes the angle phi
    // + 2*M6. It has to follow the first addition.
    AddAngles(x1, y1, cm6, sm6, x2, y2);
    w.dl += 0.1 * x2 + 1.6 * y2;
    w.dr += -3.6 * x2 + 0.3 * y2;
    w.db += -0.2 * x2 + 0.6 * y2;

    // Built in turns like Jupiter's. At t = 0 the constant and M6 add up to 0.2561136 + 0.8829867
    // = 1.1391003 turns; the whole turn drops out and 0.1391003 turn, or 50.076 degrees, is left
    // as mean longitude.
    const R l = TurnsToDegrees(0.2561136 + m[6] / kTwoPi + ((5018.6 + 1.9 * t) * t + w.dl) / 1296000.0);
    // At M6 = 0 the leading row, -52915.5 in units of 1e-5 AU, takes 0.529 AU off the mean
    // distance, giving about 9.03 AU before the smaller terms.
    const R r = 9.557584 - 0.000186 * t + w.dr * 1e-5;
    // The drift is large beside the constant: 175.1 arcseconds at t = 0 become 164.9 at t = 1,
    // that is 0.0486 and 0.0458 degree.
    const R b = (175.1 - 10.2 * t + w.db) / 3600.0;
    FinishPlanetT(rec, kSaturn, r, b, l, mo);
}

void CalcSaturn(BodyPosition& rec, const Moment& mo) {
    SaturnT(rec, mo);
}

QZ_LANES_ENTRY(void, CalcSaturnLanes, (BodyLanes & rec, const MomentLanes& m), (rec, m),
               SaturnT<Lanes>(rec, m))

// ---- Uranus --------------------------------------------------------------------------------------------

namespace {

// Uranus perturbed by Jupiter: j, i, k, then dL cos/sin ("), dR cos/sin, dB cos/sin (").
// clang-format off
constexpr Term kUranusJupiter[] = {
    {-1, -1, 0,   0.0,  0.0,   -0.1,    1.7, -0.1, 0.0},
    { 0, -1, 0,   0.5, -1.2,   18.9,    9.1, -0.9, 0.1},
    { 1, -1, 0, -21.2, 48.7, -455.5, -198.8,  0.0, 0.0},
    { 1, -2, 0,  -0.5,  1.2,  -10.9,   -4.8,  0.0, 0.0},
    { 2, -1, 0,  -1.3,  3.2,  -23.2,  -11.1,  0.3, 0.1},
    { 2, -2, 0,  -0.2,  0.2,    1.1,    1.5,  0.0, 0.0},
    { 3, -1, 0,   0.0,  0.2,   -1.8,    0.4,  0.0, 0.0},
};
// clang-format on

// Uranus perturbed by Saturn: j, i, k, then dL cos/sin ("), dR cos/sin, dB cos/sin (").
// clang-format off
constexpr Term kUranusSaturn[] = {
    {0, -1, 0,   1.4,   -0.5,   -6.4,    9.0, -0.4, -0.8},
    {1, -1, 0, -18.6,  -12.6,   36.7, -336.8,  1.0,  0.3},
    {1, -2, 0,  -0.7,   -0.3,    0.5,   -7.5,  0.1,  0.0},
    {2, -1, 0,  20.0, -141.6, -587.1, -107.0,  3.1, -0.8},
    {2, -1, 1,   1.0,    1.4,    5.8,   -4.0,  0.0,  0.0},
    {2, -2, 0,   1.6,   -3.8,  -35.6,  -16.0,  0.0,  0.0},
    {3, -1, 0,  75.3, -100.9,  128.9,   77.5, -0.8,  0.1},
    {3, -1, 1,   0.2,    1.8,   -1.9,    0.3,  0.0,  0.0},
    {3, -2, 0,   2.3,   -1.3,   -9.5,  -17.9,  0.0,  0.1},
    {3, -3, 0,  -0.7,   -0.5,   -4.9,    6.8,  0.0,  0.0},
    {4, -1, 0,   3.4,   -5.0,   21.6,   14.3, -0.8, -0.5},
    {4, -2, 0,   1.9,    0.1,    1.2,  -12.1,  0.0,  0.0},
    {4, -3, 0,  -0.1,   -0.4,   -3.9,    1.2,  0.0,  0.0},
    {4, -4, 0,  -0.2,    0.1,    1.6,    1.8,  0.0,  0.0},
    {5, -1, 0,   0.2,   -0.3,    1.0,    0.6, -0.1,  0.0},
    {5, -2, 0,  -2.2,   -2.2,   -7.7,    8.5,  0.0,  0.0},
    {5, -3, 0,   0.1,   -0.2,   -1.4,   -0.4,  0.0,  0.0},
    {5, -4, 0,  -0.1,    0.0,    0.1,    1.2,  0.0,  0.0},
    {6, -2, 0,  -0.2,   -0.6,    1.4,   -0.7,  0.0,  0.0},
};
// clang-format on

// Uranus perturbed by Neptune: j, i, k, then dL cos/sin ("), dR cos/sin, dB cos/sin (").
// clang-format off
constexpr Term kUranusNeptune[] = {
    { 1,  0, 0, -78.1, 19518.1, -90718.2, -334.7, 2759.5, -311.9},
    { 1,  0, 1, -81.6,   107.7,   -497.4, -379.5,   -2.8,  -43.7},
    { 1,  0, 2,  -6.6,    -3.1,     14.4,  -30.6,   -0.4,   -0.5},
    { 1,  0, 3,   0.0,    -0.5,      2.4,    0.0,    0.0,    0.0},
    { 2,  0, 0,  -2.4,   586.1,  -2145.2,  -15.3,  130.6,  -14.3},
    { 2,  0, 1,  -4.5,     6.6,    -24.2,  -17.8,    0.7,   -1.6},
    { 2,  0, 2,  -0.4,     0.0,      0.1,   -1.4,    0.0,    0.0},
    { 3,  0, 0,   0.0,    24.5,    -76.2,   -0.6,    7.0,   -0.7},
    { 3,  0, 1,  -0.2,     0.4,     -1.4,   -0.8,    0.1,   -0.1},
    { 4,  0, 0,   0.0,     1.1,     -3.0,    0.1,    0.4,    0.0},
    {-1, -1, 0,  -0.2,     0.2,      0.7,    0.7,   -0.1,    0.0},
    { 0, -1, 0,  -2.8,     2.5,      8.7,   10.5,   -0.4,   -0.1},
    { 1, -1, 0, -28.4,    20.3,    -51.4,  -72.0,    0.0,    0.0},
    { 1, -2, 0,  -0.6,    -0.1,      4.2,  -14.6,    0.2,    0.4},
    { 1, -3, 0,   0.2,     0.5,      3.4,   -1.6,   -0.1,    0.1},
    { 2, -1, 0,  -1.8,     1.3,     -5.5,   -7.7,    0.0,    0.3},
    { 2, -2, 0,  29.4,    10.2,    -29.0,   83.2,    0.0,    0.0},
    { 2, -3, 0,   8.8,    17.8,    -41.9,   21.5,   -0.1,   -0.3},
    { 2, -4, 0,   0.0,     0.1,     -2.1,   -0.9,    0.1,    0.0},
    { 3, -2, 0,   1.5,     0.5,     -1.7,    5.1,    0.1,   -0.2},
    { 3, -3, 0,   4.4,    14.6,    -84.3,   25.2,    0.1,   -0.1},
    { 3, -4, 0,   2.4,    -4.5,     12.0,    6.2,    0.0,    0.0},
    { 3, -5, 0,   2.9,    -0.9,      2.1,    6.2,    0.0,    0.0},
    { 4, -3, 0,   0.3,     1.0,     -4.0,    1.1,    0.1,   -0.1},
    { 4, -4, 0,   2.1,    -2.7,     17.9,   14.0,    0.0,    0.0},
    { 4, -5, 0,   3.0,    -0.4,      2.3,   17.6,   -0.1,   -0.1},
    { 4, -6, 0,  -0.6,    -0.5,      1.1,   -1.6,    0.0,    0.0},
    { 5, -4, 0,   0.2,    -0.2,      1.0,    0.8,    0.0,    0.0},
    { 5, -5, 0,  -0.9,    -0.1,      0.6,   -7.1,    0.0,    0.0},
    { 5, -6, 0,  -0.5,    -0.6,      3.8,   -3.6,    0.0,    0.0},
    { 5, -7, 0,   0.0,    -0.5,      3.0,    0.1,    0.0,    0.0},
    { 6, -6, 0,   0.2,     0.3,     -2.7,    1.6,    0.0,    0.0},
    { 6, -7, 0,  -0.1,     0.2,     -2.0,   -0.4,    0.0,    0.0},
    { 7, -7, 0,   0.1,    -0.2,      1.3,    0.5,    0.0,    0.0},
    { 7, -8, 0,   0.1,     0.0,      0.4,    0.9,    0.0,    0.0},
};
// clang-format on

// Uranus perturbed by JupiterSaturn: j, i, k, then dL cos/sin ("), dR cos/sin, dB cos/sin (").
// clang-format off
constexpr Term kUranusJupiterSaturn[] = {
    {-2, -4, 0, -0.7,  0.4,  -1.5,  -2.5, 0.0, 0.0},
    {-1, -4, 0, -0.1, -0.1,  -2.2,   1.0, 0.0, 0.0},
    { 1, -5, 0,  0.1, -0.4,   1.4,   0.2, 0.0, 0.0},
    { 1, -6, 0,  0.4,  0.5,  -0.8,  -0.8, 0.0, 0.0},
    { 2, -6, 0,  5.7,  6.3,  28.5, -25.5, 0.0, 0.0},
    { 2, -6, 1,  0.1, -0.2,  -1.1,  -0.6, 0.0, 0.0},
    { 3, -6, 0, -1.4, 29.2, -11.4,   1.1, 0.0, 0.0},
    { 3, -6, 1,  0.8, -0.4,   0.2,   0.3, 0.0, 0.0},
    { 4, -6, 0,  0.0,  1.3,  -6.0,  -0.1, 0.0, 0.0},
};
// clang-format on

// Jupiter and Saturn together: entry i holds 2*M5 + i*M6 for i = -4, -5, -6.
template <class R>
void UranusJupiterSaturnTable(SeriesWorkT<R>& w, const MeanAnomaliesT<R>& m) {
    // The pointers are moved to the entry for multiple 0, so that the negative i of the rows can
    // be used directly as an index. This works as long as kPertOffset is at least 6, the deepest
    // index written here.
    R* c = w.cp + kPertOffset;
    R* s = w.sp + kPertOffset;
    R sm6, cm6;
    fast::SinCos(m[6], sm6, cm6);
    // Entry -1 holds the angle -M6: the cosine is unchanged and the sine changes sign. It is the
    // step of the recurrence below and has no 2*M5 in it, unlike entries -4 to -6, so a row with i
    // = -1 would not fit the scheme of this group.
    c[-1] = cm6;
    s[-1] = -sm6;
    // The start of the recurrence is computed directly, at the multiple of M6 nearest zero that
    // the group uses. The outputs are again sine first, then cosine.
    fast::SinCos(2.0 * m[5] - 4.0 * m[6], s[-4], c[-4]);
    // Runs downwards because each entry is formed from the one above it by adding -M6: -5 from -4,
    // then -6 from -5. Entries -2 and -3 are not written, so a new row using them, or one below
    // -6, needs both this code and the range in kUranusGroups changed.
    for (int i = -5; i >= -6; --i) AddAngles(c[i + 1], s[i + 1], c[-1], s[-1], c[i], s[i]);
}
// A function pointer cannot refer to a template as such, so the rule carries one instance for
// double and one for Lanes, and the same constexpr group table can serve both. It sits at
// namespace scope because a constant expression may take the address of an object only if it has
// static storage.
constexpr PerturberTableRule kUranusJupiterSaturnRule{&UranusJupiterSaturnTable<double>,
                                                      &UranusJupiterSaturnTable<Lanes>};

// clang-format off
constexpr MeanAnomaly kUranusAnomalies[] = {
    {5, 0.0564472, 8.4302889},
    {6, 0.8829611, 3.3947583},
    {7, 0.3967117, 1.1902849},
    {8, 0.7216833, 0.6068528},
};
// The last group names Saturn as perturber but supplies its own rule, so its i stands for the
// angle 2*M5 + i*M6. The row {3, -6, 0} thus means 3*M7 + 2*M5 - 6*M6, which moves by only about
// 0.063 turn a century. The limits -6 and -4 match the entries the rule fills.
constexpr SeriesGroup kUranusGroups[] = {
    // rows                        perturber  j        i       k
    {Rows<kUranusJupiter>,         5,         -1, 3,   -2, -1,  0},
    {Rows<kUranusSaturn>,          6,          0, 6,   -4, -1,  1},
    {Rows<kUranusNeptune>,         8,         -1, 7,   -8,  0,  3},
    {Rows<kUranusJupiterSaturn>,   6,         -2, 4,   -6, -4,  1, &kUranusJupiterSaturnRule},
};
// clang-format on
constexpr PlanetSeries kUranusSeries{7, kUranusAnomalies, kUranusGroups};

}  // namespace

// Heliocentric position of Uranus. No terms are added by hand here: the joint effect of Jupiter
// and Saturn is already in the sums through the fourth group, so w goes straight from SumSeries
// into the mean orbit.
template <class R>
void UranusT(BodyPositionT<R>& rec, const MomentT<R>& mo) {
    const R t = mo.t;
    SeriesWorkT<R> w;
    // For this planet the call also covers the group with its own table rule; the anomalies are
    // used afterwards only for M7 in the longitude.
    const MeanAnomaliesT<R> m = SumSeries<kUranusSeries>(w, t);

    // At t = 0 the constant and M7 give 0.4734843 + 0.3967117 = 0.8701960 turn, or 313.271
    // degrees. The rate itself changes with t, so the secular part at t = 1 is 5082.3 + 34.2 =
    // 5116.5 arcseconds.
    const R l = TurnsToDegrees(0.4734843 + m[7] / kTwoPi + ((5082.3 + 34.2 * t) * t + w.dl) / 1296000.0);
    // The published secular terms of the radius vector and the latitude.
    const R r = 19.211991 + (-0.000333 - 0.000005 * t) * t + w.dr * 1e-5;
    // The nested form evaluates a quadratic in t. The constant of -130.61 arcseconds is about
    // -0.036 degree, so the mean offset lies south of the ecliptic.
    const R b = (-130.61 + (-0.54 + 0.04 * t) * t + w.db) / 3600.0;
    FinishPlanetT(rec, kUranus, r, b, l, mo);
}

void CalcUranus(BodyPosition& rec, const Moment& mo) {
    UranusT(rec, mo);
}

QZ_LANES_ENTRY(void, CalcUranusLanes, (BodyLanes & rec, const MomentLanes& m), (rec, m),
               UranusT<Lanes>(rec, m))

// ---- Neptune -------------------------------------------------------------------------------------------

namespace {

// Neptune perturbed by Jupiter: j, i, k, then dL cos/sin ("), dR cos/sin, dB cos/sin (").
// clang-format off
constexpr Term kNeptuneJupiter[] = {
    {0, -1, 0,   0.1,   0.1,  -3.0,    1.8, -0.3, -0.3},
    {1,  0, 0,   0.0,   0.0, -15.9,    9.0,  0.0,  0.0},
    {1, -1, 0, -17.6, -29.3, 416.1, -250.0,  0.0,  0.0},
    {1, -2, 0,  -0.4,  -0.7,  10.4,   -6.2,  0.0,  0.0},
    {2, -1, 0,  -0.2,  -0.4,   2.4,   -1.4,  0.4, -0.3},
};
// clang-format on

// Neptune perturbed by Saturn: j, i, k, then dL cos/sin ("), dR cos/sin, dB cos/sin (").
// clang-format off
constexpr Term kNeptuneSaturn[] = {
    {0, -1, 0, -0.1,   0.0,   0.2,  -1.8, -0.1, -0.5},
    {1,  0, 0,  0.0,   0.0,  -8.3, -10.4,  0.0,  0.0},
    {1, -1, 0, 13.6, -12.7, 187.5, 201.1,  0.0,  0.0},
    {1, -2, 0,  0.4,  -0.4,   4.5,   4.5,  0.0,  0.0},
    {2, -1, 0,  0.4,  -0.1,   1.7,  -3.2,  0.2,  0.2},
    {2, -2, 0, -0.1,   0.0,  -0.2,   2.7,  0.0,  0.0},
};
// clang-format on

// Neptune perturbed by Uranus: j, i, k, then dL cos/sin ("), dR cos/sin, dB cos/sin (").
// clang-format off
constexpr Term kNeptuneUranus[] = {
    {1,  0, 0, 32.3, 3549.5, -25880.2, 235.8, -6360.5, 374.0},
    {1,  0, 1, 31.2,   34.4,   -251.4, 227.4,    34.9,  29.3},
    {1,  0, 2, -1.4,    3.9,    -28.6, -10.1,     0.0,  -0.9},
    {2,  0, 0,  6.1,   68.0,   -111.4,   2.0,   -54.7,   3.7},
    {2,  0, 1,  0.8,   -0.2,     -2.1,   2.0,    -0.2,   0.8},
    {3,  0, 0,  0.1,    1.0,     -0.7,   0.0,    -0.8,   0.1},
    {0, -1, 0, -0.1,   -0.3,     -3.6,   0.0,     0.0,   0.0},
    {1,  0, 0,  0.0,    0.0,      5.5,  -6.9,     0.1,   0.0},
    {1, -1, 0, -2.2,   -1.6,   -116.3, 163.6,     0.0,  -0.1},
    {1, -2, 0,  0.2,    0.1,     -1.2,   0.4,     0.0,  -0.1},
    {2, -1, 0,  4.2,   -1.1,     -4.4, -34.6,    -0.2,   0.1},
    {2, -2, 0,  8.6,   -2.9,    -33.4, -97.0,     0.2,   0.1},
    {3, -1, 0,  0.1,   -0.2,      2.1,  -1.2,     0.0,   0.1},
    {3, -2, 0, -4.6,    9.3,     38.2,  19.8,     0.1,   0.1},
    {3, -3, 0, -0.5,    1.7,     23.5,   7.0,     0.0,   0.0},
    {4, -2, 0,  0.2,    0.8,      3.3,  -1.5,    -0.2,  -0.1},
    {4, -3, 0,  0.9,    1.7,     17.9,  -9.1,    -0.1,   0.0},
    {4, -4, 0, -0.4,   -0.4,     -6.2,   4.8,     0.0,   0.0},
    {5, -3, 0, -1.6,   -0.5,     -2.2,   7.0,     0.0,   0.0},
    {5, -4, 0, -0.4,   -0.1,     -0.7,   5.5,     0.0,   0.0},
    {5, -5, 0,  0.2,    0.0,      0.0,  -3.5,     0.0,   0.0},
    {6, -4, 0, -0.3,    0.2,      2.1,   2.7,     0.0,   0.0},
    {6, -5, 0,  0.1,   -0.1,     -1.4,  -1.4,     0.0,   0.0},
    {6, -6, 0, -0.1,    0.1,      1.4,   0.7,     0.0,   0.0},
};
// clang-format on

// clang-format off
constexpr MeanAnomaly kNeptuneAnomalies[] = {
    {5, 0.0563867, 8.4298907},
    {6, 0.8825086, 3.3957748},
    {7, 0.3965358, 1.1902851},
    {8, 0.7214906, 0.6068526},
};
// The ranges may include combinations no row uses. The argument {1, 0, 0} appears in Jupiter's and
// Saturn's tables and twice in Uranus's; these are separate contributions to be added, not repeats
// to be merged away. Their dR cosines come to -15.9 - 8.3 - 25880.2 + 5.5 = -25898.9, or about
// -0.259 AU.
constexpr SeriesGroup kNeptuneGroups[] = {
    // rows                   perturber  j       i       k
    {Rows<kNeptuneJupiter>,   5,         0, 2,   -2,  0,  0},
    {Rows<kNeptuneSaturn>,    6,         0, 2,   -2,  0,  0},
    {Rows<kNeptuneUranus>,    7,         0, 6,   -6,  0,  2},
};
// clang-format on
constexpr PlanetSeries kNeptuneSeries{8, kNeptuneAnomalies, kNeptuneGroups};

}  // namespace

// Heliocentric position of Neptune, with the perturbations wholly in the three tables. The secular
// parts of all three coordinates are quadratics in t, to which the sums in w are added in their
// own units before conversion.
template <class R>
void NeptuneT(BodyPositionT<R>& rec, const MomentT<R>& mo) {
    const R t = mo.t;
    SeriesWorkT<R> w;
    const MeanAnomaliesT<R> m = SumSeries<kNeptuneSeries>(w, t);

    // At t = 0 the constant and M8 give 0.1254046 + 0.7214906 = 0.8468952 turn, or 304.882 degrees
    // of mean longitude. The coefficient -21.3 slows the secular advance: 4982.8 - 21.3 = 4961.5
    // arcseconds at t = 1.
    const R l = TurnsToDegrees(0.1254046 + m[8] / kTwoPi + ((4982.8 - 21.3 * t) * t + w.dl) / 1296000.0);
    // The polynomial is in AU, while dr is in 1e-5 AU and has to be scaled before the two can be
    // added.
    const R r = 30.072984 + (0.001234 + 0.000003 * t) * t + w.dr * 1e-5;
    // The polynomial and db share the division by 3600, so new latitude terms belong inside the
    // bracket in arcseconds.
    const R b = (54.77 + (0.26 + 0.06 * t) * t + w.db) / 3600.0;
    FinishPlanetT(rec, kNeptune, r, b, l, mo);
}

void CalcNeptune(BodyPosition& rec, const Moment& mo) {
    NeptuneT(rec, mo);
}

QZ_LANES_ENTRY(void, CalcNeptuneLanes, (BodyLanes & rec, const MomentLanes& m), (rec, m),
               NeptuneT<Lanes>(rec, m))

// ---- Pluto ---------------------------------------------------------------------------------------------

namespace {

// Pluto perturbed by Jupiter: j, i, k, then dL cos/sin ("), dR cos/sin, dB cos/sin (").
// clang-format off
constexpr Term kPlutoJupiter[] = {
    {1,  0, 0,    0.06, 100924.08, -960396.0, 15965.1, 51987.68, -24288.76},
    {2,  0, 0, 3274.74,  17835.12, -118252.2,  3632.4, 12687.49,  -6049.72},
    {3,  0, 0, 1543.52,   4631.99,  -21446.6,  1167.0,  3504.00,  -1853.10},
    {4,  0, 0,  688.99,   1227.08,   -4823.4,   213.5,  1048.19,   -648.26},
    {5,  0, 0,  242.27,    415.93,   -1075.4,   140.6,   302.33,   -209.76},
    {6,  0, 0,  138.41,    110.91,    -308.8,   -55.3,   109.52,    -93.82},
    {3, -1, 0,   -0.99,      5.06,     -25.6,    19.8,     1.26,     -1.96},
    {2, -1, 0,    7.15,      5.61,     -96.7,    57.2,     1.64,     -2.16},
    {1, -1, 0,   10.79,     23.13,    -390.4,   236.4,    -0.33,      0.86},
    {0,  1, 0,   -0.23,      4.43,     102.8,    63.2,     3.15,      0.34},
    {1,  1, 0,   -1.10,     -0.92,      11.8,    -2.3,     0.43,      0.14},
    {2,  1, 0,    0.62,      0.84,       2.3,     0.7,     0.05,     -0.04},
    {3,  1, 0,   -0.38,     -0.45,       1.2,    -0.8,     0.04,      0.05},
    {4,  1, 0,    0.17,      0.25,       0.0,     0.2,    -0.01,     -0.01},
    {3, -2, 0,    0.06,      0.07,      -0.6,     0.3,     0.03,     -0.03},
    {2, -2, 0,    0.13,      0.20,      -2.2,     1.5,     0.03,     -0.07},
    {1, -2, 0,    0.32,      0.49,      -9.4,     5.7,    -0.01,      0.03},
    {0, -2, 0,   -0.04,     -0.07,       2.6,    -1.5,     0.07,     -0.02},
};
// clang-format on

// Pluto perturbed by Saturn: j, i, k, then dL cos/sin ("), dR cos/sin, dB cos/sin (").
// clang-format off
constexpr Term kPlutoSaturn[] = {
    {1, -1, 0, -29.47,  75.97, -106.4, -204.9, -40.71, -17.55},
    {0,  1, 0, -13.88,  18.20,   42.6,  -46.1,   1.13,   0.43},
    {1,  1, 0,   5.81, -23.48,   15.0,   -6.8,  -7.48,   3.07},
    {2,  1, 0, -10.27,  14.16,   -7.9,    0.4,   2.43,  -0.09},
    {3,  1, 0,   6.86, -10.66,    7.3,   -0.3,  -2.25,   0.69},
    {2, -2, 0,   4.32,   2.00,    0.0,   -2.2,  -0.24,   0.12},
    {1, -2, 0,  -5.04,  -0.83,   -9.2,   -3.1,   0.79,  -0.24},
    {0, -2, 0,   4.25,   2.48,   -5.9,   -3.3,   0.58,   0.02},
};
// clang-format on

// clang-format off
constexpr MeanAnomaly kPlutoAnomalies[] = {
    {5, 0.0565314, 8.4302963},
    {6, 0.8829867, 3.3947688},
    {9, 0.0385795, 0.4026667},
};
// Both groups reach i = 1 as well as -2, since each table has rows with the sum of the two
// anomalies. No row carries a power of t, so the k limit is 0.
constexpr SeriesGroup kPlutoGroups[] = {
    // rows                 perturber  j       i      k
    {Rows<kPlutoJupiter>,   5,         0, 6,   -2, 1,  0},
    {Rows<kPlutoSaturn>,    6,         0, 3,   -2, 1,  0},
};
// clang-format on
constexpr PlanetSeries kPlutoSeries{9, kPlutoAnomalies, kPlutoGroups};

}  // namespace

template <class R>
[[gnu::always_inline]] inline void PrecessFrom1950T(R& l, R& b, R t) {
    constexpr double deg = 57.2957795;  // this routine's own value
    // Centuries since 1950.0: t counts from J2000.0, so t = 0 gives 0.5 and t = -0.5 gives 0,
    // where p and the tilt both vanish.
    const R tau = t + 0.5;
    // Working copies in radians. They are taken before b and l are overwritten, so the later
    // assignments cannot disturb the calculation.
    const R lam = l / deg, bet = b / deg;
    constexpr double bigPi = 3.044;
    const R smallPi = 0.000228 * tau;
    // Precession in longitude, in radians. At t = 0 it is about 0.01219, or 0.70 degree for the
    // half century since 1950.0.
    const R p = (0.0243764 + 0.00000539 * tau) * tau;
    R c1, c2, c3, s1, s2, s3;
    fast::SinCos(smallPi, s1, c1);
    fast::SinCos(bet, s2, c2);
    fast::SinCos(bigPi - lam, s3, c3);
    // Unit vector with longitude measured backwards, as bigPi - lam, from the common line of the
    // two ecliptics. The tilt about that line leaves px unchanged and mixes the other two
    // components. With no tilt the vector would be c2 * c3, c2 * s3, s2, and the result would be
    // the old latitude with p added to the longitude.
    const R px = c2 * c3;
    const R py = c1 * c2 * s3 - s1 * s2;
    const R pz = s1 * c2 * s3 + c1 * s2;
    // Arcsine of pz written as an arctangent. The product (1 - pz)(1 + pz) loses less precision
    // than 1 - pz * pz when pz is near 1 in size. The form needs pz strictly between -1 and 1,
    // that is a direction away from the poles of the ecliptic.
    b = deg * fast::Atan(pz / Sqrt((1.0 - pz) * (1.0 + pz)));
    // For x < 0 the half-turn is added before the reduction, so the longitude stays continuous.
    const R turns = (bigPi + p - fast::Atan(py / px)) / kTwoPi;
    // The arctangent of py / px covers only half a turn, so the other half is chosen by the sign
    // of px. For l = 0, b = 0 at t = 0, px is negative and turns comes to about 0.50194; adding
    // 0.5 gives 1.00194, which reduces to 0.70 degree, just the precession. Sel is given both
    // values and picks one, so the same line works lane by lane.
    l = TurnsToDegrees(Sel(px > 0.0, turns, turns + 0.5));
}

// Plain double form with external linkage for callers outside the template. Both l and b are input
// and output, in degrees, and t is in centuries from J2000.0, not from 1950.0.
void PrecessFrom1950(double& l, double& b, double t) {
    PrecessFrom1950T(l, b, t);
}

// Heliocentric position of Pluto. Unlike the other planets here, its series gives coordinates for
// the fixed equinox of 1950.0, so the longitude has no secular term in t and a precession step
// stands between the series and FinishPlanetT.
template <class R>
void PlutoT(BodyPositionT<R>& rec, const MomentT<R>& mo) {
    const R t = mo.t;
    SeriesWorkT<R> w;
    // As for the other planets, the sums and the table of the own anomaly must be filled before
    // the joint terms below are added. Pluto's own anomaly is m[9].
    const MeanAnomaliesT<R> m = SumSeries<kPlutoSeries>(w, t);

    // Jupiter and Saturn together, on M5 - M6 and M5 - M6 + M9.
    const R phi = m[5] - m[6];
    R x, y;
    fast::SinCos(phi, y, x);
    // Terms on the difference M5 - M6, which by the anomaly table advances 5.0355 turns a century,
    // a period of nearly 20 years. Neither perturber's table can hold them, since a row combines
    // Pluto's anomaly with that of one perturber.
    w.dl += -9.11 * x + 0.12 * y;
    w.dr += -3.4 * x - 3.3 * y;
    w.db += 0.81 * x + 0.78 * y;
    R x1, y1;
    // Adds M9 to the angle through the tabulated cosine and sine; x and y stay as they were and
    // the new pair holds M5 - M6 + M9.
    AddAngles(x, y, w.c[kOwnOffset + 1], w.s[kOwnOffset + 1], x1, y1);
    w.dl += 5.92 * x1 + 0.25 * y1;
    w.dr += 2.3 * x1 - 3.8 * y1;
    w.db += -0.67 * x1 - 0.51 * y1;

    // Coordinates referred to the equinox of 1950.0.
    R l = TurnsToDegrees(0.6232469 + m[9] / kTwoPi + w.dl / 1296000.0);
    // The orbit is so eccentric that many multiples of M9 matter. At M9 = 0 the dR cosines of the
    // six rows with i = 0 add up to -1106302.4, or -11.063 AU, which brings the mean 40.725 down
    // to about 29.66 AU.
    const R r = 40.7247248 + w.dr * 1e-5;
    // The constant is already in degrees, unlike the latitude constants of the other planets, so
    // only db is divided by 3600. Neither b nor l is const, because the next step rewrites them in
    // place.
    R b = -3.909434 + w.db / 3600.0;
    // Has to come after all series terms, which belong to the 1950.0 frame, and before
    // FinishPlanetT, so that Pluto arrives there in the equinox of date like the others. The
    // distance r is unaffected by the rotation.
    PrecessFrom1950T(l, b, t);
    FinishPlanetT(rec, kPluto, r, b, l, mo);
}

void CalcPluto(BodyPosition& rec, const Moment& mo) {
    PlutoT(rec, mo);
}

QZ_LANES_ENTRY(void, CalcPlutoLanes, (BodyLanes & rec, const MomentLanes& m), (rec, m), PlutoT<Lanes>(rec, m))

}  // namespace qz::astro
