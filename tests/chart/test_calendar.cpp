// Calendar conversions and moment normalisation.
#include <gtest/gtest.h>

#include <cmath>

#include "chart/compute.h"
#include "chart/moment.h"
#include "chart/qzdoc.h"

namespace {

using namespace qz::chart;

// Pins the calendar arithmetic and the reading of clock times that charts are computed from. The
// calendar tests check CalendarToMjd and MjdToCalendar against known dates, then against each
// other, across the change from the Julian to the Gregorian calendar in October 1582. The moment
// tests run NormalizeMoment, which writes the local MJD, weekday and effective zone into the
// moment, may rewrite the place's zone, and returns a time that is 0 at Greenwich noon of 1
// January 2000. Two year notations meet here: input is a typed year with an era flag (1 for BC),
// while MjdToCalendar gives one signed year in which 1 BC is 0. The last chart-level test goes
// through ComputeChart to show that the zone rules reach the body positions.
TEST(Calendar, KnownDates) {
    // clang-format off
    const struct { int y, m, d, h, mi, s, era; double mjd; } cases[] = {
        {2000, 1, 1, 12, 0, 0, 0, 51544.5},
        {1858, 11, 17, 0, 0, 0, 0, 0.0},
        {1582, 10, 15, 0, 0, 0, 0, -100840.0},  // first Gregorian day
        {1582, 10, 4, 0, 0, 0, 0, -100841.0},   // last Julian day, the day before
        {1, 1, 1, 0, 0, 0, 0, -678577.0},       // 1 January AD 1, Julian
        {1, 1, 1, 0, 0, 0, 1, -678943.0},       // 1 January 1 BC (year 0, a leap year), Julian
        {4713, 1, 1, 12, 0, 0, 1, -2400000.5},  // JD 0
        {2024, 2, 29, 6, 30, 0, 0, 60369.0 + 6.5 / 24.0},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_NEAR(CalendarToMjd(c.y, c.m, c.d, c.h, c.mi, c.s, c.era), c.mjd, 1e-9)
            << c.y << "-" << c.m << "-" << c.d;
    // A 31st of a 30-day month is simply the next day.
    EXPECT_EQ(CalendarToMjd(2023, 4, 31, 0, 0, 0, 0), CalendarToMjd(2023, 5, 1, 0, 0, 0, 0));
}

TEST(Calendar, MjdToCalendar) {
    // MJD days begin at midnight, so the fraction .5 must come back as 12.0 hours.
    const CalendarDate d = MjdToCalendar(51544.5);
    EXPECT_EQ(d.year, 2000);
    EXPECT_EQ(d.month, 1);
    EXPECT_EQ(d.day, 1);
    EXPECT_DOUBLE_EQ(d.hours, 12.0);
    // The year goes in as 1 with era 1 and comes out as 0, so a result of MjdToCalendar can't be
    // passed back to CalendarToMjd without converting the year first.
    const CalendarDate bc = MjdToCalendar(CalendarToMjd(1, 3, 15, 0, 0, 0, 1));
    EXPECT_EQ(bc.year, 0);  // 1 BC
    EXPECT_EQ(bc.month, 3);
    EXPECT_EQ(bc.day, 15);
}

TEST(Calendar, RoundTripsOverFourteenThousandYears) {
    // February is listed with 29 days; the leap-year test below drops that day in common years.
    const int monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Steps of 7 share no factor with 4, 100 or 400, so they meet years of each leap-year kind.
    // From 1502 to 1699 the step is 1, because steps of 7 alone would go from 1579 to 1586 and
    // miss 1582.
    for (int year = -4000; year <= 9999; year += (year > 1500 && year < 1700) ? 1 : 7) {
        for (int month = 1; month <= 12; ++month) {
            for (int day : {1, 13, 28, monthDays[month - 1]}) {
                // The calendar in force is worked out here from the date itself, so the
                // expectation does not lean on the functions under test.
                const bool julian =
                    year < 1582 || (year == 1582 && (month < 10 || (month == 10 && day <= 4)));
                // The remainder test also holds for years before AD 1: -4 % 4 is 0 in C++, and a
                // negative non-zero remainder still means no leap year.
                const bool leap =
                    julian ? year % 4 == 0 : (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0));
                if (month == 2 && day == 29 && !leap) continue;
                // Of the days tried, this drops 13 October 1582; the 1st is still checked as
                // Julian, the 28th and 31st as Gregorian.
                if (year == 1582 && month == 10 && day > 4 && day < 15) continue;  // the days that never were
                const int era = year <= 0 ? 1 : 0;
                // Turns the signed year into the typed one: 0 becomes 1 BC and -4000 becomes 4001
                // BC.
                const int typed = year <= 0 ? 1 - year : year;
                const double mjd = CalendarToMjd(typed, month, day, 18, 45, 30, era);
                const CalendarDate back = MjdToCalendar(mjd);
                // ASSERT rather than EXPECT ends the test at the first wrong date, which would
                // otherwise be followed by thousands of similar messages.
                ASSERT_EQ(back.year, year) << year << "-" << month << "-" << day;
                ASSERT_EQ(back.month, month) << year << "-" << month << "-" << day;
                ASSERT_EQ(back.day, day) << year << "-" << month << "-" << day;
                // At MJDs of two to three million a double resolves about 5e-10 day, or 1e-8 hour,
                // so 1e-6 hour leaves room for rounding yet still catches an error of one second
                // (2.8e-4 hour).
                ASSERT_NEAR(back.hours, 18.0 + 45.0 / 60 + 30.0 / 3600, 1e-6);
            }
        }
    }
}

TEST(Calendar, ConsecutiveDaysAcrossTheReform) {
    // Whole-day MJDs are exact in a double, so the difference can be compared without a tolerance.
    EXPECT_EQ(CalendarToMjd(1582, 10, 15, 0, 0, 0, 0) - CalendarToMjd(1582, 10, 4, 0, 0, 0, 0), 1.0);
    // Every day of a long stretch is exactly one after the day before.
    double prev = CalendarToMjd(1, 1, 1, 0, 0, 0, 1);
    // The 2999 days run from 1 BC into AD 8. They cross the step from 1 BC to AD 1, where the
    // typed year goes from 1 to 1 and only the era changes, and the leap days of 1 BC, AD 4 and AD
    // 8.
    for (double mjd = prev + 1; mjd < prev + 3000; mjd += 1) {
        const CalendarDate d = MjdToCalendar(mjd);
        const int era = d.year <= 0 ? 1 : 0;
        EXPECT_EQ(CalendarToMjd(d.year <= 0 ? 1 - d.year : d.year, d.month, d.day, 0, 0, 0, era), mjd);
    }
}

TEST(Calendar, WhichDatesExist) {
    // clang-format off
    const struct { int y, m, d, era; bool exists; } cases[] = {
        {2024, 2, 29, 0, true},   {2023, 2, 29, 0, false},  {2000, 2, 29, 0, true},
        {1900, 2, 29, 0, false},  {1600, 2, 29, 0, true},   {1700, 2, 29, 0, false},
        {1500, 2, 29, 0, true},   // Julian: every fourth year
        {1300, 2, 29, 0, true},   {1501, 2, 29, 0, false},
        {1, 2, 29, 1, true},      // 1 BC is year 0 of the Julian count, a leap year
        {4, 2, 29, 1, false},     {5, 2, 29, 1, true},
        {2023, 2, 30, 0, false},  {2023, 4, 31, 0, false},  {2023, 4, 30, 0, true},
        {2023, 12, 31, 0, true},  {2023, 1, 0, 0, false},   {2023, 13, 1, 0, false},
        {1582, 10, 4, 0, true},   {1582, 10, 5, 0, false},  {1582, 10, 14, 0, false},
        {1582, 10, 15, 0, true},  {1582, 10, 31, 0, true},  {1582, 10, 10, 1, true},  // BC: no reform
    };
    // clang-format on
    for (const auto& c : cases) {
        // The year is passed as typed, with its era: 5 BC is year -4 and has a 29 February, 4 BC
        // is year -3 and has none.
        EXPECT_EQ(DateExists(c.y, c.m, c.d, c.era), c.exists)
            << c.y << (c.era ? " BC-" : "-") << c.m << "-" << c.d;
    }
    // In the Gregorian calendar 1900 is divisible by 100 but not by 400, hence 28 days.
    EXPECT_EQ(DaysInMonth(1900, 2, 0), 28);
    EXPECT_EQ(DaysInMonth(1900, 2, 1), 28);  // 1900 BC is year -1899
    EXPECT_EQ(DaysInMonth(1901, 2, 1), 29);  // -1900, divisible by 4: Julian leap year
}

TEST(Calendar, ClockReadingOfAnInstant) {
    // clang-format off
    const struct { long long unix; double ahead; int y, m, d, h, mi, s; } cases[] = {
        {0, 0.0, 1970, 1, 1, 0, 0, 0},
        {1700000000, 0.0, 2023, 11, 14, 22, 13, 20},
        {1700000000, 10.0, 2023, 11, 15, 8, 13, 20},
        {1700000000, -5.0, 2023, 11, 14, 17, 13, 20},
        {1700000000, 5.75, 2023, 11, 15, 3, 58, 20},
        {951782400, 0.0, 2000, 2, 29, 0, 0, 0},        // a leap day
        {-1, 0.0, 1969, 12, 31, 23, 59, 59},
        {-62135596800LL, 0.0, 1, 1, 1, 0, 0, 0},       // 1 January AD 1, proleptic Gregorian
        {4102444800LL, 0.0, 2100, 1, 1, 0, 0, 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The second argument is in hours ahead of universal time and may be fractional: 22:13:20
        // plus 5.75 hours is 03:58:20 on the next day.
        const MomentData m = ClockReadingAt(c.unix, c.ahead);
        EXPECT_EQ(m.nYear, c.y) << c.unix;
        EXPECT_EQ(m.nMonth, c.m) << c.unix;
        EXPECT_EQ(m.nDay, c.d) << c.unix;
        EXPECT_EQ(m.nHour, c.h) << c.unix;
        EXPECT_EQ(m.nMinute, c.mi) << c.unix;
        EXPECT_EQ(m.nSecond, c.s) << c.unix;
        // No row falls before AD 1, so the era stays 0. The AD 1 row counts in the Gregorian
        // calendar and lies at MJD 40587 - 719162 = -678575, two days from what CalendarToMjd
        // gives for the same numbers, so the read-back below would not hold for it.
        EXPECT_EQ(m.nEra, 0);
    }
    // Read back with its zone, the reading is the instant it was made from.
    MomentData m = ClockReadingAt(1700000000, 10.0);
    // The values are place index, latitude degrees and minutes, longitude degrees and minutes,
    // west flag, south flag and zone. The zone must equal the hours given to ClockReadingAt.
    PlaceData place{2, 43, 8, 131, 54, 0, 0, 10.0f};
    NormalizeMoment(m, place);
    // dMjd holds the local clock, so the zone is taken off to reach universal time. 40587 is the
    // MJD of 1 January 1970, where Unix time starts.
    EXPECT_NEAR(m.dMjd - m.dZone / 24.0, 40587.0 + 1700000000 / 86400.0, 1e-9);
}

TEST(Moment, Normalisation) {
    PlaceData place;
    place.nLatDeg = 43;
    place.nLatMin = 8;
    place.nLonDeg = 131;
    place.nLonMin = 54;
    place.fZone = 10.0f;
    MomentData m;
    m.nYear = 2000;
    m.nMonth = 1;
    m.nDay = 1;
    m.nHour = 22;
    m.nMinute = 0;
    m.nSecond = 0;
    // 22:00 in a zone 10 hours ahead is 12:00 universal time, so the returned time is 0 while dMjd
    // keeps the local 22:00.
    const double t = NormalizeMoment(m, place);
    EXPECT_DOUBLE_EQ(m.dZone, 10.0);
    EXPECT_NEAR(m.dMjd, 51544.5 + 10.0 / 24, 1e-9);
    EXPECT_NEAR(t, 0.0, 1e-12);
    EXPECT_EQ(m.nWeekday, 6);  // Saturday
    EXPECT_NEAR(PlaceLongitude(place), 131.9, 1e-12);
    EXPECT_NEAR(PlaceLatitude(place), 43.0 + 8.0 / 60, 1e-12);

    // Greenwich noon of 1 January 2000 is T = 0.
    PlaceData greenwich;
    // Minute, second, era, DST and LMT are left unset here, and so is the whole place above: the
    // exact zero below also requires their defaults to mean Greenwich time on the full hour.
    MomentData noon;
    noon.nYear = 2000;
    noon.nMonth = 1;
    noon.nDay = 1;
    noon.nHour = 12;
    EXPECT_DOUBLE_EQ(NormalizeMoment(noon, greenwich), 0.0);
    EXPECT_DOUBLE_EQ(noon.dMjd, 51544.5);
}

TEST(Moment, ZonesDstAndLocalMeanTime) {
    struct Case {
        const char* what;
        int west, lonDeg, lonMin;
        float zone;
        // When false, a positive zone at a western place is read as west of Greenwich, so 5
        // becomes -5; when true, the sign is taken as it stands, which lets Madrid be west in
        // longitude and +1 in zone.
        bool signedZones;
        // DST adds one hour to the zone. LMT replaces the zone by longitude / 15, so 131.9 degrees
        // east gives about 8.793 hours, and DST then adds nothing.
        int dst, lmt;
        double dZone;
        float storedZone;  // the place's zone after the normalisation
    };
    // clang-format off
    const Case cases[] = {
        {"New York, summer",                        1,  74,  0,  5.0f,  false, 1, 0, -4.0,  -5.0f},
        {"New York, winter",                        1,  74,  0,  5.0f,  false, 0, 0, -5.0,  -5.0f},
        {"New York, signed, summer",                1,  74,  0, -5.0f,  true,  1, 0, -4.0,  -5.0f},
        {"New York, stored negative, summer",       1,  74,  0, -5.0f,  false, 1, 0, -4.0,  -5.0f},
        {"London, summer",                          1,   0,  7,  0.0f,  false, 1, 0,  1.0,   0.0f},
        {"Madrid",                                  1,   3, 42,  1.0f,  true,  0, 0,  1.0,   1.0f},
        {"Madrid, summer",                          1,   3, 42,  1.0f,  true,  1, 0,  2.0,   1.0f},
        {"Madrid read the older way",               1,   3, 42,  1.0f,  false, 0, 0, -1.0,  -1.0f},
        {"Moscow, summer",                          0,  37, 35,  3.0f,  false, 1, 0,  4.0,   3.0f},
        {"Kathmandu",                               0,  85, 19,  5.75f, false, 0, 0,  5.75,  5.75f},
        {"Chatham",                                 1, 176, 33, 12.75f, true,  0, 0, 12.75, 12.75f},
        {"Chatham, summer",                         1, 176, 33, 12.75f, true,  1, 0, 13.75, 12.75f},
        {"LMT ignores DST",                         0, 131, 54, 10.0f,  false, 1, 1, 131.9 / 15.0, 10.0f},
        {"LMT in the west leaves the zone as typed", 1, 118, 15,  8.0f,  false, 0, 1, -118.25 / 15.0, 8.0f},
    };
    // clang-format on
    for (const Case& c : cases) {
        PlaceData p;
        p.bWest = static_cast<std::int8_t>(c.west);
        p.nLonDeg = static_cast<std::uint8_t>(c.lonDeg);
        p.nLonMin = static_cast<std::uint8_t>(c.lonMin);
        p.fZone = c.zone;
        MomentData m;
        m.nDst = c.dst;
        m.nLmt = c.lmt;
        // The place is changed too: its zone gets the sign it was read with, but never the DST
        // hour, which goes into dZone alone.
        NormalizeMoment(m, p, c.signedZones);
        EXPECT_NEAR(m.dZone, c.dZone, 1e-12) << c.what;
        EXPECT_EQ(p.fZone, c.storedZone) << c.what;
        // The second pass starts from the zone written back by the first. For New York in summer
        // that is -5, which must give -4 again: neither the sign nor the DST hour may be applied
        // twice.
        NormalizeMoment(m, p, c.signedZones);  // a second normalisation reads the same
        EXPECT_NEAR(m.dZone, c.dZone, 1e-12) << c.what;
        EXPECT_EQ(p.fZone, c.storedZone) << c.what;
    }
}

// Each clock reading gives the chart of the same instant typed in universal time at the same place.
TEST(Moment, ZonedChartIsTheChartOfTheSameUniversalTime) {
    struct Clock {
        int year, month, day, hour, minute, second;
    };
    struct Case {
        const char* what;
        PlaceData place;
        bool signedZones;
        int dst, lmt;
        // The universal reading is the local one minus the effective zone, worked out by hand.
        // Chatham in summer is 13:45 ahead, so 12:00 becomes 22:15 the day before; LMT at 131°54'
        // E is 8:47:36 ahead, so 12:00 becomes 03:12:24.
        Clock local, universal;
    };
    // clang-format off
    const Case cases[] = {
        {"New York, summer",  {-1, 40, 43,  74,  0, 1, 0,   5.0f},  false, 1, 0, {1990, 7, 4, 12, 0, 0}, {1990, 7, 4, 16, 0, 0}},
        {"New York, winter",  {-1, 40, 43,  74,  0, 1, 0,   5.0f},  false, 0, 0, {1990, 1, 15, 12, 0, 0}, {1990, 1, 15, 17, 0, 0}},
        {"New York, signed",  {-1, 40, 43,  74,  0, 1, 0,  -5.0f},  true,  1, 0, {1990, 7, 4, 12, 0, 0}, {1990, 7, 4, 16, 0, 0}},
        {"London, summer",    {-1, 51, 30,   0,  7, 1, 0,   0.0f},  false, 1, 0, {1990, 7, 4, 12, 0, 0}, {1990, 7, 4, 11, 0, 0}},
        {"Madrid",            {-1, 40, 25,   3, 42, 1, 0,   1.0f},  true,  0, 0, {1990, 1, 15, 12, 0, 0}, {1990, 1, 15, 11, 0, 0}},
        {"Madrid, summer",    {-1, 40, 25,   3, 42, 1, 0,   1.0f},  true,  1, 0, {1990, 7, 4, 12, 0, 0}, {1990, 7, 4, 10, 0, 0}},
        {"Moscow, summer",    {-1, 55, 45,  37, 35, 0, 0,   3.0f},  false, 1, 0, {1990, 7, 4, 12, 0, 0}, {1990, 7, 4, 8, 0, 0}},
        {"Kathmandu",         {-1, 27, 42,  85, 19, 0, 0,   5.75f}, false, 0, 0, {1990, 7, 4, 12, 0, 0}, {1990, 7, 4, 6, 15, 0}},
        {"Chatham",           {-1, 43, 57, 176, 33, 1, 1,  12.75f}, true,  0, 0, {1990, 1, 15, 12, 0, 0}, {1990, 1, 14, 23, 15, 0}},
        {"Chatham, summer",   {-1, 43, 57, 176, 33, 1, 1,  12.75f}, true,  1, 0, {1990, 1, 15, 12, 0, 0}, {1990, 1, 14, 22, 15, 0}},
        {"LMT, east",         {-1, 43,  8, 131, 54, 0, 0,  10.0f},  false, 1, 1, {1990, 7, 4, 12, 0, 0}, {1990, 7, 4, 3, 12, 24}},
        {"LMT, west",         {-1, 33, 52, 118, 15, 1, 0,   8.0f},  false, 0, 1, {1990, 7, 4, 12, 0, 0}, {1990, 7, 4, 19, 53, 0}},
    };
    // clang-format on
    const auto chart = [](const PlaceData& place, bool signedZones, int dst, int lmt, const Clock& clock) {
        CQZDoc doc;
        // Must be set before ComputeChart, which reads the zones while computing.
        doc.m_extension.signedZones = signedZones;
        doc.m_natalPlace = place;
        doc.m_natal = MomentData{};
        doc.m_natal.nYear = clock.year;
        doc.m_natal.nMonth = clock.month;
        doc.m_natal.nDay = clock.day;
        doc.m_natal.nHour = clock.hour;
        doc.m_natal.nMinute = clock.minute;
        doc.m_natal.nSecond = clock.second;
        doc.m_natal.nDst = dst;
        doc.m_natal.nLmt = lmt;
        // The transit repeats the birth data, so the whole document rests on a single clock
        // reading and place.
        doc.m_transit = doc.m_natal;
        doc.m_transitPlace = doc.m_natalPlace;
        ComputeChart(doc);
        return doc;
    };
    for (const Case& c : cases) {
        const CQZDoc zoned = chart(c.place, c.signedZones, c.dst, c.lmt, c.local);
        // Only the zone changes; the coordinates stay, since the Lagna depends on them as well as
        // on the instant.
        PlaceData greenwichTime = c.place;
        greenwichTime.fZone = 0.0f;
        const CQZDoc universal = chart(greenwichTime, true, 0, 0, c.universal);
        EXPECT_NEAR(zoned.m_natal.dMjd - zoned.m_natal.dZone / 24.0, universal.m_natal.dMjd, 1e-9) << c.what;
        // The same instant up to the rounding of the MJD: the Lagna moves 1e-7 degrees in 0.03 ms.
        for (int b = 0; b < kSpeedBodies; ++b) {
            EXPECT_NEAR(zoned.m_bodies[b].dLon, universal.m_bodies[b].dLon, 1e-7) << c.what << ", body " << b;
            EXPECT_EQ(zoned.m_bodies[b].nSign, universal.m_bodies[b].nSign) << c.what << ", body " << b;
            // Chart 0 carries the body's own longitude unchanged, so this comparison is exact.
            EXPECT_EQ(zoned.m_bodies[b].aCharts[0].dLon, zoned.m_bodies[b].dLon) << c.what << ", body " << b;
        }
    }
}

TEST(Moment, ZoneThatIsNotANumber) {
    // Only a damaged chart file can hold one; the clock is then read as universal time.
    for (float zone : {NAN, INFINITY, -INFINITY}) {
        PlaceData p;
        p.fZone = zone;
        MomentData m;
        m.nYear = 2000;
        m.nMonth = 1;
        m.nDay = 1;
        m.nHour = 12;
        // Comparing with 0.0 also rules out a NaN that slipped through, as NaN equals nothing.
        EXPECT_EQ(NormalizeMoment(m, p), 0.0);
        EXPECT_EQ(m.dZone, 0.0);
    }
}

TEST(Moment, WeekdaysAtEveryHour) {
    // 3 January 2000 was a Monday; the weekday holds from midnight to the last second of the day.
    PlaceData p;
    // Two weeks, 3 to 16 January, take the weekday through its wrap from 6 to 0 twice.
    for (int day = 0; day < 14; ++day) {
        for (int hour : {0, 1, 12, 23}) {
            MomentData m;
            m.nYear = 2000;
            m.nMonth = 1;
            m.nDay = 3 + day;
            m.nHour = hour;
            // Hour 23 is tried as 23:59:59, where rounding up would already give the next day's
            // weekday.
            m.nMinute = hour == 23 ? 59 : 0;
            m.nSecond = hour == 23 ? 59 : 0;
            NormalizeMoment(m, p);
            // Days count from Sunday as 0: 3 January gives 1, and 9 January gives (1 + 6) % 7 = 0.
            EXPECT_EQ(m.nWeekday, (1 + day) % 7) << "day " << 3 + day << " hour " << hour;
        }
    }
}

}  // namespace
