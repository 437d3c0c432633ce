// Constants and shared internals of the engine's series routines (not part of the public interface).
#pragma once

#include "astro/angles.h"
#include "astro/ephemeris.h"

namespace qz::astro {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 6.283185307179586;
inline constexpr double kArcsecPerRad = 206264.8062;
inline constexpr double kDegToRad = 0.017453292519943295;
inline constexpr double kRadToDeg = 57.29577951308232;
inline constexpr double kHourToRad = 0.2617993877991494;  // one hour of sidereal time, 15 degrees

// Obliquity and nutation of one T, computed once and shared by every body of that moment.
const EphemerisState::Frame& FrameOf(double t);

// 2*pi*Frac(a + b*T): a mean argument given in revolutions.
inline double Revolutions(double a, double b, double t) {
    return kTwoPi * Frac(a + b * t);
}

// Own table of the body's mean anomaly m for j in jmin..jmax (jmin >= -kOwnOffset).
void BuildOwnTable(EphemerisState& ws, double m, int jmin, int jmax);
// Perturber table of the perturbing body's mean anomaly mp for i in imin..imax (imax <= 1).
void BuildPerturberTable(EphemerisState& ws, double mp, int imin, int imax);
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

// The packed form of a constant table, built at compile time: AddTerms(ws, Packed<kTable>).
template <const auto& rows>
inline constexpr auto Packed = PackRows(rows);

void AddTerms(EphemerisState& ws, const PackedTerm* rows, int count);
template <int N>
inline void AddTerms(EphemerisState& ws, const PackedRows<N>& rows) {
    AddTerms(ws, rows.row, N);
}

// A group's rows stay within its declared ranges, and every row with k > 0 follows the row with the
// same j and i and power k - 1. Checked at compile time for every table.
template <int N>
constexpr bool RowsFit(const Term (&rows)[N], int jmin, int jmax, int imin, int imax, int kmax) {
    for (int n = 0; n < N; ++n) {
        const Term& r = rows[n];
        if (r.j < jmin || r.j > jmax || r.i < imin || r.i > imax || r.k < 0 || r.k > kmax) return false;
        if (r.k > 0 && (n == 0 || rows[n - 1].j != r.j || rows[n - 1].i != r.i || rows[n - 1].k != r.k - 1))
            return false;
    }
    return true;
}

// Stores the series output (R, B, L) in the geocentric and heliocentric fields of a planet's record and
// completes it.
void FinishPlanet(BodyPosition& rec, int number, double r, double b, double l, double t);

// Precesses Pluto's ecliptic longitude and latitude (degrees) from the equinox of 1950.0 to that of T.
void PrecessFrom1950(double& l, double& b, double t);

}  // namespace qz::astro
