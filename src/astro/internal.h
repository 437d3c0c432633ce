// Constants and shared internals of the engine's series routines (not part of the public interface):
// the planetary series framework, each planet's series declared once as a list that both the
// compile-time checks and the evaluator read.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <utility>

#include "astro/angles.h"
#include "astro/ephemeris.h"

namespace qz::astro {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 6.283185307179586;
inline constexpr double kArcsecPerRad = 206264.8062;
inline constexpr double kDegToRad = 0.017453292519943295;
inline constexpr double kRadToDeg = 57.29577951308232;
inline constexpr double kHourToRad = 0.2617993877991494;  // one hour of sidereal time, 15 degrees

// 2*pi*Frac(a + b*T): a mean argument given in revolutions.
inline double Revolutions(double a, double b, double t) {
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
struct SeriesWork {
    double t = 0.0;                                 // T of the evaluation
    double dl = 0.0, dr = 0.0, db = 0.0;            // perturbations in longitude ("), radius, latitude (")
    double c[kOwnTableSize], s[kOwnTableSize];      // cos, sin of j M, index j + kOwnOffset
    double cp[kPertTableSize], sp[kPertTableSize];  // cos, sin of i M', index i + kPertOffset
};

// Own table of the body's mean anomaly m for j in jmin..jmax (-jmin <= jmax).
void BuildOwnTable(SeriesWork& w, double m, int jmin, int jmax);
// Perturber table of the perturbing body's mean anomaly mp for i in imin..imax (imax <= 1).
void BuildPerturberTable(SeriesWork& w, double mp, int imin, int imax);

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

// Mean anomalies of one moment in radians, by the series' body numbers M1 .. M9: 1 Mercury, 2 Venus,
// 3 the Earth, 4 Mars, 5 Jupiter, 6 Saturn, 7 Uranus, 8 Neptune, 9 Pluto.
using MeanAnomalies = std::array<double, 10>;

// A body's mean anomaly in revolutions, a + b T (each planet's series has its own values).
struct MeanAnomaly {
    int body;  // 1 .. 9
    double a, b;
};

// Builds a perturber table that is not the plain multiples of one mean anomaly.
using PerturberTableRule = void (*)(SeriesWork& w, const MeanAnomalies& m);

// One group of a planet's series: its rows, the body whose mean anomaly the perturber table is built
// from, and the ranges of the own multiple j, the perturber multiple i and the power k of T that its
// rows may use. The perturber table is built for imin .. imax, unless the group names a rule of its own.
struct SeriesGroup {
    RowSpan rows;
    int perturber;
    int jmin, jmax, imin, imax, kmax;
    PerturberTableRule table = nullptr;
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

template <const PlanetSeries& S, int a>
[[gnu::always_inline]] inline void SetAnomaly(MeanAnomalies& m, double t) {
    constexpr MeanAnomaly anomaly = S.anomalies[a];
    m[anomaly.body] = Revolutions(anomaly.a, anomaly.b, t);
}

template <const PlanetSeries& S, int g>
[[gnu::always_inline]] inline void SumGroup(SeriesWork& w, const MeanAnomalies& m) {
    constexpr SeriesGroup group = S.groups[g];
    if constexpr (group.table != nullptr) {
        group.table(w, m);
    } else {
        BuildPerturberTable(w, m[group.perturber], group.imin, group.imax);
    }
    AddTerms(w, group.rows.row, group.rows.count);
}

}  // namespace detail

// The common part of every planet's routine: the mean anomalies at T, the own table, then each group's
// perturber table and rows, summed into w.dl, w.dr and w.db. The caller adds its own further terms and
// forms the position. Unrolled at compile time over the series list.
template <const PlanetSeries& S>
MeanAnomalies SumSeries(SeriesWork& w, double t) {
    static_assert(SeriesFits(S));
    w.t = t;
    w.dl = w.dr = w.db = 0.0;
    MeanAnomalies m{};
    [&]<int... a>(std::integer_sequence<int, a...>) {
        (detail::SetAnomaly<S, a>(m, t), ...);
    }
    (std::make_integer_sequence<int, S.anomalyCount>{});
    BuildOwnTable(w, m[S.body], S.OwnMin(), S.OwnMax());
    [&]<int... g>(std::integer_sequence<int, g...>) {
        (detail::SumGroup<S, g>(w, m), ...);
    }
    (std::make_integer_sequence<int, S.groupCount>{});
    return m;
}

// Stores the series output (R, B, L) in the geocentric and heliocentric fields of a planet's record and
// completes it.
void FinishPlanet(BodyPosition& rec, int number, double r, double b, double l, const Moment& m);

// Precesses Pluto's ecliptic longitude and latitude (degrees) from the equinox of 1950.0 to that of T.
void PrecessFrom1950(double& l, double& b, double t);

}  // namespace qz::astro
