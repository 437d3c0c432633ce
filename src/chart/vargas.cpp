// Divisional charts. Each chart is computed from the sign s and the degrees d inside it, as the sign
// the part of s holding d maps to plus the position inside that part: the same value as stretching the
// longitude around the circle, but exact on the part boundaries, where the stretched form can land a
// rounding error on the wrong side of a sign.
#include "chart/vargas.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "astro/angles.h"
#include "chart/qzdoc.h"

namespace qz::chart {

namespace {

// Signs of the five parts of D-5 and of the trimsamsa; row 0 odd signs (Aries, Gemini, ...), row 1 even.
constexpr int kFivePartSigns[2][5] = {
    {0, 10, 8, 2, 6},  // Aries, Aquarius, Sagittarius, Gemini, Libra
    {1, 5, 11, 9, 7},  // Taurus, Virgo, Pisces, Capricorn, Scorpio
};

// Trimsamsa part boundaries in degrees of the sign; a part includes its lower bound.
constexpr double kTrimsamsaBounds[2][6] = {
    {0.0, 5.0, 10.0, 18.0, 25.0, 30.0},  // odd signs
    {0.0, 5.0, 12.0, 20.0, 25.0, 30.0},  // even signs
};

constexpr int kLeo = 4;
constexpr int kCancer = 3;

constexpr double kInv30 = 1.0 / 30.0;

// NormalizeDegrees(lon) for SplitLongitude, with NaN and the infinities counted as 0 (the start of
// Aries), so that a damaged record still gives sign indices in range.
double LongitudeOrAries(double lon) {
    const double r = astro::NormalizeDegrees(lon);
    return std::isnan(r) ? 0.0 : r;
}

// Whole parts of `width` degrees in x >= 0, exact: the estimate from the reciprocal is corrected with
// exact products, so a value on a boundary always starts the next part.
int WholeParts(double x, double width, double inverse, int maxParts) {
    int j = static_cast<int>(x * inverse);
    if (j > maxParts - 1) j = maxParts - 1;
    if (width * j > x) {
        --j;
    } else if (j + 1 < maxParts && width * (j + 1) <= x) {
        ++j;
    }
    return j;
}

// The most parts any chart divides a sign into (D-150).
constexpr int kMaxParts = 150;

// 30 i for i = 0 .. kMaxParts: the sign starts and the stretched part boundaries, exact.
struct MultiplesOf30 {
    double v[kMaxParts + 1] = {};
    constexpr MultiplesOf30() {
        for (int i = 0; i <= kMaxParts; ++i) v[i] = 30.0 * i;
    }
};
constexpr MultiplesOf30 kThirty;

// Divisional position `offset` degrees (0 <= offset < 30) into `sign` 0..11. A sum rounded up to the
// next sign's start belongs to that sign.
inline VargaPosition Place(int sign, double offset) {
    double lon = kThirty.v[sign] + offset;
    if (lon >= kThirty.v[sign + 1]) {
        sign = sign == 11 ? 0 : sign + 1;
        lon = kThirty.v[sign];
    }
    return {lon, sign};
}

// Charts dividing a sign into n equal parts: part j of sign s (p = s mod 2, q = s mod 3) goes to sign
// (ms s + mp p + mq q + base + mj j + m12 floor(j / 12)) mod 12. The last term serves D-108 and D-144,
// whose twelfths of a navamsa or a dvadasamsa start again from that part's own sign.
struct EqualDivision {
    int n, ms, mp, mq, base, mj, m12;
};

// n = 0: the chart is not one of equal parts (transit, D-2, D-5, D-30).
// clang-format off
constexpr EqualDivision kEqualDivisions[kChartCount] = {
    //   n  ms  mp  mq base mj m12
    {   0,  0,  0,  0,  0,  0,  0},  // transit
    {   1,  1,  0,  0,  0,  0,  0},  // D-1    the sign itself
    {   0,  0,  0,  0,  0,  0,  0},  // D-2    Leo and Cancer
    {   3,  1,  0,  0,  0,  4,  0},  // D-3    1st, 5th, 9th
    {   4,  1,  0,  0,  0,  3,  0},  // D-4    1st, 4th, 7th, 10th
    {   0,  0,  0,  0,  0,  0,  0},  // D-5    table of five parts
    {   6,  6,  0,  0,  0,  1,  0},  // D-6    the longitude times n
    {   7,  7,  0,  0,  0,  1,  0},  // D-7
    {   8,  8,  0,  0,  0,  1,  0},  // D-8
    {   9,  9,  0,  0,  0,  1,  0},  // D-9
    {  10,  1,  8,  0,  0,  1,  0},  // D-10   odd signs from themselves, even signs from the 9th
    {  11, 11,  0,  0,  0,  1,  0},  // D-11
    {  12,  1,  0,  0,  0,  1,  0},  // D-12   from the sign itself
    {  16, 16,  0,  0,  0,  1,  0},  // D-16
    {  20, 20,  0,  0,  0,  1,  0},  // D-20
    {  24,  0, 11,  0,  4,  1,  0},  // D-24   odd signs from Leo, even signs from Cancer
    {  27, 27,  0,  0,  0,  1,  0},  // D-27
    {   0,  0,  0,  0,  0,  0,  0},  // D-30   unequal parts
    {  40,  0,  6,  0,  0,  1,  0},  // D-40   odd signs from Aries, even signs from Libra
    {  45,  0,  0,  4,  0,  1,  0},  // D-45   movable from Aries, fixed from Leo, dual from Sagittarius
    {  60,  1,  0,  0,  0,  1,  0},  // D-60   from the sign itself
    {  81, 81,  0,  0,  0,  1,  0},  // D-81
    { 108,  9,  0,  0,  0,  1,  1},  // D-108  twelfths of each navamsa from the navamsa's sign
    { 144,  1,  0,  0,  0,  1,  1},  // D-144  twelfths of each dvadasamsa from the dvadasamsa's sign
    { 150,  1,  0,  0,  0,  1,  0},  // D-150  from the sign itself
};
// clang-format on

constexpr bool DivisorsAgree() {
    for (int k = 0; k < kChartCount; ++k)
        if (kEqualDivisions[k].n != 0 && kEqualDivisions[k].n != kVargaDivisor[k]) return false;
    return true;
}
static_assert(DivisorsAgree());

// The sign of part j of sign s in an equal-part chart, split into the two terms of the rule above:
// first[k][s], where part 0 of s goes, and step[k][j], the signs part j moves on from there (both mod 12).
struct EqualPartSigns {
    double parts[kChartCount];  // n as a double, for the stretching
    std::uint8_t first[kChartCount][12];
    std::uint8_t step[kChartCount][kMaxParts];
};

constexpr EqualPartSigns MakeEqualPartSigns() {
    EqualPartSigns t{};
    for (int k = 0; k < kChartCount; ++k) {
        const EqualDivision& e = kEqualDivisions[k];
        t.parts[k] = e.n;
        for (int s = 0; s < 12; ++s)
            t.first[k][s] =
                static_cast<std::uint8_t>((e.ms * s + e.mp * (s & 1) + e.mq * (s % 3) + e.base) % 12);
        for (int j = 0; j < e.n; ++j)
            t.step[k][j] = static_cast<std::uint8_t>((e.mj * j + e.m12 * (j / 12)) % 12);
    }
    return t;
}

constexpr bool PartsFit() {
    for (const EqualDivision& e : kEqualDivisions)
        if (e.n > kMaxParts) return false;
    return true;
}
static_assert(PartsFit());

constexpr EqualPartSigns kPartSigns = MakeEqualPartSigns();

// Position in equal-part chart `chart` of the point d degrees (0 <= d < 30, exact) into sign s. Inlined
// into the loop over the charts of a body, which is most of the divisional work.
[[gnu::always_inline]] inline VargaPosition EqualPartPosition(int chart, int s, double d) {
    const int n = kEqualDivisions[chart].n;
    // The sign stretched n times: part j (WholeParts with the boundaries from kThirty), and the
    // stretched position inside it.
    const double stretched = kPartSigns.parts[chart] * d;
    int j = static_cast<int>(stretched * kInv30);
    if (j > n - 1) j = n - 1;
    if (kThirty.v[j] > stretched) {
        --j;
    } else if (j + 1 < n && kThirty.v[j + 1] <= stretched) {
        ++j;
    }
    int sign = kPartSigns.first[chart][s] + kPartSigns.step[chart][j];
    if (sign >= 12) sign -= 12;
    return Place(sign, stretched - kThirty.v[j]);
}

// Trimsamsa factors stretching each part over 30 degrees.
constexpr double kTrimsamsaStretch[2][5] = {
    {6.0, 6.0, 30.0 / 8.0, 30.0 / 7.0, 6.0},
    {6.0, 30.0 / 7.0, 30.0 / 8.0, 6.0, 6.0},
};

// Position in chart 1..24 of the point d degrees (0 <= d < 30, exact) into sign s.
VargaPosition PositionInSign(int chart, int s, double d) {
    const int p = s & 1;
    switch (chart) {
        case 2: {  // hora: odd signs Leo then Cancer, even signs Cancer then Leo
            const int half = d >= 15.0 ? 1 : 0;
            const int cancer = (half + p) & 1;
            double l = 120.0 + 180.0 * cancer + 12.0 * (d - 15.0 * half);
            if (l >= 360.0) l -= 360.0;
            return {l, cancer ? kCancer : kLeo};
        }
        case 5: {
            const int k = WholeParts(d, 6.0, 1.0 / 6.0, 5);
            return Place(kFivePartSigns[p][k], 5.0 * (d - 6.0 * k));
        }
        case 17: {  // trimsamsa: five unequal parts
            const double* bounds = kTrimsamsaBounds[p];
            int i = 0;
            while (i < 4 && d >= bounds[i + 1]) ++i;
            return Place(kFivePartSigns[p][i], (d - bounds[i]) * kTrimsamsaStretch[p][i]);
        }
        default:
            return EqualPartPosition(chart < kFirstVargaEntry || chart > kLastVargaEntry ? 1 : chart, s, d);
    }
}

// Sign and degrees within it of a longitude in [0, 360); the degrees are exact.
void SplitLongitude(double lon, int& s, double& d) {
    s = WholeParts(lon, 30.0, kInv30, 12);
    d = lon - 30.0 * s;  // exact: lon and 30 s are within a factor of two
}

// Entry `chart` (2 .. 24) of a body d degrees into sign s; the Lagna's entry is already written when
// the body is the Lagna itself (charts are filled in increasing order), and its signs are 0..11.
template <int chart>
[[gnu::always_inline]] inline void SetDivisionalEntry(CBodyRecord& rec, const CBodyRecord& lagna, int s,
                                                      double d) {
    const VargaPosition pos =
        kEqualDivisions[chart].n != 0 ? EqualPartPosition(chart, s, d) : PositionInSign(chart, s, d);
    ChartEntry& entry = rec.aCharts[chart];
    entry.dLon = pos.dLon;
    entry.nSign = static_cast<std::uint8_t>(pos.nSign);
    entry.nHouse = static_cast<std::uint8_t>(astro::Wrap(pos.nSign - lagna.aCharts[chart].nSign, 12));
}

}  // namespace

VargaPosition DivisionalPosition(int chart, double lon) {
    int s;
    double d;
    SplitLongitude(LongitudeOrAries(lon), s, d);
    return PositionInSign(chart, s, d);
}

void ComputeDivisionalCharts(CQZDoc& doc, int body) {
    CBodyRecord& rec = doc.m_bodies[body];
    const CBodyRecord& lagna = doc.m_bodies[0];

    ChartEntry& rasi = rec.aCharts[1];
    rasi.dLon = rec.dLon;
    rasi.nSign = static_cast<std::uint8_t>(rec.nSign);
    rasi.nHouse = static_cast<std::uint8_t>(rec.nHouse);

    int s;
    double d;
    SplitLongitude(LongitudeOrAries(rec.dLon), s, d);
    // Charts 2 .. 24 unrolled, so that each chart's divisor, rule and table rows are constants.
    [&]<int... k>(std::integer_sequence<int, k...>) {
        (SetDivisionalEntry<k + 2>(rec, lagna, s, d), ...);
    }
    (std::make_integer_sequence<int, kLastVargaEntry - 1>{});

    const ChartEntry& navamsa = rec.aCharts[kNavamsaEntry];
    rec.dNavLon = navamsa.dLon;
    rec.nNavSign = navamsa.nSign;
    rec.nNavHouse = navamsa.nHouse;
}

}  // namespace qz::chart
