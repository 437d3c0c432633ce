// Constants and shared internals of the engine's series routines (not part of the public interface):
// the planetary series framework, each planet's series declared once as a list that both the
// compile-time checks and the evaluator read.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>

#include "astro/angles.h"
#include "astro/ephemeris.h"
#include "astro/fastmath.h"
#include "astro/lanes.h"

namespace qz::astro {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 6.283185307179586;
inline constexpr double kArcsecPerRad = 206264.8062;
inline constexpr double kDegToRad = 0.017453292519943295;
inline constexpr double kRadToDeg = 57.29577951308232;
inline constexpr double kHourToRad = 0.2617993877991494;  // one hour of sidereal time, 15 degrees

// 2*pi*Frac(a + b*T): a mean argument given in revolutions.
template <class R>
[[gnu::always_inline]] inline R Revolutions(double a, double b, R t) {
    return kTwoPi * Frac(a + b * t);
}

// ---- the planetary series ------------------------------------------------------------------------------

// One series row: j, i multiples of the own and the perturber's mean anomaly, k power of T, then the
// cosine and sine coefficients in longitude, radius and latitude.
struct Term {
    signed char j, i, k;
    double dlc, dls, drc, drs, dbc, dbs;
};

inline constexpr int kOwnOffset = 2;       // own table j runs from -2 ...
inline constexpr int kOwnTableSize = 20;   // ... to 17
inline constexpr int kPertOffset = 10;     // perturber table i runs from -10 ...
inline constexpr int kPertTableSize = 12;  // ... to 1

// Scratch of one planet's series evaluation, on the stack of its routine.
template <class R>
struct SeriesWorkT {
    R t{};                                     // T of the evaluation
    R dl{}, dr{}, db{};                        // perturbations in longitude ("), radius, latitude (")
    R c[kOwnTableSize], s[kOwnTableSize];      // cos, sin of j M, index j + kOwnOffset
    R cp[kPertTableSize], sp[kPertTableSize];  // cos, sin of i M', index i + kPertOffset
};
using SeriesWork = SeriesWorkT<double>;

// Own table of the body's mean anomaly m for j in jmin..jmax (-jmin <= jmax).
template <class R>
[[gnu::always_inline]] inline void BuildOwnTable(SeriesWorkT<R>& w, R m, int jmin, int jmax) {
    R* c = w.c + kOwnOffset;
    R* s = w.s + kOwnOffset;
    c[0] = Broadcast<R>(1.0);
    s[0] = Broadcast<R>(0.0);
    fast::SinCos(m, s[1], c[1]);
    for (int j = 2; j <= jmax; ++j) AddAngles(c[j - 1], s[j - 1], c[1], s[1], c[j], s[j]);
    for (int j = -1; j >= jmin; --j) {
        c[j] = c[-j];
        s[j] = -s[-j];
    }
}

// Perturber table of the perturbing body's mean anomaly mp for i in imin..imax (imax <= 1).
template <class R>
[[gnu::always_inline]] inline void BuildPerturberTable(SeriesWorkT<R>& w, R mp, int imin, int imax) {
    R* c = w.cp + kPertOffset;
    R* s = w.sp + kPertOffset;
    R sm, cm;
    fast::SinCos(mp, sm, cm);
    c[0] = Broadcast<R>(1.0);
    s[0] = Broadcast<R>(0.0);
    c[-1] = cm;
    s[-1] = -sm;
    for (int i = -2; i >= imin; --i) AddAngles(c[i + 1], s[i + 1], c[-1], s[-1], c[i], s[i]);
    if (imax >= 1) {
        c[1] = cm;
        s[1] = sm;
    }
}

// A series row rearranged for AddTerms: the longitude and radius coefficients of the cosine and of the
// sine side by side, so that both sums advance in one pair of products (the same products and sums, in
// the same order, as the row's own form).
using TermPair = double __attribute__((vector_size(16)));
struct PackedTerm {
    TermPair lrc;   // dlc, drc
    TermPair lrs;   // dls, drs
    double bc, bs;  // dbc, dbs
    signed char j, i, k;
};

template <int N>
struct PackedRows {
    PackedTerm row[N];
};

template <int N>
constexpr PackedRows<N> PackRows(const Term (&rows)[N]) {
    PackedRows<N> p{};
    for (int n = 0; n < N; ++n) {
        const Term& r = rows[n];
        p.row[n] = PackedTerm{{r.dlc, r.drc}, {r.dls, r.drs}, r.dbc, r.dbs, r.j, r.i, r.k};
    }
    return p;
}

// The packed form of a constant table, built at compile time.
template <const auto& rows>
inline constexpr auto Packed = PackRows(rows);

// The rows of a group as the series list holds them: Rows<kTable>.
struct RowSpan {
    const PackedTerm* row;
    int count;
};
template <const auto& rows>
inline constexpr RowSpan Rows{Packed<rows>.row, static_cast<int>(std::size(rows))};

// Adds the rows to the sums; each row with k > 0 reuses the argument of the row before it.
void AddTerms(SeriesWork& w, const PackedTerm* rows, int count);
// The same on lanes: each lane's sums take the products and sums the scalar pairs take, in that order.
[[gnu::always_inline]] inline void AddTerms(SeriesWorkT<Lanes>& w, const PackedTerm* rows, int count) {
    const Lanes t = w.t;
    const Lanes* c = w.c + kOwnOffset;
    const Lanes* s = w.s + kOwnOffset;
    const Lanes* cp = w.cp + kPertOffset;
    const Lanes* sp = w.sp + kPertOffset;
    Lanes u{}, v{}, dl = w.dl, dr = w.dr, db = w.db;
    for (int n = 0; n < count; ++n) {
        const PackedTerm& r = rows[n];
        if (r.k == 0) {
            AddAngles(c[r.j], s[r.j], cp[r.i], sp[r.i], u, v);
        } else {
            u *= t;
            v *= t;
        }
        dl += r.lrc[0] * u + r.lrs[0] * v;
        dr += r.lrc[1] * u + r.lrs[1] * v;
        db += r.bc * u + r.bs * v;
    }
    w.dl = dl;
    w.dr = dr;
    w.db = db;
}

// Mean anomalies of one moment in radians, by the series' body numbers M1 .. M9: 1 Mercury, 2 Venus,
// 3 the Earth, 4 Mars, 5 Jupiter, 6 Saturn, 7 Uranus, 8 Neptune, 9 Pluto.
template <class R>
using MeanAnomaliesT = std::array<R, 10>;
using MeanAnomalies = MeanAnomaliesT<double>;

// A body's mean anomaly in revolutions, a + b T (each planet's series has its own values).
struct MeanAnomaly {
    int body;  // 1 .. 9
    double a, b;
};

// Builds a perturber table that is not the plain multiples of one mean anomaly: its scalar and its lanes
// form (instances of one template).
struct PerturberTableRule {
    void (*scalar)(SeriesWork& w, const MeanAnomalies& m);
    void (*lanes)(SeriesWorkT<Lanes>& w, const MeanAnomaliesT<Lanes>& m);
};

// One group of a planet's series: its rows, the body whose mean anomaly the perturber table is built
// from, and the ranges of the own multiple j, the perturber multiple i and the power k of T that its
// rows may use. The perturber table is built for imin .. imax, unless the group names a rule of its own.
struct SeriesGroup {
    RowSpan rows;
    int perturber;
    int jmin, jmax, imin, imax, kmax;
    const PerturberTableRule* table = nullptr;
};

// A planet's series: its body number, the mean anomalies its series use, and its groups in the order
// they are summed.
struct PlanetSeries {
    int body;
    const MeanAnomaly* anomalies;
    int anomalyCount;
    const SeriesGroup* groups;
    int groupCount;

