// Instants and clock readings of a chart's moments, and the steps across months, leap days, eras and the
// calendar change of 1582.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "chart/compute.h"
#include "chart/moment.h"
#include "events/clock.h"

namespace qz::events {
namespace {

using chart::CQZDoc;

// A chart whose transit reads r on a clock of the given zone (hours east).
CQZDoc TransitAt(const ClockReading& r, float zone = 10.0f) {
    CQZDoc doc;
    doc.m_natal.nYear = 1975;
    doc.m_natal.nMonth = 3;
    doc.m_natal.nDay = 5;
    doc.m_transitPlace.fZone = zone;
    WriteReading(r, doc.m_transit);
    chart::ComputeChart(doc);
    return doc;
}

std::string Text(const ClockReading& r) {
    return IsoText(r);
}

TEST(Clock, ReadingsAndInstantsAgreeWithTheChartsCalendar) {
    // 1 January 2000 12:00 UT is MJD 51544.5, T = 0.
    const ClockReading noon{2000, 1, 1, 12, 0, 0};
    EXPECT_EQ(ClockSeconds(noon), 51544 * kSecondsPerDay + 43200);
    EXPECT_DOUBLE_EQ(JulianDayOf(ClockSeconds(noon)), 2451545.0);
    EXPECT_DOUBLE_EQ(CenturiesOf(ClockSeconds(noon)), 0.0);
    // Round trips over the whole range, the calendar change and the era boundary included.
    for (const ClockReading& r : {ClockReading{-9998, 1, 1, 0, 0, 0}, ClockReading{-43, 3, 15, 12, 0, 0},
                                  ClockReading{0, 12, 31, 23, 59, 59}, ClockReading{1, 1, 1, 0, 0, 0},
                                  ClockReading{1582, 10, 4, 23, 59, 59}, ClockReading{1582, 10, 15, 0, 0, 0},
                                  ClockReading{9999, 12, 31, 23, 59, 59}}) {
        EXPECT_EQ(ReadingOfClockSeconds(ClockSeconds(r)), r) << Text(r);
    }
    EXPECT_EQ(ClockSeconds({1582, 10, 15, 0, 0, 0}) - ClockSeconds({1582, 10, 4, 0, 0, 0}), kSecondsPerDay);
    EXPECT_EQ(Text({-43, 3, 15, 12, 0, 0}), "-0043-03-15T12:00:00");
    EXPECT_EQ(Text({2024, 2, 29, 7, 5, 3}), "2024-02-29T07:05:03");

    // A moment's instant: its reading less its zone (with DST), and the engine's T as the chart has it.
    CQZDoc doc = TransitAt({2024, 7, 1, 12, 0, 0}, 3.0f);
    doc.m_transit.nDst = 1;
    chart::ComputeTransit(doc);
    EXPECT_EQ(OffsetSeconds(doc, Which::kTransit), 4 * 3600);
    const Instant t = MomentInstant(doc, Which::kTransit);
    EXPECT_EQ(t, ClockSeconds({2024, 7, 1, 8, 0, 0}));
    EXPECT_NEAR(CenturiesOf(t), chart::CenturiesOf(doc.m_transit), 1e-14);
    // Local mean time at 131°54' E: 8 h 47 min 36 s.
    doc.m_transit.nLmt = 1;
    doc.m_transitPlace.nLonDeg = 131;
    doc.m_transitPlace.nLonMin = 54;
    EXPECT_EQ(OffsetSeconds(doc, Which::kTransit), 8 * 3600 + 47 * 60 + 36);
}

TEST(Clock, CalendarFacts) {
    EXPECT_EQ(DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DaysInMonth(2023, 2), 28);
    EXPECT_EQ(DaysInMonth(1900, 2), 28);  // Gregorian
    EXPECT_EQ(DaysInMonth(1500, 2), 29);  // Julian
    EXPECT_EQ(DaysInMonth(0, 2), 29);     // 1 BC, a Julian leap year
    EXPECT_TRUE(DateExists(1582, 10, 4));
    EXPECT_FALSE(DateExists(1582, 10, 5));
    EXPECT_FALSE(DateExists(1582, 10, 14));
    EXPECT_TRUE(DateExists(1582, 10, 15));
    EXPECT_FALSE(DateExists(2023, 2, 29));
}

struct StepCase {
    ClockReading from;
    StepSize step;
    int count;
    ClockReading to;
};

class Steps : public testing::TestWithParam<StepCase> {};

TEST_P(Steps, LandOnTheReadingOfTheMomentsClock) {
    const StepCase& c = GetParam();
    CQZDoc doc = TransitAt(c.from);
    ASSERT_TRUE(StepMoment(doc, Which::kTransit, c.step, c.count)) << Text(c.from);
    EXPECT_EQ(Text(ReadingOf(doc.m_transit)), Text(c.to))
        << Text(c.from) << " + " << c.count << " x " << StepName(c.step);
    // The moment is normalised, and its instant is the reading less the zone.
    EXPECT_DOUBLE_EQ(doc.m_transit.dMjd,
                     chart::CalendarToMjd(doc.m_transit.nYear, doc.m_transit.nMonth, doc.m_transit.nDay,
                                          doc.m_transit.nHour, doc.m_transit.nMinute, doc.m_transit.nSecond,
                                          doc.m_transit.nEra));
    EXPECT_EQ(MomentInstant(doc, Which::kTransit), ClockSeconds(c.to) - 10 * 3600);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Boundaries, Steps, testing::Values(
    // A month on from the 31st keeps to the month's last day; leap days by the calendar of the date.
    StepCase{{2023, 1, 31, 10, 0, 0},   StepSize::kMonth,  1, {2023, 2, 28, 10, 0, 0}},
    StepCase{{2024, 1, 31, 10, 0, 0},   StepSize::kMonth,  1, {2024, 2, 29, 10, 0, 0}},
    StepCase{{2024, 3, 31, 10, 0, 0},   StepSize::kMonth, -1, {2024, 2, 29, 10, 0, 0}},
    StepCase{{2023, 12, 31, 8, 0, 0},   StepSize::kMonth,  2, {2024, 2, 29, 8, 0, 0}},
    StepCase{{2024, 2, 29, 6, 30, 0},   StepSize::kYear,   1, {2025, 2, 28, 6, 30, 0}},
    StepCase{{2024, 2, 29, 6, 30, 0},   StepSize::kYear,   4, {2028, 2, 29, 6, 30, 0}},
    StepCase{{2024, 2, 29, 6, 30, 0},   StepSize::kDay,    1, {2024, 3, 1, 6, 30, 0}},
    StepCase{{2023, 2, 28, 23, 0, 0},   StepSize::kHour,   1, {2023, 3, 1, 0, 0, 0}},
    StepCase{{1900, 2, 28, 12, 0, 0},   StepSize::kDay,    1, {1900, 3, 1, 12, 0, 0}},
    StepCase{{1500, 2, 28, 12, 0, 0},   StepSize::kDay,    1, {1500, 2, 29, 12, 0, 0}},
    StepCase{{2024, 12, 31, 23, 59, 30}, StepSize::kMinute, 1, {2025, 1, 1, 0, 0, 30}},
    // 1 BC (year 0) to AD 1, both ways.
    StepCase{{0, 12, 31, 23, 30, 0},    StepSize::kHour,   1, {1, 1, 1, 0, 30, 0}},
    StepCase{{1, 1, 1, 0, 30, 0},       StepSize::kHour,  -1, {0, 12, 31, 23, 30, 0}},
    StepCase{{0, 6, 15, 12, 0, 0},      StepSize::kYear,   1, {1, 6, 15, 12, 0, 0}},
    StepCase{{1, 6, 15, 12, 0, 0},      StepSize::kYear,  -1, {0, 6, 15, 12, 0, 0}},
    StepCase{{0, 12, 15, 12, 0, 0},     StepSize::kMonth,  1, {1, 1, 15, 12, 0, 0}},
    StepCase{{-43, 3, 15, 12, 0, 0},    StepSize::kWeek,   1, {-43, 3, 22, 12, 0, 0}},
    // The calendar change: 4 October 1582 (Julian) was followed by 15 October (Gregorian).
    StepCase{{1582, 10, 4, 12, 0, 0},   StepSize::kDay,    1, {1582, 10, 15, 12, 0, 0}},
    StepCase{{1582, 10, 15, 12, 0, 0},  StepSize::kDay,   -1, {1582, 10, 4, 12, 0, 0}},
    StepCase{{1582, 10, 4, 23, 59, 0},  StepSize::kMinute, 1, {1582, 10, 15, 0, 0, 0}},
    StepCase{{1582, 10, 1, 9, 0, 0},    StepSize::kWeek,   1, {1582, 10, 18, 9, 0, 0}},
    StepCase{{1582, 9, 10, 9, 0, 0},    StepSize::kMonth,  1, {1582, 10, 15, 9, 0, 0}},
    StepCase{{1582, 11, 10, 9, 0, 0},   StepSize::kMonth, -1, {1582, 10, 15, 9, 0, 0}},
    StepCase{{1581, 10, 10, 9, 0, 0},   StepSize::kYear,   1, {1582, 10, 15, 9, 0, 0}},
    StepCase{{1582, 2, 28, 9, 0, 0},    StepSize::kYear,   2, {1584, 2, 28, 9, 0, 0}}));
// clang-format on

TEST(Clock, StepsStopAtTheYearsAChartRecords) {
    CQZDoc late = TransitAt({9999, 12, 31, 23, 59, 30});
    EXPECT_FALSE(StepMoment(late, Which::kTransit, StepSize::kMinute, 1));
    EXPECT_EQ(late.m_transit.nYear, 9999);
    EXPECT_EQ(late.m_transit.nSecond, 30);
    EXPECT_TRUE(StepMoment(late, Which::kTransit, StepSize::kMinute, -1));
    CQZDoc early = TransitAt({-9998, 3, 1, 0, 0, 0});
    EXPECT_FALSE(StepMoment(early, Which::kTransit, StepSize::kYear, -1));
    EXPECT_FALSE(StepMoment(early, Which::kTransit, StepSize::kWeek, -10));
    EXPECT_EQ(early.m_transit.nEra, 1);
    EXPECT_EQ(early.m_transit.nYear, 9999);
}

TEST(Clock, TheBirthMomentStepsOnItsOwnClock) {
    CQZDoc doc;
    doc.m_natal.nYear = 1975;
    doc.m_natal.nMonth = 3;
    doc.m_natal.nDay = 5;
    doc.m_natal.nHour = 23;
    doc.m_natal.nMinute = 59;
    doc.m_natalPlace.fZone = 3.0f;
    doc.m_transit.nYear = 2030;
    chart::ComputeChart(doc);
    ASSERT_TRUE(StepMoment(doc, Which::kBirth, StepSize::kMinute, 1));
    EXPECT_EQ(Text(ReadingOf(doc.m_natal)), "1975-03-06T00:00:00");
    EXPECT_EQ(doc.m_transit.nYear, 2030);
}

TEST(Clock, AZoneHistoryMovesTheZoneAndTheSummerFlag) {
    // A place on +1 that goes to summer time (+2) at 2024-03-31 01:00 UT.
    const Instant change = ClockSeconds({2024, 3, 31, 1, 0, 0});
    const ZoneHistory history = [change](Instant t) {
        return t < change ? ClockOffset{3600, false} : ClockOffset{3600, true};
    };
    CQZDoc doc = TransitAt({2024, 3, 31, 1, 30, 0}, 1.0f);
    ASSERT_TRUE(StepMoment(doc, Which::kTransit, StepSize::kHour, 1, history));
    EXPECT_EQ(Text(ReadingOf(doc.m_transit)), "2024-03-31T03:30:00");
    EXPECT_EQ(doc.m_transit.nDst, 1);
    EXPECT_FLOAT_EQ(doc.ZoneEast(doc.m_transitPlace), 1.0f);
    EXPECT_EQ(MomentInstant(doc, Which::kTransit), change + 1800);
    // Back across the change the flag goes again.
    ASSERT_TRUE(StepMoment(doc, Which::kTransit, StepSize::kHour, -1, history));
    EXPECT_EQ(Text(ReadingOf(doc.m_transit)), "2024-03-31T01:30:00");
    EXPECT_EQ(doc.m_transit.nDst, 0);
    // A month on is the same clock reading in summer time.
    CQZDoc winter = TransitAt({2024, 3, 15, 12, 0, 0}, 1.0f);
    ASSERT_TRUE(StepMoment(winter, Which::kTransit, StepSize::kMonth, 1, history));
    EXPECT_EQ(Text(ReadingOf(winter.m_transit)), "2024-04-15T12:00:00");
    EXPECT_EQ(winter.m_transit.nDst, 1);
    EXPECT_EQ(MomentInstant(winter, Which::kTransit), ClockSeconds({2024, 4, 15, 10, 0, 0}));
}

}  // namespace
}  // namespace qz::events
