// The two engines side by side: per body, the classic series against the precise engine at the same
// universal time (the delta T effect and the series' own error), the same with the classic series
// moved to terrestrial time (the series' error alone), the ascendant, and what the Vimsottari dasa
// dates of random charts move by. Prints the figures; the bounds catch an engine gone astray.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "astro/engine.h"
#include "chart/compute.h"
#include "chart/dasa.h"
#include "chart/qzdoc.h"

namespace qz::chart {
namespace {

using astro::Body;

struct Stat {
    double sum2 = 0.0, max = 0.0;
    int n = 0;
    void Add(double v) {
        sum2 += v * v;
        max = std::max(max, std::abs(v));
        ++n;
    }
    double Rms() const { return n ? std::sqrt(sum2 / n) : 0.0; }
};

double DiffArcsec(double a, double b) {
    double d = std::fmod(a - b, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d < -180.0) d += 360.0;
    return d * 3600.0;
}

constexpr const char* kNames[] = {"Sun",    "Moon", "Mercury", "Venus",  "Mars",    "Jupiter",
                                  "Saturn", "Rahu", "Ketu",    "Uranus", "Neptune", "Pluto"};

// Tropical longitudes of both engines at moments spread over [t0, t1] (Julian centuries of UT).
// The bound holds for every body, or (far from the present, where the classic series of Uranus,
// Neptune and Pluto were never meant to reach) for the Sun to Saturn and the nodes.
void CompareBodies(const char* span, double t0, double t1, int count, double bound, bool outerToo) {
    const astro::Engine& classic = astro::ClassicEngine();
    const astro::Engine& precise = astro::PreciseEngine(astro::NodeKind::kMean);
    Stat atUt[12], atTt[12], asc;
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> when(t0, t1), lat(-60.0, 60.0), lon(-180.0, 180.0);
    for (int i = 0; i < count; ++i) {
        const double t = when(rng);
        const astro::Moment p = precise.MomentAt(t, 0);
        const astro::Moment c = classic.MomentAt(t, 0);
        // The classic series at the terrestrial time the precise engine uses.
        const astro::Moment ct = classic.MomentAt(t + (p.jdTt - (2451545.0 + 36525.0 * t)) / 36525.0, 0);
        for (int b = 0; b < 12; ++b) {
            astro::BodyPosition rp, rc, rt;
            precise.Calc(static_cast<Body>(b), rp, p);
            classic.Calc(static_cast<Body>(b), rc, c);
            classic.Calc(static_cast<Body>(b), rt, ct);
            atUt[b].Add(DiffArcsec(rc.dTropLon, rp.dTropLon));
            atTt[b].Add(DiffArcsec(rt.dTropLon, rp.dTropLon));
        }
        // The sidereal ascendant with Lahiri's ayanamsa, as a chart has it.
        const double la = lat(rng), lo = lon(rng);
        astro::BodyPosition ap, ac;
        precise.Ascendant(ap, precise.FrameAt(t, 1), lo, la);
        classic.Ascendant(ac, classic.FrameAt(t, 1), lo, la);
        asc.Add(DiffArcsec(ac.dLon, ap.dLon));
    }
    std::printf("%s: classic minus precise, tropical longitude (\"): rms / max at UT; rms / max at TT\n",
                span);
    for (int b = 0; b < 12; ++b) {
        std::printf("  %-8s %10.1f %10.1f   %10.1f %10.1f\n", kNames[b], atUt[b].Rms(), atUt[b].max,
                    atTt[b].Rms(), atTt[b].max);
        if (outerToo || b < 9) {
            EXPECT_LT(atUt[b].max, bound) << span << " " << kNames[b];
        }
    }
    std::printf("  Lagna (Lahiri, 60S..60N) %.1f %.1f\n", asc.Rms(), asc.max);
}

TEST(EngineComparison, Years1900To2100) {
    CompareBodies("1900-2100", -1.0, 1.0, 2000, 120.0, true);
}

TEST(EngineComparison, AncientDates) {
    // About 1000, 500 BC and 2500 BC: the delta T effect grows to degrees on the Moon.
    CompareBodies("around 1000", -10.05, -9.95, 200, 1800.0, false);
    CompareBodies("around 500 BC", -25.05, -24.95, 200, 3.0 * 3600.0, false);
    CompareBodies("around 2500 BC", -45.05, -44.95, 200, 10.0 * 3600.0, false);
}

// The start of the second dasa (the end of the one running at birth) of random charts, 1900-2100,
// both engines; charts whose Moon changes nakshatra between the engines are counted apart.
TEST(EngineComparison, VimsottariDatesOfRandomCharts) {
    std::mt19937 rng(1000);
    std::uniform_int_distribution<int> year(1900, 2099), month(1, 12), day(1, 28), hour(0, 23), minute(0, 59);
    std::uniform_int_distribution<int> latDeg(0, 65), lonDeg(0, 179), flag(0, 1), zone(0, 12);
    Stat shift;
    double sum = 0.0, sumAbs = 0.0;
    int later = 0, otherLord = 0;
    const int charts = 1000;
    for (int i = 0; i < charts; ++i) {
        CQZDoc doc;
        doc.m_natal.nYear = year(rng);
        doc.m_natal.nMonth = month(rng);
        doc.m_natal.nDay = day(rng);
        doc.m_natal.nHour = hour(rng);
        doc.m_natal.nMinute = minute(rng);
        doc.m_natalPlace = PlaceData{-1,
                                     static_cast<std::uint8_t>(latDeg(rng)),
                                     0,
                                     static_cast<std::uint8_t>(lonDeg(rng)),
                                     0,
                                     static_cast<std::int8_t>(flag(rng)),
                                     static_cast<std::int8_t>(flag(rng)),
                                     static_cast<float>(zone(rng))};
        doc.m_transit = doc.m_natal;
        doc.m_transitPlace = doc.m_natalPlace;
        CQZDoc precise = doc;
        precise.m_extension.engine = 1;
        ComputeChart(doc);
        ComputeChart(precise);
        const DasaPeriods a = Dasas(doc), b = Dasas(precise);
        if (a[0].lord != b[0].lord) {
            ++otherLord;
            continue;
        }
        const double days = a[0].end - b[0].end;  // positive: the classic date is later
        shift.Add(days);
        sum += days;
        sumAbs += std::abs(days);
        later += days > 0.0 ? 1 : 0;
    }
    std::printf(
        "Vimsottari (Lahiri, 360-day years), classic minus precise over %d charts 1900-2100: mean %.2f "
        "days, mean of sizes %.2f, rms %.2f, max %.2f; classic later in %d; %d charts with another "
        "lord at birth\n",
        charts, sum / shift.n, sumAbs / shift.n, shift.Rms(), shift.max, later, otherLord);
    EXPECT_LT(shift.max, 30.0);
    EXPECT_GT(shift.n, charts * 9 / 10);
}

}  // namespace
}  // namespace qz::chart