    template <int A, int G>
    constexpr PlanetSeries(int own, const MeanAnomaly (&m)[A], const SeriesGroup (&g)[G])
        : body(own), anomalies(m), anomalyCount(A), groups(g), groupCount(G) {}

    constexpr bool Has(int n) const {
        for (int a = 0; a < anomalyCount; ++a)
            if (anomalies[a].body == n) return true;
        return false;
    }
    // The own table's range: every group's j range.
    constexpr int OwnMin() const {
        int j = groups[0].jmin;
        for (int g = 1; g < groupCount; ++g) j = groups[g].jmin < j ? groups[g].jmin : j;
        return j;
    }
    constexpr int OwnMax() const {
        int j = groups[0].jmax;
        for (int g = 1; g < groupCount; ++g) j = groups[g].jmax > j ? groups[g].jmax : j;
        return j;
    }
};

// The checks of a series, at compile time: each group's rows stay within its declared ranges, every row
// with k > 0 follows the row with the same j and i and power k - 1, the ranges fit the tables, and every
// mean anomaly the series needs is declared.
constexpr bool GroupFits(const SeriesGroup& g) {
    if (g.jmin < -kOwnOffset || g.jmax >= kOwnTableSize - kOwnOffset || g.imin < -kPertOffset ||
        g.imax >= kPertTableSize - kPertOffset || g.jmin > g.jmax || g.imin > g.imax || g.rows.count < 1)
        return false;
    for (int n = 0; n < g.rows.count; ++n) {
        const PackedTerm& r = g.rows.row[n];
        if (r.j < g.jmin || r.j > g.jmax || r.i < g.imin || r.i > g.imax || r.k < 0 || r.k > g.kmax)
            return false;
        const PackedTerm* prev = n > 0 ? &g.rows.row[n - 1] : nullptr;
        if (r.k > 0 && (prev == nullptr || prev->j != r.j || prev->i != r.i || prev->k != r.k - 1))
            return false;
    }
    return true;
}

constexpr bool SeriesFits(const PlanetSeries& s) {
    if (s.groupCount < 1 || !s.Has(s.body) || -s.OwnMin() > s.OwnMax()) return false;
    for (int a = 0; a < s.anomalyCount; ++a)
        if (s.anomalies[a].body < 1 || s.anomalies[a].body > 9) return false;
    for (int g = 0; g < s.groupCount; ++g)
        if (!GroupFits(s.groups[g]) || s.groups[g].perturber == s.body || !s.Has(s.groups[g].perturber))
            return false;
    return true;
}

namespace detail {

template <const PlanetSeries& S, int a, class R>
[[gnu::always_inline]] inline void SetAnomaly(MeanAnomaliesT<R>& m, R t) {
    constexpr MeanAnomaly anomaly = S.anomalies[a];
    m[anomaly.body] = Revolutions(anomaly.a, anomaly.b, t);
}

template <const PlanetSeries& S, int g, class R>
[[gnu::always_inline]] inline void SumGroup(SeriesWorkT<R>& w, const MeanAnomaliesT<R>& m) {
    constexpr SeriesGroup group = S.groups[g];
    if constexpr (group.table != nullptr) {
        if constexpr (std::is_same_v<R, double>) {
            group.table->scalar(w, m);
        } else {
            group.table->lanes(w, m);
        }
    } else {
        BuildPerturberTable(w, m[group.perturber], group.imin, group.imax);
    }
    AddTerms(w, group.rows.row, group.rows.count);
}

// The unrolled loops over a series' mean anomalies and groups (functions rather than lambdas, so that
// they are inlined into the lanes entry points and built for their target).
template <const PlanetSeries& S, class R, int... a>
[[gnu::always_inline]] inline void SetAnomalies(MeanAnomaliesT<R>& m, R t, std::integer_sequence<int, a...>) {
    (SetAnomaly<S, a>(m, t), ...);
}

template <const PlanetSeries& S, class R, int... g>
[[gnu::always_inline]] inline void SumGroups(SeriesWorkT<R>& w, const MeanAnomaliesT<R>& m,
                                             std::integer_sequence<int, g...>) {
    (SumGroup<S, g>(w, m), ...);
}

}  // namespace detail

// The common part of every planet's routine: the mean anomalies at T, the own table, then each group's
// perturber table and rows, summed into w.dl, w.dr and w.db. The caller adds its own further terms and
// forms the position. Unrolled at compile time over the series list.
template <const PlanetSeries& S, class R>
[[gnu::always_inline]] inline MeanAnomaliesT<R> SumSeries(SeriesWorkT<R>& w, R t) {
    static_assert(SeriesFits(S));
    w.t = t;
    w.dl = w.dr = w.db = R{};
    MeanAnomaliesT<R> m{};
    detail::SetAnomalies<S>(m, t, std::make_integer_sequence<int, S.anomalyCount>{});
    BuildOwnTable(w, m[S.body], S.OwnMin(), S.OwnMax());
    detail::SumGroups<S>(w, m, std::make_integer_sequence<int, S.groupCount>{});
    return m;
}

// ---- lanes entry points ---------------------------------------------------------------------------------

// Whether the lanes run the AVX2 build (lanes.cpp keeps the choice).
bool LanesOnAvx2();

// Defines the lanes entry point Name: the body built twice, for any x86-64 and for AVX2, each with every
// call inlined into it (so that the generic routines are compiled for that target), and Name calling
// the one in effect.
#define QZ_LANES_ENTRY(Ret, Name, Params, Args, Body)                     \
    namespace {                                                           \
    [[gnu::flatten]] Ret Name##OnBaseline Params {                        \
        return Body;                                                      \
    }                                                                     \
    [[gnu::flatten, gnu::target("avx2")]] Ret Name##OnAvx2 Params {       \
        return Body;                                                      \
    }                                                                     \
    }                                                                     \
    Ret Name Params {                                                     \
        return LanesOnAvx2() ? Name##OnAvx2 Args : Name##OnBaseline Args; \
    }

