// The solar return against a brute-force scan of the Sun's sidereal longitude around the birthday, for
// AD and BC charts, both engines and three ayanamsas.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "astro/angles.h"
#include "chart/compute.h"
#include "events/search.h"
#include "events/solar_return.h"

namespace qz::events {
namespace {

using chart::CQZDoc;

struct Case {
    std::string name;
    int year, month, day, hour, era;  // the birth, as the record holds it
    chart::PlaceData place;
    int ayanamsa;
    int engine;
    int returnYear;  // astronomical
};

double ArcSecondsFromNatal(const EventSearch& search, const CQZDoc& doc, Instant t) {
    double d =
        astro::NormalizeDegrees(search.Longitude(chart::kBodySun, t) - doc.m_bodies[chart::kBodySun].dLon);
    if (d >= 180.0) d -= 360.0;
    return std::fabs(d) * 3600.0;
}

class SolarReturns : public testing::TestWithParam<Case> {};

TEST_P(SolarReturns, FindTheSecondTheSunComesBack) {
    const Case& c = GetParam();
    CQZDoc doc;
    doc.m_natalPlace = c.place;
    doc.m_natal.nYear = c.year;
    doc.m_natal.nMonth = c.month;
    doc.m_natal.nDay = c.day;
    doc.m_natal.nHour = c.hour;
    doc.m_natal.nMinute = 17;
    doc.m_natal.nSecond = 41;
    doc.m_natal.nEra = c.era;
    doc.m_nAyanamsaType = c.ayanamsa;
    doc.m_extension.engine = c.engine;
    doc.m_transitPlace = c.place;
    doc.m_transit = doc.m_natal;
    chart::ComputeChart(doc);

    const std::optional<Instant> found = SolarReturn(doc, c.returnYear);
    ASSERT_TRUE(found);
    const EventSearch search(doc);
    const double arc = ArcSecondsFromNatal(search, doc, *found);
    EXPECT_LT(arc, 1.0);
    std::printf("  %-18s %s  the Sun %.4f\" from the natal Sun\n", c.name.c_str(),
                IsoText(ReadingAt(doc, Which::kTransit, *found)).c_str(), arc);

    // The brute force: every minute of three weeks around the birthday, then every second around the
    // closest minute.
    ClockReading birthday = ReadingOf(doc.m_natal);
    birthday.year = c.returnYear;
    birthday.day = std::min(birthday.day, DaysInMonth(birthday.year, birthday.month));
    const Instant centre = InstantOfReading(doc, Which::kTransit, birthday);
    Instant best = centre;
    double bestArc = 1e9;
    for (Instant t = centre - 10 * kSecondsPerDay; t <= centre + 10 * kSecondsPerDay; t += 60) {
        const double arc = ArcSecondsFromNatal(search, doc, t);
        if (arc < bestArc) bestArc = arc, best = t;
    }
    for (Instant t = best - 120; t <= best + 120; ++t) {
        const double arc = ArcSecondsFromNatal(search, doc, t);
        if (arc < bestArc) bestArc = arc, best = t;
    }
    EXPECT_LT(bestArc, 1.0);
    EXPECT_LE(std::llabs(*found - best), 1) << "search " << IsoText(ReadingAt(doc, Which::kTransit, *found))
                                            << ", scan " << IsoText(ReadingAt(doc, Which::kTransit, best));

    // The transit set to it shows the Sun on the natal Sun, titled as a solar return; the birth stays.
    const chart::MomentData natal = doc.m_natal;
    ASSERT_TRUE(ApplySolarReturn(doc, c.returnYear));
    chart::ComputeTransit(doc);
    double d = std::fabs(doc.m_bodies[chart::kBodySun].aCharts[0].dLon - doc.m_bodies[chart::kBodySun].dLon);
    EXPECT_LT(std::min(d, 360.0 - d) * 3600.0, 1.0);
    EXPECT_EQ(doc.m_strTransitName, kSolarReturnTitle);
    EXPECT_EQ(MomentInstant(doc, Which::kTransit), *found);
    EXPECT_EQ(ReadingOf(doc.m_natal), ReadingOf(natal));
    // Within a few days of the birthday.
    EXPECT_LT(std::llabs(*found - centre), 5 * kSecondsPerDay);
}

const chart::PlaceData kKazan{-1, 55, 49, 49, 8, 0, 0, 3.0f};
const chart::PlaceData kAthens{-1, 37, 58, 23, 43, 0, 0, 2.0f};
const chart::PlaceData kNewYork{-1, 40, 42, 74, 0, 1, 0, 5.0f};

// clang-format off
INSTANTIATE_TEST_SUITE_P(Charts, SolarReturns, testing::Values(
    Case{"Lahiri1975", 1975, 3, 5, 14, 0, kKazan, 1, 0, 2024},
    Case{"Lahiri1975In2075", 1975, 3, 5, 14, 0, kKazan, 1, 0, 2075},
    Case{"Raman1950", 1950, 12, 31, 23, 0, kNewYork, 2, 0, 1999},
    Case{"Tropical1990", 1990, 7, 14, 6, 0, kNewYork, 0, 0, 2031},
    Case{"LeapDay2000", 2000, 2, 29, 12, 0, kKazan, 1, 0, 2023},
    Case{"Precise1975", 1975, 3, 5, 14, 0, kKazan, 1, 1, 2024},
    Case{"BC500", 500, 3, 21, 9, 1, kAthens, 1, 0, -469},
    Case{"BC1BeforeAD1", 1, 12, 25, 20, 1, kAthens, 1, 0, 1},
    Case{"BC3000Precise", 2999, 8, 1, 4, 1, kAthens, 1, 1, -2979}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });
// clang-format on

TEST(SolarReturn, OutsideTheRecordsYearsThereIsNone) {
    // Born at the end of 9998: the return of 9999 falls on 1 January 10000.
    CQZDoc doc;
    doc.m_natal.nYear = 9998;
    doc.m_natal.nMonth = 12;
    doc.m_natal.nDay = 31;
    doc.m_natal.nHour = 23;
    doc.m_natal.nMinute = 59;
    doc.m_transit = doc.m_natal;
    chart::ComputeChart(doc);
    EXPECT_FALSE(SolarReturn(doc, 9999));
    EXPECT_FALSE(SolarReturn(doc, 10000));
    EXPECT_TRUE(SolarReturn(doc, 9998));
    const chart::MomentData before = doc.m_transit;
    EXPECT_FALSE(ApplySolarReturn(doc, 9999));
    EXPECT_EQ(ReadingOf(doc.m_transit), ReadingOf(before));
}

}  // namespace
}  // namespace qz::events
