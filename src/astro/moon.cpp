// The Moon: Montenbruck and Pfleger's abridged form of Brown's lunar theory (long-period corrections,
// 104 solar perturbation terms, the latitude series and the planetary terms).
#include <cmath>
#include <iterator>

#include "astro/ephemeris.h"
#include "astro/fastmath.h"
#include "astro/internal.h"

namespace qz::astro {

namespace {

struct SolarTerm {
    double cl, cs, cg, cp;   // DLAM, DS, GAM1C, SINPI coefficients (")
    signed char p, q, r, s;  // multiples of l, l', F, D
};
struct LatitudeTerm {
    double cn;  // N coefficient (")
    signed char p, q, r, s;
};

// Group 1: cL, cS, cG, cP (") then the multiples p, q, r, s of l, l', F, D.
// clang-format off
constexpr SolarTerm kSolarGroup1[] = {
    {   13.902,    14.06, -0.001,   0.2607, 0,  0,  0,  4},
    {    0.403,    -4.01,  0.394,   0.0023, 0,  0,  0,  3},
    { 2369.912,  2373.36,  0.601,  28.2333, 0,  0,  0,  2},
    { -125.154,  -112.79, -0.725,  -0.9781, 0,  0,  0,  1},
    {    1.979,     6.98, -0.445,   0.0433, 1,  0,  0,  4},
    {  191.953,   192.72,  0.029,   3.0861, 1,  0,  0,  2},
    {   -8.466,   -13.51,  0.455,  -0.1093, 1,  0,  0,  1},
    {22639.500, 22609.07,  0.079, 186.5398, 1,  0,  0,  0},
    {   18.609,     3.59, -0.094,   0.0118, 1,  0,  0, -1},
    {-4586.465, -4578.13, -0.077,  34.3117, 1,  0,  0, -2},
    {    3.215,     5.44,  0.192,  -0.0386, 1,  0,  0, -3},
    {  -38.428,   -38.64,  0.001,   0.6008, 1,  0,  0, -4},
    {   -0.393,    -1.43, -0.092,   0.0086, 1,  0,  0, -6},
    {   -0.289,    -1.59,  0.123,  -0.0053, 0,  1,  0,  4},
    {  -24.420,   -25.10,  0.040,  -0.3000, 0,  1,  0,  2},
    {   18.023,    17.93,  0.007,   0.1494, 0,  1,  0,  1},
    { -668.146,  -126.98, -1.302,  -0.3997, 0,  1,  0,  0},
    {    0.560,     0.32, -0.001,  -0.0037, 0,  1,  0, -1},
    { -165.145,  -165.06,  0.054,   1.9178, 0,  1,  0, -2},
    {   -1.877,    -6.46, -0.416,   0.0339, 0,  1,  0, -4},
    {    0.213,     1.02, -0.074,   0.0054, 2,  0,  0,  4},
    {   14.387,    14.78, -0.017,   0.2833, 2,  0,  0,  2},
    {   -0.586,    -1.20,  0.054,  -0.0100, 2,  0,  0,  1},
    {  769.016,   767.96,  0.107,  10.1657, 2,  0,  0,  0},
    {    1.750,     2.01, -0.018,   0.0155, 2,  0,  0, -1},
    { -211.656,  -152.53,  5.679,  -0.3039, 2,  0,  0, -2},
    {    1.225,     0.91, -0.030,  -0.0088, 2,  0,  0, -3},
    {  -30.773,   -34.07, -0.308,   0.3722, 2,  0,  0, -4},
    {   -0.570,    -1.40, -0.074,   0.0109, 2,  0,  0, -6},
    {   -2.921,   -11.75,  0.787,  -0.0484, 1,  1,  0,  2},
    {    1.267,     1.52, -0.022,   0.0164, 1,  1,  0,  1},
    { -109.673,  -115.18,  0.461,  -0.9490, 1,  1,  0,  0},
    { -205.962,  -182.36,  2.056,   1.4437, 1,  1,  0, -2},
    {    0.233,     0.36,  0.012,  -0.0025, 1,  1,  0, -3},
    {   -4.391,    -9.66, -0.471,   0.0673, 1,  1,  0, -4},
};
// clang-format on

// Group 2: cL, cS, cG, cP (") then the multiples p, q, r, s of l, l', F, D.
// clang-format off
constexpr SolarTerm kSolarGroup2[] = {
    {    0.283,     1.53, -0.111,   0.0060, 1, -1,  0,  4},
    {   14.577,    31.70, -1.540,   0.2302, 1, -1,  0,  2},
    {  147.687,   138.76,  0.679,   1.1528, 1, -1,  0,  0},
    {   -1.089,     0.55,  0.021,      0.0, 1, -1,  0, -1},
    {   28.475,    23.59, -0.443,  -0.2257, 1, -1,  0, -2},
    {   -0.276,    -0.38, -0.006,  -0.0036, 1, -1,  0, -3},
    {    0.636,     2.27,  0.146,  -0.0102, 1, -1,  0, -4},
    {   -0.189,    -1.68,  0.131,  -0.0028, 0,  2,  0,  2},
    {   -7.486,    -0.66, -0.037,  -0.0086, 0,  2,  0,  0},
    {   -8.096,   -16.35, -0.740,   0.0918, 0,  2,  0, -2},
    {   -5.741,    -0.04,    0.0,  -0.0009, 0,  0,  2,  2},
    {    0.255,      0.0,    0.0,      0.0, 0,  0,  2,  1},
    { -411.608,    -0.20,    0.0,  -0.0124, 0,  0,  2,  0},
    {    0.584,     0.84,    0.0,   0.0071, 0,  0,  2, -1},
    {  -55.173,   -52.14,    0.0,  -0.1052, 0,  0,  2, -2},
    {    0.254,     0.25,    0.0,  -0.0017, 0,  0,  2, -3},
    {    0.025,    -1.67,    0.0,   0.0031, 0,  0,  2, -4},
    {    1.060,     2.96, -0.166,   0.0243, 3,  0,  0,  2},
    {   36.124,    50.64, -1.300,   0.6215, 3,  0,  0,  0},
    {  -13.193,   -16.40,  0.258,  -0.1187, 3,  0,  0, -2},
    {   -1.187,    -0.74,  0.042,   0.0074, 3,  0,  0, -4},
    {   -0.293,    -0.31, -0.002,   0.0046, 3,  0,  0, -6},
    {   -0.290,    -1.45,  0.116,  -0.0051, 2,  1,  0,  2},
    {   -7.649,   -10.56,  0.259,  -0.1038, 2,  1,  0,  0},
    {   -8.627,    -7.59,  0.078,  -0.0192, 2,  1,  0, -2},
    {   -2.740,    -2.54,  0.022,   0.0324, 2,  1,  0, -4},
    {    1.181,     3.32, -0.212,   0.0213, 2, -1,  0,  2},
    {    9.703,    11.67, -0.151,   0.1268, 2, -1,  0,  0},
    {   -0.352,    -0.37,  0.001,  -0.0028, 2, -1,  0, -1},
    {   -2.494,    -1.17, -0.003,  -0.0017, 2, -1,  0, -2},
    {    0.360,     0.20, -0.012,  -0.0043, 2, -1,  0, -4},
    {   -1.167,    -1.25,  0.008,  -0.0106, 1,  2,  0,  0},
    {   -7.412,    -6.12,  0.117,   0.0484, 1,  2,  0, -2},
    {   -0.311,    -0.65, -0.032,   0.0044, 1,  2,  0, -4},
    {    0.757,     1.82, -0.105,   0.0112, 1, -2,  0,  2},
    {    2.580,     2.32,  0.027,   0.0196, 1, -2,  0,  0},
    {    2.533,     2.40, -0.014,  -0.0212, 1, -2,  0, -2},
    {   -0.344,    -0.57, -0.025,   0.0036, 0,  3,  0, -2},
    {   -0.992,    -0.02,    0.0,      0.0, 1,  0,  2,  2},
    {  -45.099,    -0.02,    0.0,  -0.0010, 1,  0,  2,  0},
    {   -0.179,    -9.52,    0.0,  -0.0833, 1,  0,  2, -2},
    {   -0.301,    -0.33,    0.0,   0.0014, 1,  0,  2, -4},
    {   -6.382,    -3.37,    0.0,  -0.0481, 1,  0, -2,  2},
    {   39.528,    85.13,    0.0,  -0.7136, 1,  0, -2,  0},
    {    9.366,     0.71,    0.0,  -0.0112, 1,  0, -2, -2},
    {    0.202,     0.02,    0.0,      0.0, 1,  0, -2, -4},
};
// clang-format on

// Group 3: cL, cS, cG, cP (") then the multiples p, q, r, s of l, l', F, D.
// clang-format off
constexpr SolarTerm kSolarGroup3[] = {
    {    0.415,     0.10,    0.0,   0.0013, 0,  1,  2,  0},
    {   -2.152,    -2.26,    0.0,  -0.0066, 0,  1,  2, -2},
    {   -1.440,    -1.30,    0.0,   0.0014, 0,  1, -2,  2},
    {    0.384,    -0.04,    0.0,      0.0, 0,  1, -2, -2},
    {    1.938,     3.60, -0.145,   0.0401, 4,  0,  0,  0},
    {   -0.952,    -1.58,  0.052,  -0.0130, 4,  0,  0, -2},
    {   -0.551,    -0.94,  0.032,  -0.0097, 3,  1,  0,  0},
    {   -0.482,    -0.57,  0.005,  -0.0045, 3,  1,  0, -2},
    {    0.681,     0.96, -0.026,   0.0115, 3, -1,  0,  0},
    {   -0.297,    -0.27,  0.002,  -0.0009, 2,  2,  0, -2},
    {    0.254,     0.21, -0.003,      0.0, 2, -2,  0, -2},
    {   -0.250,    -0.22,  0.004,   0.0014, 1,  3,  0, -2},
    {   -3.996,      0.0,    0.0,   0.0004, 2,  0,  2,  0},
    {    0.557,    -0.75,    0.0,  -0.0090, 2,  0,  2, -2},
    {   -0.459,    -0.38,    0.0,  -0.0053, 2,  0, -2,  2},
    {   -1.298,     0.74,    0.0,   0.0004, 2,  0, -2,  0},
    {    0.538,     1.14,    0.0,  -0.0141, 2,  0, -2, -2},
    {    0.263,     0.02,    0.0,      0.0, 1,  1,  2,  0},
    {    0.426,     0.07,    0.0,  -0.0006, 1,  1, -2, -2},
    {   -0.304,     0.03,    0.0,   0.0003, 1, -1,  2,  0},
    {   -0.372,    -0.19,    0.0,  -0.0027, 1, -1, -2,  2},
    {    0.418,      0.0,    0.0,      0.0, 0,  0,  4,  0},
    {   -0.330,    -0.04,    0.0,      0.0, 3,  0,  2,  0},
};
// clang-format on

// Latitude series N: cN (") then p, q, r, s.
// clang-format off
constexpr LatitudeTerm kLatitudeTerms[] = {
    {-526.069,  0,  0, 1, -2},
    {  -3.352,  0,  0, 1, -4},
    {  44.297,  1,  0, 1, -2},
    {  -6.000,  1,  0, 1, -4},
    {  20.599, -1,  0, 1,  0},
    { -30.598, -1,  0, 1, -2},
    { -24.649, -2,  0, 1,  0},
    {  -2.000, -2,  0, 1, -2},
    { -22.571,  0,  1, 1, -2},
    {  10.985,  0, -1, 1, -2},
};
// clang-format on

constexpr int kMaxMultiple[4] = {4, 3, 4, 6};  // l, l', F, D

template <int N, typename Row>
constexpr bool MultiplesFit(const Row (&rows)[N]) {
    for (const Row& r : rows) {
        const int m[4] = {r.p, r.q, r.r, r.s};
        for (int i = 0; i < 4; ++i)
            if (m[i] < -kMaxMultiple[i] || m[i] > kMaxMultiple[i]) return false;
    }
    return true;
}
static_assert(MultiplesFit(kSolarGroup1) && MultiplesFit(kSolarGroup2) && MultiplesFit(kSolarGroup3));
static_assert(MultiplesFit(kLatitudeTerms));
static_assert(std::size(kSolarGroup1) == 35 && std::size(kSolarGroup2) == 46 &&
              std::size(kSolarGroup3) == 23);

// Planetary perturbations in longitude: k * sin(2*pi*(a + b*T)).
struct PlanetaryTerm {
    double k, a, b;
};
// clang-format off
constexpr PlanetaryTerm kPlanetaryTerms[] = {
    {0.82, 0.7736,  -62.5512},
    {0.31, 0.0466, -125.1025},
    {0.35, 0.5785,  -25.1042},
    {0.66, 0.4591, 1335.8075},
    {0.64, 0.3130,  -91.5680},
    {1.14, 0.1480, 1331.2898},
    {0.21, 0.5918, 1056.5859},
    {0.44, 0.5784, 1322.8595},
    {0.24, 0.2275,   -5.7374},
    {0.28, 0.2965,    2.6929},
    {0.33, 0.3132,    6.3368},
};
// clang-format on

template <class R>
[[gnu::always_inline]] inline R S(double a, double b, R t) {
    return fast::Sin(Revolutions(a, b, t));
}

// Multiple-angle tables of the four arguments l, l', F, D: co[j + 6][i], si[j + 6][i] for j in -6..6,
// scaled by the argument's factor raised to |j|. Only the multiples kMaxMultiple allows are written.
template <class R>
struct LunarTables {
    R co[13][4], si[13][4];
};

// Cosine and sine of p*l + q*l' + r*F + s*D from the multiple-angle tables. Entry 0 of each table is
// (1, 0), so a zero multiple leaves the product exactly as it is and needs no test.
template <class R>
[[gnu::always_inline]] inline void ArgumentProduct(const LunarTables<R>& tab, int p, int q, int r, int s,
                                                   R& x, R& y) {
    x = tab.co[p + 6][0];
    y = tab.si[p + 6][0];
    AddAngles(x, y, tab.co[q + 6][1], tab.si[q + 6][1]);
    AddAngles(x, y, tab.co[r + 6][2], tab.si[r + 6][2]);
    AddAngles(x, y, tab.co[s + 6][3], tab.si[s + 6][3]);
}

// Rows of a group whose multiples of l, l' and F are those of the row before: the product of those
// three factors is the same, so it is formed once for the run of rows and only the D factor is added.
template <int N>
struct SharedPrefix {
    bool same[N] = {};
    constexpr explicit SharedPrefix(const SolarTerm (&rows)[N]) {
        for (int n = 1; n < N; ++n)
            same[n] = rows[n].p == rows[n - 1].p && rows[n].q == rows[n - 1].q && rows[n].r == rows[n - 1].r;
    }
};

template <int N, class R>
[[gnu::always_inline]] inline void AddSolarTerms(const LunarTables<R>& tab, const SolarTerm (&rows)[N],
                                                 const SharedPrefix<N>& prefix, R& dlam, R& ds, R& gam1c,
                                                 R& sinpi) {
    R px{}, py{};  // cosine and sine of p*l + q*l' + r*F
    for (int n = 0; n < N; ++n) {
        const SolarTerm& row = rows[n];
        if (!prefix.same[n]) {
            px = tab.co[row.p + 6][0];
            py = tab.si[row.p + 6][0];
            AddAngles(px, py, tab.co[row.q + 6][1], tab.si[row.q + 6][1]);
            AddAngles(px, py, tab.co[row.r + 6][2], tab.si[row.r + 6][2]);
        }
        // The same operations as ArgumentProduct.
        R x = px, y = py;
        AddAngles(x, y, tab.co[row.s + 6][3], tab.si[row.s + 6][3]);
        dlam += row.cl * y;
        ds += row.cs * y;
        gam1c += row.cg * x;
        sinpi += row.cp * x;
    }
}

constexpr SharedPrefix kPrefix1(kSolarGroup1);
constexpr SharedPrefix kPrefix2(kSolarGroup2);
constexpr SharedPrefix kPrefix3(kSolarGroup3);

}  // namespace

template <class R>
void MoonT(BodyPositionT<R>& rec, const FrameT<R>& f) {
    const R t = f.t;
    LunarTables<R> tab;

    // Long-period corrections (").
    const R s1 = S(0.19833, 0.05611, t), s2 = S(0.27869, 0.04508, t), s3 = S(0.16827, -0.36903, t);
    const R s4 = S(0.34734, -5.37261, t), s5 = S(0.10498, -5.37899, t), s6 = S(0.42681, -0.41855, t);
    const R s7 = S(0.14943, -5.37511, t);
    const R dl0 = 0.84 * s1 + 0.31 * s2 + 14.27 * s3 + 7.26 * s4 + 0.28 * s5 + 0.24 * s6;
    const R dl = 2.94 * s1 + 0.31 * s2 + 14.27 * s3 + 9.34 * s4 + 1.12 * s5 + 0.83 * s6;
    const R dls = -6.40 * s1 - 1.89 * s6;
    const R df = 0.21 * s1 + 0.31 * s2 + 14.27 * s3 - 88.70 * s4 - 15.30 * s5 + 0.24 * s6 - 1.86 * s7;
    const R dd = dl0 - dls;
    const R dgam = -0.000003332 * S(0.59734, -5.37261, t) - 0.000000539 * S(0.35498, -5.37899, t) -
                   0.000000064 * S(0.39943, -5.37511, t);

    R dlam = Broadcast<R>(0.0), ds = Broadcast<R>(0.0), gam1c = Broadcast<R>(0.0),
      sinpi = Broadcast<R>(3422.7), n = Broadcast<R>(0.0);

    // Mean arguments (radians).
    const R t2 = t * t;
    const R l0 = kTwoPi * Frac(0.60643382 + 1336.85522467 * t - 0.00000313 * t2) + dl0 / kArcsecPerRad;
    // clang-format off
    const R arg[4] = {
        kTwoPi * Frac(0.37489701 + 1325.55240982 * t + 0.00002565 * t2) + dl / kArcsecPerRad,   // l
        kTwoPi * Frac(0.99312619 + 99.99735956 * t - 0.00000044 * t2) + dls / kArcsecPerRad,    // l'
        kTwoPi * Frac(0.25909118 + 1342.2278298 * t - 0.00000892 * t2) + df / kArcsecPerRad,    // F
        kTwoPi * Frac(0.82736186 + 1236.85308708 * t - 0.00000397 * t2) + dd / kArcsecPerRad,   // D
    };
    // clang-format on
    const R fac[4] = {Broadcast<R>(1.000002208), 0.997504612 - 0.002495388 * t, 1.000002708 + 139.978 * dgam,
                      Broadcast<R>(1.0)};

    // Multiple-angle tables, the scale factor raised to |j| in entry j.
    for (int i = 0; i < 4; ++i) {
        tab.co[6][i] = Broadcast<R>(1.0);
        tab.si[6][i] = Broadcast<R>(0.0);
        R sa, ca;
        fast::SinCos(arg[i], sa, ca);
        tab.co[7][i] = fac[i] * ca;
        tab.si[7][i] = fac[i] * sa;
        for (int j = 2; j <= kMaxMultiple[i]; ++j)
            AddAngles(tab.co[j + 5][i], tab.si[j + 5][i], tab.co[7][i], tab.si[7][i], tab.co[j + 6][i],
                      tab.si[j + 6][i]);
        for (int j = 1; j <= kMaxMultiple[i]; ++j) {
            tab.co[6 - j][i] = tab.co[6 + j][i];
            tab.si[6 - j][i] = -tab.si[6 + j][i];
        }
    }

    // Solar perturbations, in the three groups of the published series.
    AddSolarTerms(tab, kSolarGroup1, kPrefix1, dlam, ds, gam1c, sinpi);
    AddSolarTerms(tab, kSolarGroup2, kPrefix2, dlam, ds, gam1c, sinpi);
    AddSolarTerms(tab, kSolarGroup3, kPrefix3, dlam, ds, gam1c, sinpi);

    // Latitude series.
    for (const LatitudeTerm& row : kLatitudeTerms) {
        R x, y;
        ArgumentProduct(tab, row.p, row.q, row.r, row.s, x, y);
        n += row.cn * y;
    }

    // Planetary perturbations.
    for (const PlanetaryTerm& p : kPlanetaryTerms) dlam += p.k * S(p.a, p.b, t);

    const R lambda = TurnsToDegrees((l0 + dlam / kArcsecPerRad) / kTwoPi);
    const R sArg = arg[2] + ds / kArcsecPerRad;
    const R facF = 1.000002708 + 139.978 * dgam;
    const R beta =
        (facF * (18518.511 + 1.189 * gam1c) * fast::Sin(sArg) - 6.24 * fast::Sin(3.0 * sArg) + n) / 3600.0;
    sinpi *= 0.999953253;
    const R r = kArcsecPerRad / sinpi;  // Earth radii

    rec.dGeoDist = r;
    rec.dGeoLat = beta;
    rec.dGeoLon = lambda;
    StorePositionT(rec, SphericalToCartesianT(r, beta, lambda), f);
}

void CalcMoon(BodyPosition& rec, const Frame& f) {
    MoonT(rec, f);
}

QZ_LANES_ENTRY(void, CalcMoonLanes, (BodyLanes & rec, const MomentLanes& m), (rec, m), MoonT<Lanes>(rec, m))

}  // namespace qz::astro