// ---- the steps every body shares, as templates of the number type -----------------------------------

// CartesianToSpherical, inlined into the final steps; the distance only when the caller keeps it.
template <bool kWithDistance, class R>
[[gnu::always_inline]] inline SphericalT<R> ToSpherical(const Vec3T<R>& v) {
    const R rho2 = v.x * v.x + v.y * v.y;
    SphericalT<R> s;
    if constexpr (kWithDistance) s.r = Sqrt(rho2 + v.z * v.z);
    s.lon = fast::Atan2(v.y, v.x) * kRadToDeg;
    s.lon = Sel(s.lon < 0.0, s.lon + 360.0, s.lon);
    s.lat = fast::Atan2(v.z, Sqrt(rho2)) * kRadToDeg;
    return s;
}

template <class R>
[[gnu::always_inline]] inline Vec3T<R> SphericalToCartesianT(R r, R lat, R lon) {
    const R b = lat * kDegToRad;
    const R l = lon * kDegToRad;
    R sb, cb, sl, cl;
    fast::SinCos(b, sb, cb);
    fast::SinCos(l, sl, cl);
    const R rcb = r * cb;
    return Vec3T<R>{rcb * cl, rcb * sl, r * sb};
}

template <class R>
[[gnu::always_inline]] inline void RotateToEquator(Vec3T<R>& v, const FrameT<R>& f) {
    const R y = f.cosEps * v.y - f.sinEps * v.z;
    const R z = f.sinEps * v.y + f.cosEps * v.z;
    v.y = y;
    v.z = z;
}

