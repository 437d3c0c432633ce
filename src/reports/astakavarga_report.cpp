// The astakavarga table and the longevity estimates of the classical pinda methods.
#include "reports/astakavarga_report.h"

#include <cmath>
#include <cstdio>

#include "astro/angles.h"
#include "chart/names.h"

namespace qz::reports {

namespace {

using chart::CQZDoc;

constexpr const char* kRule = "----------------------------------------------------------------\r\n";

// Pinda multipliers: by sign (Aries .. Pisces) and by planet (Sun .. Saturn, index = body - 1).
constexpr int kSignMultiplier[12] = {7, 10, 8, 4, 10, 5, 7, 8, 9, 5, 11, 12};
constexpr int kPlanetMultiplier[7] = {5, 5, 8, 5, 10, 7, 5};

// Combustion orb from the Sun in degrees, by body index (Lagna and Sun: none).
constexpr double kCombustionOrb[8] = {0, 0, 12, 17, 14, 11, 10, 5};

constexpr double kSevenTwentySevenths = 0.25925925925925924;

// The reference points into the document, so it must not outlive it. The body index is not
// checked.
const chart::ChartEntry& D1(const CQZDoc& doc, int k) {
    return doc.m_bodies[k].aCharts[1];
}

// Angular distance 0 .. 180 between two longitudes.
double Separation(double a, double b) {
    // fmod keeps the sign of the difference, which fabs drops; 350 and 10 give 340, folded to 20,
    // in either order. Longitudes beyond 360 are fine.
    double d = std::fabs(std::fmod(a - b, 360.0));
    if (d > 180.0) d = 360.0 - d;
    return d;
}

bool IsBenefic(int k) {
    return chart::kBodies[static_cast<size_t>(k)].nature == 2;
}

bool IsOwnSign(int k, int sign) {
    const chart::BodyRow& row = chart::kBodies[static_cast<size_t>(k)];
    return sign == row.ownSign1 || sign == row.ownSign2;
}

// The ruler of the body's D-1 sign regards it as an enemy.
bool InEnemySign(const CQZDoc& doc, int k) {
    const int ruler = chart::kSigns[static_cast<size_t>(astro::Wrap(D1(doc, k).nSign, 12))].ruler;
    return chart::NaturalRelation(ruler, k) == 1;
}

// The comparison is strict, so the Moon exactly 12 degrees from the Sun is not combust, and the
// orb of 0 makes this false for Lagna and the Sun.
bool Combust(const CQZDoc& doc, int k) {
    return Separation(D1(doc, k).dLon, D1(doc, chart::kBodySun).dLon) < kCombustionOrb[k];
}

// Share lost by a body in a house of loss (h = 6 .. 11, 0-based): 1/(12 - h), half for a benefic.
double LossInHouse(int k, int h) {
    // House 6 costs 1/6 and house 11 everything, or 1/12 and 1/2 for a benefic. An h of 12 would
    // divide by zero, so callers wrap the house and test h >= 6 first.
    double r = 1.0 / (12 - h);
    if (IsBenefic(k)) r /= 2.0;
    return r;
}

// Unlike in PlanetYears, the reductions here multiply together. A ninth-chart longitude of 90
// gives 3; tripled it is 9, a benefic in house 6 keeps 8.25, and combustion leaves 4.125.
double AmsayuShare(const CQZDoc& doc, int k) {
    const chart::CBodyRecord& body = doc.m_bodies[k];
    const int sign = D1(doc, k).nSign;
    const int navSign = body.aCharts[9].nSign;
    double x = body.aCharts[9].dLon / 30.0;
    if (k != chart::kBodyLagna) {
        const bool exalted = sign == chart::kBodies[static_cast<size_t>(k)].exaltSign;
        // The factors do not add up: a body that earns the tripling is not also doubled for its
        // own sign. Lagna gets neither, but still goes through the reductions below.
        if (exalted || body.bRetro == 1) {
            x *= 3.0;
        } else if (sign == navSign || IsOwnSign(k, sign) || IsOwnSign(k, body.aCharts[3].nSign) ||
                   IsOwnSign(k, navSign)) {
            x *= 2.0;
        }
    }
    const int h = astro::Wrap(D1(doc, k).nHouse, 12);
    if (h >= 6) x = (1.0 - LossInHouse(k, h)) * x;
    if (InEnemySign(doc, k) && k != chart::kBodyMars && body.bRetro != 1) x = x * 2.0 / 3.0;
    // Venus and Saturn have combustion orbs but lose nothing here, whereas PlanetYears counts
    // their combustion.
    const bool burns = k == chart::kBodyMoon || k == chart::kBodyMars || k == chart::kBodyMercury ||
                       k == chart::kBodyJupiter;
    if (burns && Combust(doc, k)) x /= 2.0;
    return x;
}

// Adds the reduced bindus weighted by sign, then those of each planet's sign weighted by planet,
// so a sign holding two planets counts for both. With 3 bindus in Aries, and the Sun and Mars
// there, that sign yields 21 + 15 + 24 = 60.
double Pinda(const CQZDoc& doc, int k) {
    const std::uint8_t* r = D1(doc, k).aBinduReduced;
    int p = 0;
    for (int s = 0; s < 12; ++s) p += r[s] * kSignMultiplier[s];
    for (int j = chart::kBodySun; j <= chart::kBodySaturn; ++j)
        p += r[astro::Wrap(D1(doc, j).nSign, 12)] * kPlanetMultiplier[j - 1];
    return p;
}

// Years of a planet's pinda after the reductions: only the largest applicable fraction is taken off.
double PlanetYears(const CQZDoc& doc, int k, double v) {
    // Exactly 27 stays as it is; 28 becomes 1.
    if (v > 27.0) v -= 27.0;
    const chart::ChartEntry& e = D1(doc, k);
    const int h = astro::Wrap(e.nHouse, 12);
    const double third = 1.0 / 3.0;
    // f holds the largest fraction so far. The halves are assigned outright, so they must come
    // before the thirds, which are taken only when f is smaller.
    double f = 0.0;
    if (doc.m_houses[h].aTally[1][1] > 1) f = 0.5;
    // The sign opposite the exaltation sign: exaltation in sign 9 gives 15, wrapped to 3.
    if (e.nSign == astro::Wrap(chart::kBodies[static_cast<size_t>(k)].exaltSign + 6, 12)) f = 0.5;
    if (k != chart::kBodySun && Combust(doc, k)) f = 0.5;
    if (InEnemySign(doc, k) && f < third) f = third;
    if (h >= 6) {
        // This can exceed a half: a body that is not benefic loses all its years in house 11.
        const double r = LossInHouse(k, h);
        if (r > f) f = r;
    }
    if (k >= chart::kBodyMercury) {  // Mercury, Jupiter, Venus, Saturn: defeated in a planetary war
        for (int j = chart::kBodyMars; j <= chart::kBodySaturn; ++j) {
            if (j == k) continue;
            // The sum with 360 is kept: its rounding settles a body a hair short of 1 degree behind.
            const double d = astro::NormalizeDegrees(e.dLon - D1(doc, j).dLon + 360.0);
            // Only the body ahead by less than a degree loses: of two at 10.5 and 10.0, the one at
            // 10.5. At equal longitudes d is 0 for both. Several such neighbours still cost a
            // single third.
            if (d >= 0.0 && d < 1.0 && f < third) f = third;
        }
    }
    const double moonLat = doc.m_bodies[chart::kBodyMoon].dEclLat;
    const double sunLon = D1(doc, chart::kBodySun).dLon;
    const double moonLon = D1(doc, chart::kBodyMoon).dLon;
    if (k == chart::kBodySun && moonLat < 1.0 && Separation(sunLon, moonLon) < 1.0 && f < third) f = third;
    // The Moon is measured against the point opposite the Sun. With the Sun at 200 and the Moon at
    // 20.5, the separation from 380 is 0.5.
    if (k == chart::kBodyMoon && moonLat < 1.0 && Separation(moonLon, sunLon + 180.0) < 1.0 && f < third)
        f = third;
    return (1.0 - f) * v;
}

}  // namespace

// Lagna counts towards the amsayu sum but not towards planetYears; its own years alone make the
// nakshatrayu. The result starts zeroed, which the running sum relies on.
Longevity ComputeLongevity(const CQZDoc& doc) {
    Longevity out{};
    double planetYears = 0.0;
    for (int k = chart::kBodyLagna; k <= chart::kBodySaturn; ++k) {
        out.amsayuShare[k] = AmsayuShare(doc, k);
        out.amsayu += out.amsayuShare[k];
        out.pinda[k] = Pinda(doc, k);
        // A pinda of 108 gives 28 years before any reduction.
        double v = out.pinda[k] * kSevenTwentySevenths;
        if (k == chart::kBodyLagna) {
            // Lagna skips PlanetYears and only drops 100 years: a pinda of 432 gives 112, kept as
            // 12.
            if (v > 100.0) v -= 100.0;
        } else {
            v = PlanetYears(doc, k, v);
            planetYears += v;
        }
        out.years[k] = v;
    }
    // Converts years of 324 days into years of 365, so 73 becomes 64.8. Amsayu is not converted.
    out.astakavargayu = planetYears * 324.0 / 365.0;
    out.nakshatrayu = out.years[chart::kBodyLagna] * 324.0 / 365.0;
    return out;
}

std::string AstakavargaReport(const CQZDoc& doc) {
    std::string out = "ASTAKAVARGA OF THE CHART\r\n\r\n";
    out += kRule;
    out += "           Su    Mo    Ma    Me    Ju    Ve    Sa    Ra    SAV  \r\n";
    out += "           B A   B A   B A   B A   B A   B A   B A   B A   B  A \r\n";
    out += kRule;
    char buf[256];
    for (int s = 0; s < 12; ++s) {
        std::snprintf(buf, sizeof buf, "%-10s ", chart::SignName(s));
        out += buf;
        for (int k = chart::kBodySun; k <= chart::kBodyRahu; ++k) {
            std::snprintf(buf, sizeof buf, "%d/%d   ", D1(doc, k).aBindu[s], D1(doc, k).aBinduReduced[s]);
            out += buf;
        }
        // Lagna's entry supplies the SAV column, so the Lagna pinda is computed from these reduced
        // totals.
        const chart::ChartEntry& sav = D1(doc, chart::kBodyLagna);
        std::snprintf(buf, sizeof buf, "%2d/%-2d\r\n", sav.aBindu[s], sav.aBinduReduced[s]);
        out += buf;
    }
    out += kRule;

    const Longevity life = ComputeLongevity(doc);
    std::snprintf(buf, sizeof buf, "\r\nLife Span - Amsayu: \t%.2f years\r\n\r\n", life.amsayu);
    out += buf;
    out += "Sodya Pinda:\r\n";
    // Rahu has a column in the table above but no pinda, so this list stops at Saturn.
    for (int k = chart::kBodyLagna; k <= chart::kBodySaturn; ++k) {
        std::snprintf(buf, sizeof buf, " %s - %6.2f \t(%6.2f ye)\r\n", chart::BodyCode(k), life.pinda[k],
                      life.years[k]);
        out += buf;
    }
    // The break comes before the text here and in the next line, so the report ends without a line
    // break.
    std::snprintf(buf, sizeof buf, "\r\nLife Span - Astakavargayu: \t%.2f years", life.astakavargayu);
    out += buf;
    std::snprintf(buf, sizeof buf, "\r\nLife Span - Nakshatrayu: \t%.2f years", life.nakshatrayu);
    out += buf;
    return out;
}

}  // namespace qz::reports