template <class R>
[[gnu::always_inline]] inline void RotateToEcliptic(Vec3T<R>& v, const FrameT<R>& f) {
    const R y = f.cosEps * v.y + f.sinEps * v.z;
    const R z = -f.sinEps * v.y + f.cosEps * v.z;
    v.y = y;
    v.z = z;
}

template <class R>
[[gnu::always_inline]] inline void Nutate(Vec3T<R>& v, const FrameT<R>& f) {
    const Vec3T<R> in = v;
    v.x = in.x - (f.p * in.y + f.q * in.z);
    v.y = in.y + (f.p * in.x - f.dEps * in.z);
    v.z = in.z + (f.q * in.x + f.dEps * in.y);
}

template <class R>
[[gnu::always_inline]] inline void StorePositionT(BodyPositionT<R>& rec, const Vec3T<R>& v,
                                                  const FrameT<R>& f) {
    Vec3T<R> w = v;
    RotateToEquator(w, f);
    Nutate(w, f);
    const SphericalT<R> eq = ToSpherical<false>(w);
    rec.dRA = eq.lon;
    rec.dDecl = eq.lat;
    // Back to the ecliptic with the mean obliquity: the longitude keeps the nutation in longitude.
    RotateToEcliptic(w, f);
    const SphericalT<R> ec = ToSpherical<true>(w);
    rec.dTropLon = ec.lon;
    rec.dEclLon = ec.lon;
    rec.dEclLat = ec.lat;
    rec.dDist = ec.r;
    rec.dLon = NormalizeDegreesByTurns(ec.lon - f.ayanamsa);
}

template <class R>
[[gnu::always_inline]] inline void PositionVelocityT(const SphericalT<R>& pos, R dr, R dlat, R dlon,
                                                     Vec3T<R>& x, Vec3T<R>& v) {
    const R l = pos.lon * kDegToRad, b = pos.lat * kDegToRad;
    R cl, sl, cb, sb;
    fast::SinCos(l, sl, cl);
    fast::SinCos(b, sb, cb);
    const R r = pos.r;
    x = Vec3T<R>{r * cl * cb, r * sl * cb, r * sb};
    v = Vec3T<R>{dr * cl * cb - dlon * r * sl * cb - dlat * r * cl * sb,
                 dr * sl * cb + dlon * r * cl * cb - dlat * r * sl * sb, dr * sb + dlat * r * cb};
}

template <class R>
struct RatesT {
    R dlon{}, dr{}, dlat{};  // 1e-4 rad/day and 1e-4 AU/day
};

// Cosine and sine of m, 2m, 3m and 4m, up to the top multiple.
template <class R>
[[gnu::always_inline]] inline void Multiples(R m, int top, R& c1, R& s1, R& c2, R& s2, R& c3, R& s3, R& c4,
                                             R& s4) {
    fast::SinCos(m, s1, c1);
    if (top >= 2) AddAngles(c1, s1, c1, s1, c2, s2);
    if (top >= 3) AddAngles(c2, s2, c1, s1, c3, s3);
    if (top >= 4) AddAngles(c3, s3, c1, s1, c4, s4);
}

// Heliocentric rates of each planet, from its mean anomaly.
template <class R>
[[gnu::always_inline]] inline RatesT<R> PlanetRatesT(int number, R t) {
    RatesT<R> q;
    R c1, s1, c2, s2, c3, s3, c4, s4;
    switch (number) {
        case kMercury:
            Multiples(Revolutions(0.4855407, 415.2014314, t), 4, c1, s1, c2, s2, c3, s3, c4, s4);
            q.dlon = 714.00 + 292.66 * c1 + 71.96 * c2 + 18.16 * c3 + 4.61 * c4 + 3.81 * s2 + 2.43 * s3 +
                     1.08 * s4;
            q.dr = 55.94 * s1 + 11.36 * s2 + 2.60 * s3;
            q.dlat = 73.40 * c1 + 29.82 * c2 + 10.22 * c3 + 3.28 * c4 - 40.44 * s1 - 16.55 * s2 - 5.56 * s3 -
                     1.72 * s4;
            break;
        case kVenus:
            Multiples(Revolutions(0.1400197, 162.5494552, t), 1, c1, s1, c2, s2, c3, s3, c4, s4);
            q.dlon = 280.00 + 3.79 * c1;
            q.dr = 1.37 * s1;
            q.dlat = 9.54 * c1 - 13.57 * s1;
            break;
        case kMars:
            Multiples(Revolutions(0.0538553, 53.1662736, t), 2, c1, s1, c2, s2, c3, s3, c4, s4);
            q.dlon = 91.50 + 17.07 * c1 + 2.03 * c2;
            q.dr = 12.98 * s1 + 1.21 * c2;
            q.dlat = 0.83 * c1 + 2.80 * s1;
            break;
        case kJupiter:
            Multiples(Revolutions(0.0565314, 8.4302963, t), 1, c1, s1, c2, s2, c3, s3, c4, s4);
            q.dlon = 14.50 + 1.41 * c1;
            q.dr = 3.66 * s1;
            q.dlat = 0.33 * s1;
            break;
        case kSaturn:
            Multiples(Revolutions(0.8829867, 3.3947688, t), 1, c1, s1, c2, s2, c3, s3, c4, s4);
            q.dlon = 5.84 + 0.65 * c1;
            q.dr = 3.09 * s1;
            q.dlat = 0.24 * s1;
            break;
        case kUranus:
            Multiples(Revolutions(0.3967117, 1.1902849, t), 1, c1, s1, c2, s2, c3, s3, c4, s4);
            q.dlon = 2.05 + 0.19 * c1;
            q.dr = 1.86 * s1;
            q.dlat = -0.03 * s1;
            break;
        case kNeptune:
            Multiples(Revolutions(0.7214906, 0.6068526, t), 1, c1, s1, c2, s2, c3, s3, c4, s4);
            q.dlon = 1.04 + 0.02 * c1;
            q.dr = 0.27 * s1;
            q.dlat = 0.03 * s1;
            break;
        case kPluto:
            Multiples(Revolutions(0.0385795, 0.4026667, t), 3, c1, s1, c2, s2, c3, s3, c4, s4);
            q.dlon = 0.69 + 0.34 * c1 + 0.12 * c2 + 0.05 * c3;
            q.dr = 6.66 * s1 + 1.64 * s2;
            q.dlat = -0.08 * c1 - 0.17 * s1 - 0.09 * s2;
            break;
        default:  // the Sun's record: the body sits at the Sun's centre and does not move
            break;
    }
    return q;
}

template <class R>
[[gnu::always_inline]] inline void SunVectorsT(const SphericalT<R>& sun, int mode, R t, Vec3T<R>& x,
                                               Vec3T<R>& v) {
    if (mode == kGeometric) {
        PositionVelocityT(sun, R{}, R{}, R{}, x, v);
        return;
    }
    const R m = Revolutions(0.9931266, 99.9973604, t);
    R sm, cm;
    fast::SinCos(m, sm, cm);
    PositionVelocityT<R>(sun, 2.87 * cm, R{}, 172.00 + 5.75 * sm, x, v);
}

// Light time in days per AU of distance, times the rate unit of 1e-4.
inline constexpr double kLightTimeFactor = 5.78e-7;

template <class R>
[[gnu::always_inline]] inline Vec3T<R> CorrectT(const Vec3T<R>& xp, const Vec3T<R>& vp, const Vec3T<R>& xs,
                                                const Vec3T<R>& vs, int mode, R& dist0) {
    Vec3T<R> x{xp.x + xs.x, xp.y + xs.y, xp.z + xs.z};
    dist0 = Sqrt(x.x * x.x + x.y * x.y + x.z * x.z);
    const R f = kLightTimeFactor * dist0;
    if (mode == kLightTime) {
        x = Vec3T<R>{x.x - f * vp.x, x.y - f * vp.y, x.z - f * vp.z};
    } else if (mode == kApparent) {
        x = Vec3T<R>{x.x - f * (vp.x + vs.x), x.y - f * (vp.y + vs.y), x.z - f * (vp.z + vs.z)};
    }
    return x;
}

// The apparent geocentric vector of a body with heliocentric position xp and velocity vp, with the
// moment's Sun, then StorePosition.
template <class R>
[[gnu::always_inline]] inline void CompleteFromVectorsT(BodyPositionT<R>& rec, const Vec3T<R>& xp,
                                                        const Vec3T<R>& vp, const MomentT<R>& m) {
    R dist0;
    const Vec3T<R> x = CorrectT(xp, vp, m.sunPos, m.sunVel, kApparent, dist0);
    StorePositionT<R>(rec, x, m);
}

template <class R>
[[gnu::always_inline]] inline void CompletePlanetT(BodyPositionT<R>& rec, int number, const MomentT<R>& m) {
    Vec3T<R> xp, vp;
    const RatesT<R> q = PlanetRatesT(number, m.t);
    PositionVelocityT(SphericalT<R>{rec.dGeoDist, rec.dGeoLat, rec.dGeoLon}, q.dr, q.dlat, q.dlon, xp, vp);
    CompleteFromVectorsT(rec, xp, vp, m);
}

// Stores the series output (R, B, L) in the geocentric and heliocentric fields of a planet's record and
// completes it.
template <class R>
[[gnu::always_inline]] inline void FinishPlanetT(BodyPositionT<R>& rec, int number, R r, R b, R l,
                                                 const MomentT<R>& m) {
    rec.dGeoDist = rec.dHelioDist = r;
    rec.dGeoLat = rec.dHelioLat = b;
    rec.dGeoLon = rec.dHelioLon = l;
    CompletePlanetT(rec, number, m);
}

// IAU 1976 mean obliquity of the ecliptic, degrees.
template <class R>
[[gnu::always_inline]] inline R MeanObliquityT(R t) {
    return 23.43929111 - (46.815 + (0.00059 - 0.001813 * t) * t) * t / 3600.0;
}

template <class R>
[[gnu::always_inline]] inline FrameT<R> MakeFrameT(const R& t, const R& ayanamsa) {
    FrameT<R> f;
    f.t = t;
    f.ayanamsa = ayanamsa;
    const R eps = MeanObliquityT(t) * kDegToRad;
    fast::SinCos(eps, f.sinEps, f.cosEps);

    // Nutation: the five largest terms of the IAU 1980 series, with their own fundamental arguments
    // and a linear obliquity.
    const R ls = Revolutions(0.993133, 99.997306, t);    // Sun's mean anomaly
    const R d = Revolutions(0.827362, 1236.853087, t);   // Moon's mean elongation
    const R fa = Revolutions(0.259089, 1342.227862, t);  // Moon's argument of latitude
    const R om = Revolutions(0.347346, -5.372447, t);    // Moon's ascending node
    const R epsN = 0.4090928 - 0.00022696 * t;
    const R a1 = 2.0 * (fa - d + om);
    const R a2 = 2.0 * (fa + om);
    R so, co, s1, c1, s2, c2;
    fast::SinCos(om, so, co);
    fast::SinCos(a1, s1, c1);
    fast::SinCos(a2, s2, c2);
    const R s3 = 2.0 * so * co, c3 = co * co - so * so;
    const R dpsi =
        (-17.200 * so - 1.319 * s1 - 0.227 * s2 + 0.206 * s3 + 0.143 * fast::Sin(ls)) / kArcsecPerRad;
    f.dEps = (9.203 * co + 0.574 * c1 + 0.098 * c2 - 0.090 * c3) / kArcsecPerRad;
    R sinN, cosN;
    fast::SinCos(epsN, sinN, cosN);
    f.p = dpsi * cosN;
    f.q = dpsi * sinN;
    return f;
}

// The classic engine's body routines as templates of the number type (planets.cpp, outer.cpp, moon.cpp,
// nodes.cpp, frames.cpp): the scalar routines are their double instances, the lanes routines their
// Lanes instances.
template <class R>
SphericalT<R> SunSeriesT(R t);
template <class R>
void SunT(BodyPositionT<R>& rec, const MomentT<R>& m);

// The bodies' lanes entry points, each in its routine's file.
void CalcSunLanes(BodyLanes& rec, const MomentLanes& m);
void CalcMoonLanes(BodyLanes& rec, const MomentLanes& m);
void CalcMercuryLanes(BodyLanes& rec, const MomentLanes& m);
void CalcVenusLanes(BodyLanes& rec, const MomentLanes& m);
void CalcMarsLanes(BodyLanes& rec, const MomentLanes& m);
void CalcJupiterLanes(BodyLanes& rec, const MomentLanes& m);
void CalcSaturnLanes(BodyLanes& rec, const MomentLanes& m);
void CalcRahuLanes(BodyLanes& rec, const MomentLanes& m);
void CalcKetuLanes(BodyLanes& rec, const MomentLanes& m);
void CalcUranusLanes(BodyLanes& rec, const MomentLanes& m);
void CalcNeptuneLanes(BodyLanes& rec, const MomentLanes& m);
void CalcPlutoLanes(BodyLanes& rec, const MomentLanes& m);

// Stores the series output (R, B, L) in the geocentric and heliocentric fields of a planet's record and
// completes it.
void FinishPlanet(BodyPosition& rec, int number, double r, double b, double l, const Moment& m);

// Precesses Pluto's ecliptic longitude and latitude (degrees) from the equinox of 1950.0 to that of T.
void PrecessFrom1950(double& l, double& b, double t);

}  // namespace qz::astro
