// The chart computation: whole-sign passes, aspects, tallies, the driver and the transit recomputation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "astro/engine.h"
#include "astro/ephemeris.h"
#include "chart/compute.h"
#include "chart/qzdoc.h"
#include "chart/status.h"

namespace qz::chart {
namespace {

// Only the six calendar fields are written. Era, daylight time, local mean time and results from
// an earlier computation stay as they were, so callers that need those set do it themselves.
void SetMoment(MomentData& m, int year, int month, int day, int hour, int minute, int second) {
    m.nYear = year;
    m.nMonth = month;
    m.nDay = day;
    m.nHour = hour;
    m.nMinute = minute;
    m.nSecond = second;
}

// A chart at the default place with transit = birth.
CQZDoc Chart(int year, int month, int day, int hour, int minute, int second) {
    CQZDoc doc;
    SetMoment(doc.m_natal, year, month, day, hour, minute, second);
    // The copy takes the whole moment and has to come before ComputeChart, which works out the
    // natal and the transit results from the inputs it finds in the document.
    doc.m_transit = doc.m_natal;
    ComputeChart(doc);
    return doc;
}

TEST(ComputePositions, DegreesNakshatraAndPadaOfALongitude) {
    struct Case {
        double lon;
        int sign, deg, min;
        double sec;
        int nakshatra, pada;
    };
    // The rows sit on or near the edges where truncation matters. 359.99 is 29.99 degrees into
    // sign 11: 0.99 of a degree is 59.4 minutes, and 0.4 of a minute is 24 seconds. A nakshatra
    // spans 13 degrees 20 minutes and a pada a quarter of it, so 30.0 / 13.333 = 2.25 gives
    // nakshatra 2 and, exactly on the border, pada 1.
    const Case cases[] = {
        {30.0, 1, 0, 0, 0.0, 2, 1},
        {359.99, 11, 29, 59, 24.0, 26, 3},
        {0.0, 0, 0, 0, 0.0, 0, 0},
        {13.0 + 1.0 / 3.0, 0, 13, 20, 0.0, 1, 0},  // the second nakshatra begins
        {123.5125, 4, 3, 30, 45.0, 9, 1},
    };
    for (const Case& c : cases) {
        CBodyRecord b;
        b.dLon = c.lon;
        SetDegreesAndNakshatra(b);
        EXPECT_EQ(SignOf(c.lon), c.sign) << c.lon;
        EXPECT_EQ(b.nDeg, c.deg) << c.lon;
        EXPECT_EQ(b.nMin, c.min) << c.lon;
        // Seconds are what remains after degrees and minutes are taken off, so they carry rounding
        // error and get a tolerance. The truncated integers must match exactly.
        EXPECT_NEAR(b.dSec, c.sec, 1e-6) << c.lon;
        EXPECT_EQ(b.nNakshatra, c.nakshatra) << c.lon;
        EXPECT_EQ(b.nPada, c.pada) << c.lon;
    }
    // The first argument is the sign looked at, the second the sign counted from. The result is
    // zero-based and wraps past Pisces: from 11 to 0 is one step, from 0 to 11 is eleven.
    EXPECT_EQ(HouseFrom(0, 11), 1);
    EXPECT_EQ(HouseFrom(11, 0), 11);
}

TEST(ComputeAspects, GrahaAndSignAspects) {
    // The names run in zodiac order from 0, so they equal the sign indices that AspectValue takes.
    enum { Ari, Tau, Gem, Can, Leo, Vir, Lib, Sco, Sag, Cap, Aqu, Pis };
    struct Case {
        // The body with index `from` stands in sign `source` and looks at sign `target`. Body
        // indices follow the document's records: 1 Sun, 3 Mars, 5 Jupiter, 7 Saturn, 8 Rahu, 9
        // Ketu.
        int target, from, source, want;
        const char* what;
    };
    // The wanted codes are 0 for no aspect, 1 for a planet's own aspect alone, 2 for the same
    // sign, 3 for a sign aspect alone and 4 for both together. Mars in Aries reaches Scorpio as
    // the 8th sign, and movable Aries also aspects fixed Scorpio, hence 4. Mars on Cancer has only
    // the 4th-sign aspect, hence 1.
    const Case cases[] = {
        {Leo, 5, Leo, 2, "own sign"},
        {Gem, 7, Sag, 4, "Saturn on Jupiter across dual signs"},
        {Sag, 5, Gem, 4, "Jupiter on Saturn across dual signs"},
        {Lib, 3, Ari, 1, "seventh, movable to movable"},
        {Can, 3, Ari, 1, "Mars 4th"},
        {Sco, 3, Ari, 4, "Mars 8th plus movable on fixed"},
        {Gem, 7, Ari, 1, "Saturn 3rd"},
        {Cap, 7, Ari, 1, "Saturn 10th"},
        {Leo, 5, Ari, 4, "Jupiter 5th plus movable on fixed"},
        {Sag, 8, Ari, 1, "Rahu 9th"},
        {Leo, 9, Ari, 4, "Ketu 5th plus movable on fixed"},
        {Can, 1, Ari, 0, "Sun 4th: nothing"},
        {Leo, 1, Ari, 3, "sign aspect only"},
        {Tau, 1, Ari, 0, "movable does not aspect the next fixed sign"},
        {Ari, 1, Tau, 0, "fixed does not aspect the previous movable sign"},
        {Can, 1, Tau, 3, "fixed on movable"},
        {Vir, 1, Gem, 3, "dual on dual"},
        {Cap, 3, Ari, 0, "Mars 10th: nothing"},
    };
    for (const Case& c : cases) EXPECT_EQ(AspectValue(c.target, c.from, c.source), c.want) << c.what;
    // HouseClass counts houses from 1, unlike HouseFrom, so the table is read at h - 1. Houses 1,
    // 4, 7 and 10 are class 1, houses 5 and 9 class 2, houses 6, 8 and 12 class 3, and houses 2, 3
    // and 11 class 4.
    const int classes[12] = {1, 4, 4, 1, 2, 3, 1, 3, 2, 1, 4, 3};
    for (int h = 1; h <= 12; ++h) EXPECT_EQ(HouseClass(h), classes[h - 1]) << h;
}

TEST(ComputeTallies, HouseOrderAndCountsAreRebuiltFromZero) {
    CQZDoc doc;
    // One chart entry is enough here, because ComputeTallies works on the entry it is given.
    // Houses and longitudes are set by hand for this entry only.
    const int k = 5;
    // Every body in its own house except three bodies in house 3 and Rahu, Ketu sharing house 9.
    const int house[10] = {0, 3, 3, 3, 1, 2, 4, 5, 9, 9};
    // The longitudes serve only to rank bodies that share a house, and they need not agree with
    // the house numbers above. What counts is the distance into the sign: 100, 95 and 110 give 10,
    // 5 and 20 degrees, so the Moon comes first, then the Sun, then Mars.
    const double lon[10] = {1.0, 100.0, 95.0, 110.0, 40.0, 70.0, 130.0, 160.0, 280.0, 280.0};
    for (int b = 0; b < 10; ++b) {
        doc.m_bodies[b].aCharts[k].nHouse = static_cast<std::uint8_t>(house[b]);
        doc.m_bodies[b].aCharts[k].dLon = lon[b];
    }
    // The first seven slots start at 7, so a count that is added to without being cleared first
    // comes out too high.
    for (CHouseRecord& h : doc.m_houses) std::memset(h.aTally[k], 7, 7);  // stale values
    ComputeTallies(doc, k);
    // The second call must change nothing. Counting on top of the first call's results would
    // double them.
    ComputeTallies(doc, k);
    // Sun 10, Moon 5, Mars 20 degrees into the sign; Rahu and Ketu equal: index order.
    EXPECT_EQ(doc.m_bodies[1].aCharts[k].nOrder, 1);
    EXPECT_EQ(doc.m_bodies[2].aCharts[k].nOrder, 0);
    EXPECT_EQ(doc.m_bodies[3].aCharts[k].nOrder, 2);
    EXPECT_EQ(doc.m_bodies[8].aCharts[k].nOrder, 0);
    EXPECT_EQ(doc.m_bodies[9].aCharts[k].nOrder, 1);
    EXPECT_EQ(doc.m_bodies[0].aCharts[k].nOrder, 0);
    struct Want {
        int house;
        std::uint8_t t[7];
    };
    // Slot 0 counts the Lagna and the planets, slot 1 leaves out the Lagna, Rahu and Ketu, and
    // slot 2 leaves out only the Lagna. House 9 with the two nodes therefore starts 2, 0, 2. In
    // these rows slots 3 and 4 split slot 2 between them: 2 + 1 for house 3, 2 + 0 for house 9.
    // House 6 is empty and must drop from the stale 7s to zeros.
    const Want wants[] = {
        {0, {1, 0, 0, 0, 0, 0, 0}},  // the Lagna alone counts only in [0]
        {3, {3, 3, 3, 2, 1, 0, 0}},  // Sun, Moon, Mars
        {9, {2, 0, 2, 2, 0, 0, 0}},  // Rahu, Ketu
        {1, {1, 1, 1, 0, 1, 0, 0}},  // Mercury
        {6, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Want& w : wants) {
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(doc.m_houses[w.house].aTally[k][i], w.t[i]) << w.house << " " << i;
    }
}

TEST(ComputeChartDriver, NewChartDefaultsAndTransitEqualToBirth) {
    CQZDoc doc;
    // A fixed creation time in place of the clock keeps the chart the same on each run.
    doc.NewDocumentAt(1173103629);
    EXPECT_EQ(doc.m_strName, "Current");
    EXPECT_EQ(doc.m_strSecondName, "Event");
    EXPECT_EQ(doc.m_strPlace, "Vladivostok");
    EXPECT_EQ(doc.m_strTransitPlace, "Vladivostok");
    EXPECT_EQ(doc.m_natalPlace.nPlaceIndex, 2);
    EXPECT_EQ(doc.m_natalPlace.nLatDeg, 43);
    EXPECT_EQ(doc.m_natalPlace.nLonMin, 54);
    EXPECT_EQ(doc.m_natalPlace.fZone, 10.0f);
    EXPECT_EQ(doc.m_nAyanamsaType, 1);
    EXPECT_EQ(doc.m_nYearType, 1);
    EXPECT_EQ(doc.m_nChartNumber, 1);
    EXPECT_EQ(doc.m_dPeriodDays, 30.0);
    EXPECT_EQ(doc.m_tCreated, 1173103629);
    EXPECT_EQ(doc.m_natal.nEra, 0);
    EXPECT_EQ(doc.m_transit.dMjd, doc.m_natal.dMjd);
    // This follows from year type 1, checked above.
    EXPECT_EQ(doc.m_dYearLength, 360.0);
    for (int b = 0; b < 13; ++b) {
        // Entry 0 of aCharts belongs to the transit, and the record's own dLon to the birth. With
        // both moments and places equal they must agree, within rounding.
        EXPECT_NEAR(doc.m_bodies[b].aCharts[0].dLon, doc.m_bodies[b].dLon, 1e-9) << b;
        EXPECT_EQ(doc.m_bodies[b].aCharts[0].nSign, doc.m_bodies[b].nSign) << b;
    }
    EXPECT_EQ(doc.m_bTransitDay, doc.m_bDayBirth);
    // Entry 1 is the birth chart itself, so its sign repeats the sign in the body's record.
    for (int b = 0; b < 19; ++b) EXPECT_EQ(doc.m_bodies[b].aCharts[1].nSign, doc.m_bodies[b].nSign) << b;
}

TEST(ComputeChartDriver, DayAndNightBirths) {
    struct Case {
        int year, month, day, hour, weekday, dayBirth;
    };
    // Weekdays run from 0 for Sunday. The 02:00 case shows that nWeekday changes at civil midnight
    // and not at sunrise: the birth is before dawn, yet the day is already Monday.
    const Case cases[] = {
        {2024, 1, 1, 2, 1, 0},   // Monday 02:00 in Vladivostok: night
        {2024, 1, 6, 12, 6, 1},  // Saturday noon: day
        {2024, 1, 6, 22, 6, 0},  // Saturday evening: night
    };
    for (const Case& c : cases) {
        const CQZDoc doc = Chart(c.year, c.month, c.day, c.hour, 0, 0);
        EXPECT_EQ(doc.m_natal.nWeekday, c.weekday) << c.day;
        EXPECT_EQ(doc.m_bDayBirth, c.dayBirth) << c.day << " " << c.hour;
        // The ascendant meets the Sun at sunrise and is half a circle ahead at sunset, so a
        // difference under 180 means day. Adding 720 keeps fmod's argument positive: Lagna 10 and
        // Sun 350 give -340 + 720 = 380, which becomes 20, a day birth.
        const double lagnaMinusSun = std::fmod(doc.m_bodies[0].dLon - doc.m_bodies[1].dLon + 720.0, 360.0);
        EXPECT_EQ(doc.m_bDayBirth, lagnaMinusSun < 180.0 ? 1 : 0);
    }
}

TEST(ComputeChartDriver, SunCrossingAriesWithinTheHourKeepsAForwardSpeed) {
    // Find the hour in which the sidereal Sun passes 0 Aries in April 2020 (Greenwich, zone 0).
    bool found = false;
    for (int day = 12; day <= 16 && !found; ++day) {
        for (int hour = 0; hour < 24 && !found; ++hour) {
            CQZDoc doc;
            // The fields are the place index, latitude in degrees and minutes, longitude in
            // degrees and minutes, the west and south flags, and the zone. At longitude 0 the west
            // flag makes no difference.
            doc.m_natalPlace = PlaceData{-1, 51, 28, 0, 0, 1, 0, 0.0f};
            doc.m_transitPlace = doc.m_natalPlace;
            SetMoment(doc.m_natal, 2020, 4, day, hour, 0, 0);
            doc.m_transit = doc.m_natal;
            ComputeChart(doc);
            const CBodyRecord& sun = doc.m_bodies[1];
            // True when the Sun has passed 0 Aries by less than one hour's motion, about 0.04
            // degrees. An hour earlier it stood just below 360, so a speed taken from the plain
            // difference of the two longitudes would come out hugely negative.
            if (sun.dLon < sun.dSpeed / 24.0) {
                found = true;
                EXPECT_GT(sun.dSpeed, 0.9);
                EXPECT_LT(sun.dSpeed, 1.1);
                EXPECT_EQ(sun.bRetro, 0);
            }
        }
    }
    // Guards against a search that matches no hour and so checks nothing. A negative speed would
    // also end up here, since it makes the condition in the loop false.
    EXPECT_TRUE(found);
}

TEST(ComputeChartDriver, StatusLines) {
    // The computation itself reports nothing: its callers show the status lines.
    std::string last;
    // The sink is installed before the chart is built, so that both ComputeChart and
    // ComputeTransit run under it.
    SetStatusSink([&last](const std::string& s) { last = s; });
    CQZDoc doc = Chart(2007, 3, 5, 14, 7, 9);
    ComputeTransit(doc);
    EXPECT_EQ(last, "");
    // The sink holds a reference to the local string and must be removed before the test returns,
    // or a later status line would write to a destroyed object.
    SetStatusSink(nullptr);
    // Day, month and minutes are padded to two digits: 5 March gives 05.03 and 8 minutes of
    // latitude gives 43n08.
    EXPECT_EQ(ChartStatusLine(doc), " CHART No. 1  05.03.2007 14:07:09  43n08 131e54 Zone:10");
    EXPECT_STREQ(kTransitStatusLine, " Get Current Transit Interpretation");
}

TEST(ComputeTransitOnly, ChangesOnlyTheTransitEntries) {
    CQZDoc doc = Chart(1990, 7, 14, 6, 30, 0);
    // Taken after the full computation, so it holds finished natal results to compare with, not
    // just inputs.
    const CQZDoc before = doc;
    SetMoment(doc.m_transit, 2025, 2, 1, 20, 0, 0);
    doc.m_transitPlace = PlaceData{-1, 40, 42, 74, 0, 1, 0, 5.0f};
    doc.m_transit.nDst = 1;
    ComputeTransit(doc);
    // The zone goes in as the magnitude 5.0 with the west flag set, and the computation writes it
    // back with its sign. Daylight time then adds an hour: -5 + 1 = -4.
    EXPECT_EQ(doc.m_transitPlace.fZone, -5.0f);
    EXPECT_EQ(doc.m_transit.dZone, -4.0);  // New York's daylight time
    int changed = 0;
    for (int b = 0; b < 19; ++b) {
        const CBodyRecord& x = doc.m_bodies[b];
        const CBodyRecord& y = before.m_bodies[b];
        EXPECT_EQ(x.dLon, y.dLon) << b;
        EXPECT_EQ(x.dSpeed, y.dSpeed) << b;
        EXPECT_EQ(x.nNakshatra, y.nNakshatra) << b;
        // Starts at 1 because entry 0 is the transit, the one entry that is expected to change.
        for (int k = 1; k < kChartCount; ++k)
            EXPECT_EQ(x.aCharts[k].dLon, y.aCharts[k].dLon) << b << " " << k;
        changed += x.aCharts[0].dLon != y.aCharts[0].dLon;
        EXPECT_EQ(x.aCharts[0].nSign, SignOf(x.aCharts[0].dLon)) << b;
        EXPECT_EQ(x.aCharts[0].nNakshatra, NakshatraOf(x.aCharts[0].dLon)) << b;
    }
    // Without this the test would also pass if ComputeTransit did nothing. Each of the 19 transit
    // longitudes has to move.
    EXPECT_EQ(changed, 19);
    // A transit computation alone reproduces the full computation's transit entries.
    CQZDoc full = doc;
    ComputeChart(full);
    for (int b = 0; b < 19; ++b) {
        EXPECT_NEAR(doc.m_bodies[b].aCharts[0].dLon, full.m_bodies[b].aCharts[0].dLon, 1e-9) << b;
        EXPECT_EQ(doc.m_bodies[b].aCharts[0].nHouse, full.m_bodies[b].aCharts[0].nHouse) << b;
    }
    EXPECT_EQ(doc.m_transitSun.dSunrise, full.m_transitSun.dSunrise);
    EXPECT_EQ(doc.m_bTransitDay, full.m_bTransitDay);
}

// --- the whole input domain ------------------------------------------------------------------------

void ExpectSame(const CQZDoc& a, const CQZDoc& b) {
    // Compares bit patterns, which is stricter than ==: 0.0 and -0.0 count as different, while a
    // NaN equals an identical NaN.
    auto same = [](double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    for (int i = 0; i < kBodyCount; ++i) {
        const CBodyRecord& x = a.m_bodies[i];
        const CBodyRecord& y = b.m_bodies[i];
        // The two arrays must list the same fields in the same order, and a new field has to go
        // into both. The number in a failure message is the position in this list: field 0 is
        // dTropLon, field 14 dSpeed.
        const double dx[] = {x.dTropLon, x.dLon,      x.dEclLon,   x.dEclLat,    x.dDist,    x.dRA,
                             x.dDecl,    x.dHelioLon, x.dHelioLat, x.dHelioDist, x.dGeoDist, x.dGeoLat,
                             x.dGeoLon,  x.dNavLon,   x.dSpeed,    x.dSec};
        const double dy[] = {y.dTropLon, y.dLon,      y.dEclLon,   y.dEclLat,    y.dDist,    y.dRA,
                             y.dDecl,    y.dHelioLon, y.dHelioLat, y.dHelioDist, y.dGeoDist, y.dGeoLat,
                             y.dGeoLon,  y.dNavLon,   y.dSpeed,    y.dSec};
        for (std::size_t f = 0; f < std::size(dx); ++f)
            ASSERT_TRUE(same(dx[f], dy[f])) << i << " field " << f;
        // Copying into int arrays first lets one memcmp compare values whatever the width of the
        // members.
        const int ix[] = {x.nSign,     x.nHouse,     x.nDeg,  x.nMin,    x.nNavSign,
                          x.nNavHouse, x.nNakshatra, x.nPada, x.nKaraka, x.bRetro};
        const int iy[] = {y.nSign,     y.nHouse,     y.nDeg,  y.nMin,    y.nNavSign,
                          y.nNavHouse, y.nNakshatra, y.nPada, y.nKaraka, y.bRetro};
        ASSERT_EQ(std::memcmp(ix, iy, sizeof ix), 0) << i;
        ASSERT_EQ(std::memcmp(x.aAspect, y.aAspect, sizeof x.aAspect), 0) << i;
        for (int k = 0; k < kChartCount; ++k) {
            const ChartEntry& e = x.aCharts[k];
            const ChartEntry& f = y.aCharts[k];
            ASSERT_TRUE(same(e.dLon, f.dLon)) << i << " " << k;
            ASSERT_TRUE(e.nSign == f.nSign && e.nHouse == f.nHouse && e.nOrder == f.nOrder &&
                        e.nNakshatra == f.nNakshatra)
                << i << " " << k;
            ASSERT_EQ(std::memcmp(e.aAspect, f.aAspect, sizeof e.aAspect), 0) << i << " " << k;
            ASSERT_EQ(std::memcmp(e.aBindu, f.aBindu, sizeof e.aBindu), 0) << i << " " << k;
            ASSERT_EQ(std::memcmp(e.aBinduReduced, f.aBinduReduced, sizeof e.aBinduReduced), 0)
                << i << " " << k;
        }
    }
    for (int h = 0; h < kHouseCount; ++h) {
        ASSERT_EQ(std::memcmp(a.m_houses[h].aTally, b.m_houses[h].aTally, sizeof a.m_houses[h].aTally), 0)
            << h;
    }
    for (int p = 0; p < kPointCount; ++p) {
        const SpecialPoint& x = a.m_points[p];
        const SpecialPoint& y = b.m_points[p];
        ASSERT_TRUE(same(x.dLon, y.dLon) && same(x.dSec, y.dSec)) << p;
        ASSERT_TRUE(x.nSign == y.nSign && x.nHouse == y.nHouse && x.nDeg == y.nDeg && x.nMin == y.nMin &&
                    x.nHouseFromMoon == y.nHouseFromMoon && x.nHouseFromSun == y.nHouseFromSun &&
                    x.nNavSign == y.nNavSign && x.nNavHouse == y.nNavHouse && x.nNakshatra == y.nNakshatra &&
                    x.nPada == y.nPada)
            << p;
    }
    const double sx[] = {a.m_dAyanamsa,           a.m_dYearLength,        a.m_natalSun.dSunrise,
                         a.m_natalSun.dSunset,    a.m_natalSun.dDayStart, a.m_natalSun.dSunLon,
                         a.m_transitSun.dSunrise, a.m_transitSun.dSunset, a.m_transitSun.dDayStart,
                         a.m_transitSun.dSunLon};
    const double sy[] = {b.m_dAyanamsa,           b.m_dYearLength,        b.m_natalSun.dSunrise,
                         b.m_natalSun.dSunset,    b.m_natalSun.dDayStart, b.m_natalSun.dSunLon,
                         b.m_transitSun.dSunrise, b.m_transitSun.dSunset, b.m_transitSun.dDayStart,
                         b.m_transitSun.dSunLon};
    for (std::size_t f = 0; f < std::size(sx); ++f) ASSERT_TRUE(same(sx[f], sy[f])) << "scalar " << f;
    ASSERT_EQ(a.m_bDayBirth, b.m_bDayBirth);
    ASSERT_EQ(a.m_bTransitDay, b.m_bTransitDay);
    ASSERT_EQ(std::memcmp(a.m_aKaraka, b.m_aKaraka, sizeof a.m_aKaraka), 0);
}

// Every derived number finite and every index in its range.
void ExpectSound(const CQZDoc& doc) {
    auto finite = [](double x) { return std::isfinite(x); };
    for (int i = 0; i < kBodyCount; ++i) {
        const CBodyRecord& x = doc.m_bodies[i];
        const double d[] = {x.dTropLon, x.dLon,      x.dEclLon,   x.dEclLat,    x.dDist,    x.dRA,
                            x.dDecl,    x.dHelioLon, x.dHelioLat, x.dHelioDist, x.dGeoDist, x.dGeoLat,
                            x.dGeoLon,  x.dNavLon,   x.dSpeed,    x.dSec};
        for (std::size_t f = 0; f < std::size(d); ++f) ASSERT_TRUE(finite(d[f])) << i << " field " << f;
        // Being finite is required of each record, but the range checks below apply only to the
        // first kSignedBodies.
        if (i >= kSignedBodies) continue;
        ASSERT_TRUE(x.dLon >= 0.0 && x.dLon < 360.0) << i << " " << x.dLon;
        ASSERT_TRUE(x.nSign >= 0 && x.nSign < 12 && x.nHouse >= 0 && x.nHouse < 12) << i;
        ASSERT_TRUE(x.nDeg >= 0 && x.nDeg < 30 && x.nMin >= 0 && x.nMin < 60 && x.dSec >= 0 && x.dSec < 60)
            << i;
        ASSERT_TRUE(x.nNakshatra >= 0 && x.nNakshatra < 27 && x.nPada >= 0 && x.nPada < 4) << i;
        ASSERT_TRUE(x.nNavSign >= 0 && x.nNavSign < 12 && x.nNavHouse >= 0 && x.nNavHouse < 12) << i;
        // The navamsa longitude is kept twice, in the record and in chart entry 9, and the two
        // must be identical.
        ASSERT_EQ(x.dNavLon, x.aCharts[9].dLon) << i;
        // Sign and degree must rebuild the whole part of the longitude: for 123.5125, 4 * 30 + 3 =
        // 123.
        ASSERT_EQ(x.nSign * 30 + x.nDeg, static_cast<int>(x.dLon)) << i;
        if (i < kTallyBodies) {
            ASSERT_TRUE(x.nKaraka >= 0 && x.nKaraka <= 8) << i;
            // The range matches the codes 0 to 4 that AspectValue returns.
            for (int a = 0; a < kAspectCount; ++a) ASSERT_TRUE(x.aAspect[a] >= 0 && x.aAspect[a] <= 4) << i;
        }
        for (int k = 0; k < kChartCount; ++k) {
            const ChartEntry& e = x.aCharts[k];
            ASSERT_TRUE(finite(e.dLon) && e.dLon >= 0.0 && e.dLon < 360.0) << i << " " << k << " " << e.dLon;
            ASSERT_TRUE(e.nSign < 12 && e.nHouse < 12) << i << " " << k;
            if (k == 0) {
                ASSERT_LT(e.nNakshatra, 27) << i;
            }
            if (i < kTallyBodies) {
                ASSERT_LT(e.nOrder, 10) << i << " " << k;
            }
        }
    }
    for (int k = 0; k < kChartCount; ++k) {
        // Ten bodies are tallied and each stands in exactly one house, so slot 0 summed over the
        // houses is 10. The Lagna's record holds the sum of the seven planets' bindus per sign.
        // That total does not depend on the positions: 48 + 49 + 39 + 54 + 56 + 52 + 39 = 337.
        int bodies = 0, sarva = 0;
        for (const CHouseRecord& h : doc.m_houses) {
            bodies += h.aTally[k][0];
            // Slot 7 is not a count and stays out of the sum. It has to lie between 0 and 11.
            ASSERT_LT(h.aTally[k][7], 12) << k;
        }
        for (int s = 0; s < 12; ++s) sarva += doc.m_bodies[0].aCharts[k].aBindu[s];
        ASSERT_EQ(bodies, 10) << k;
        ASSERT_EQ(sarva, 337) << "sarvashtakavarga of chart entry " << k;
    }
    for (int p = 0; p < kPointCount; ++p) {
        const SpecialPoint& x = doc.m_points[p];
        ASSERT_TRUE(finite(x.dLon) && x.dLon >= 0.0 && x.dLon < 360.0) << p;
        ASSERT_TRUE(finite(x.dSec) && x.nSign < 12 && x.nHouse < 12 && x.nDeg < 30 && x.nMin < 60 &&
                    x.nHouseFromMoon < 12 && x.nHouseFromSun < 12 && x.nNavSign < 12 && x.nNavHouse < 12 &&
                    x.nNakshatra < 27 && x.nPada < 4)
            << p;
    }
    // Each karaka slot must be filled, so 0 fails here, although a single body's nKaraka may be 0.
    for (int r = 0; r < kKarakaCount; ++r) ASSERT_TRUE(doc.m_aKaraka[r] >= 1 && doc.m_aKaraka[r] <= 8) << r;
    const double s[] = {doc.m_dAyanamsa,           doc.m_dYearLength,        doc.m_natalSun.dSunrise,
                        doc.m_natalSun.dSunset,    doc.m_natalSun.dDayStart, doc.m_natalSun.dSunLon,
                        doc.m_transitSun.dSunrise, doc.m_transitSun.dSunset, doc.m_transitSun.dDayStart,
                        doc.m_transitSun.dSunLon,  doc.m_natal.dMjd,         doc.m_natal.dZone,
                        doc.m_transit.dMjd,        doc.m_transit.dZone};
    for (std::size_t f = 0; f < std::size(s); ++f) ASSERT_TRUE(finite(s[f])) << "scalar " << f;
    ASSERT_TRUE(doc.m_natal.nWeekday >= 0 && doc.m_natal.nWeekday < 7);
    ASSERT_TRUE(doc.m_bDayBirth == 0 || doc.m_bDayBirth == 1);
    // Ketu stands opposite Rahu at birth and in the transit.
    auto opposite = [](double a, double b) {
        // The 720 keeps fmod's argument positive. For 10 and 190 the sum is 540, which reduces to
        // 180, exactly opposite.
        return std::fabs(std::fmod(a - b + 720.0, 360.0) - 180.0) < 1e-9;
    };
    ASSERT_TRUE(opposite(doc.m_bodies[9].dLon, doc.m_bodies[8].dLon));
    ASSERT_TRUE(opposite(doc.m_bodies[9].aCharts[0].dLon, doc.m_bodies[8].aCharts[0].dLon));
}

void RandomMoment(std::mt19937& rng, MomentData& m, PlaceData& p) {
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Days go up to 31 in any month, so dates such as 31 February occur and the computation has to
    // cope with them.
    SetMoment(m, pick(1, 9999), pick(1, 12), pick(1, 31), pick(0, 23), pick(0, 59), pick(0, 59));
    m.nEra = pick(0, 1);
    m.nDst = pick(0, 1);
    // One chart in four, on average, uses local mean time.
    m.nLmt = pick(0, 3) == 0 ? 1 : 0;
    p.nPlaceIndex = -1;
    // With at most 89 degrees and 59 minutes the latitude stays short of the pole, and the
    // longitude likewise stays below 180 degrees.
    p.nLatDeg = static_cast<std::uint8_t>(pick(0, 89));
    p.nLatMin = static_cast<std::uint8_t>(pick(0, 59));
    p.nLonDeg = static_cast<std::uint8_t>(pick(0, 179));
    p.nLonMin = static_cast<std::uint8_t>(pick(0, 59));
    p.bWest = static_cast<std::int8_t>(pick(0, 1));
    p.bSouth = static_cast<std::int8_t>(pick(0, 1));
    // A magnitude from 0 to 12 hours in half-hour steps. The sign is left to the computation,
    // which takes it from the west flag.
    p.fZone = static_cast<float>(pick(0, 24) * 0.5);
}

TEST(ComputeProperty, RandomChartsAcrossTheInputDomain) {
    // The fixed seed makes a failing chart come up again on the next run.
    std::mt19937 rng(20240601);
    for (int n = 0; n < 400; ++n) {
        CQZDoc doc;
        RandomMoment(rng, doc.m_natal, doc.m_natalPlace);
        RandomMoment(rng, doc.m_transit, doc.m_transitPlace);
        doc.m_nAyanamsaType = std::uniform_int_distribution<int>(0, 10)(rng);
        doc.m_nYearType = std::uniform_int_distribution<int>(0, 2)(rng);
        // Saved before ComputeChart writes its results into doc, so that the second run starts
        // from untouched input.
        const CQZDoc input = doc;
        SCOPED_TRACE(testing::Message() << "chart " << n << ": " << doc.FormatNatalDate() << " "
                                        << doc.FormatNatalPlace() << " type " << doc.m_nAyanamsaType);
        ComputeChart(doc);
        // A failed ASSERT inside a helper only leaves the helper. This wrapper also ends the test
        // at the first bad chart.
        ASSERT_NO_FATAL_FAILURE(ExpectSound(doc));

        // The same input again, after another chart has used the engine: the same record.
        const CQZDoc other = Chart(2000, 1, 1, 0, 0, 0);
        CQZDoc again = input;
        ComputeChart(again);
        ASSERT_NO_FATAL_FAILURE(ExpectSame(doc, again));

        // A new transit alone: sound.
        RandomMoment(rng, doc.m_transit, doc.m_transitPlace);
        ComputeTransit(doc);
        ASSERT_NO_FATAL_FAILURE(ExpectSound(doc));
    }
}

// A precise chart: every natal body is the precise engine's at the birth moment, the speeds and the
// retrograde flags come from its positions an hour apart, and the sunrise and Mandi follow its Sun and
// ascendant. Outside the engine's range the chart is the classic one.
TEST(ComputePreciseChart, PositionsSpeedsAndFallback) {
    CQZDoc precise;
    SetMoment(precise.m_natal, 1987, 11, 3, 4, 12, 0);
    precise.m_transit = precise.m_natal;
    precise.m_extension.engine = 1;
    precise.m_extension.node = 1;
    // Copied before either chart is computed, so the two differ only in the engine and node
    // settings.
    CQZDoc classic = precise;
    classic.m_extension.engine = 0;
    classic.m_extension.node = 0;
    ComputeChart(precise);
    ComputeChart(classic);
    ASSERT_NO_FATAL_FAILURE(ExpectSound(precise));
    EXPECT_TRUE(PreciseInEffect(precise));
    EXPECT_FALSE(PreciseInEffect(classic));
    EXPECT_EQ(EngineLabel(precise), "Precise, true node");
    EXPECT_EQ(EngineLabel(classic), "");

    const double t = CenturiesOf(precise.m_natal);
    const astro::Engine& engine = astro::PreciseEngine(astro::NodeKind::kTrue);
    const astro::Moment m = engine.MomentAt(t, precise.m_nAyanamsaType);
    EXPECT_EQ(precise.m_dAyanamsa, m.ayanamsa);
    // Maps the document's record numbers to the engine's bodies: record b takes order[b - 1],
    // since record 0 is the Lagna and is checked separately below. The sequence must follow the
    // records, with Mars before Mercury.
    const astro::Body order[] = {astro::Body::kSun,     astro::Body::kMoon,    astro::Body::kMars,
                                 astro::Body::kMercury, astro::Body::kJupiter, astro::Body::kVenus,
                                 astro::Body::kSaturn,  astro::Body::kRahu,    astro::Body::kKetu,
                                 astro::Body::kUranus,  astro::Body::kNeptune, astro::Body::kPluto};
    for (int b = 1; b <= kBodyPluto; ++b) {
        astro::BodyPosition rec;
        engine.Calc(order[b - 1], rec, m);
        // Exact equality is meant: the chart must hold the engine's own result for this moment,
        // not a value close to it.
        EXPECT_EQ(precise.m_bodies[b].dLon, rec.dLon) << b;
        // The classic series stand within an arc-minute or two (the Moon's delta T effect included).
        double d = std::fabs(precise.m_bodies[b].dLon - classic.m_bodies[b].dLon);
        // Takes the shorter way round the circle: 359.99 and 0.01 are 0.02 degrees apart, not
        // 359.98.
        d = std::min(d, 360.0 - d);
        // Rahu and Ketu are left out because this chart uses the true node, which can stand more
        // than a degree from the mean node, far beyond the limit of 120 arc-seconds.
        if (b != kBodyRahu && b != kBodyKetu) {
            EXPECT_LT(d * 3600.0, 120.0) << b;
        }
        EXPECT_EQ(precise.m_bodies[b].bRetro, precise.m_bodies[b].dSpeed < 0.0 ? 1 : 0) << b;
    }
    astro::BodyPosition asc;
    // The longitude is passed before the latitude.
    engine.Ascendant(asc, m, PlaceLongitude(precise.m_natalPlace), PlaceLatitude(precise.m_natalPlace));
    EXPECT_EQ(precise.m_bodies[kBodyLagna].dLon, asc.dLon);
    EXPECT_NEAR(precise.m_bodies[kBodyMoon].dSpeed, classic.m_bodies[kBodyMoon].dSpeed, 0.01);
    // The limit is one minute, as a fraction of a day. The next check demands a difference, which
    // shows that the sunrise was worked out from the precise engine's Sun and not from the classic
    // one.
    EXPECT_NEAR(precise.m_natalSun.dSunrise, classic.m_natalSun.dSunrise, 1.0 / 1440);
    EXPECT_NE(precise.m_natalSun.dSunrise, classic.m_natalSun.dSunrise);
    // The true node moves back and forth: Rahu's speed is its own, Ketu's the same.
    EXPECT_EQ(precise.m_bodies[kBodyKetu].dSpeed, precise.m_bodies[kBodyRahu].dSpeed);

    // The transit is the birth moment and place, so the chart took its transit entries from the natal
    // results: the transit computed on its own gives the same.
    CQZDoc again = precise;
    ComputeTransit(again);
    for (int b = 0; b < kSignedBodies; ++b) {
        const ChartEntry& x = again.m_bodies[b].aCharts[0];
        const ChartEntry& y = precise.m_bodies[b].aCharts[0];
        EXPECT_EQ(x.dLon, y.dLon) << b;
        EXPECT_EQ(x.nSign, y.nSign) << b;
        EXPECT_EQ(x.nHouse, y.nHouse) << b;
        EXPECT_EQ(x.nNakshatra, y.nNakshatra) << b;
    }
    // Compares the raw bytes of the whole struct, so padding would be compared too if a new field
    // brought any.
    EXPECT_EQ(std::memcmp(&again.m_transitSun, &precise.m_transitSun, sizeof(SunTimes)), 0);
    EXPECT_EQ(again.m_bTransitDay, precise.m_bTransitDay);

    // AD 5000 lies outside the precise engine's range: the classic series compute it.
    CQZDoc far = precise;
    SetMoment(far.m_natal, 5000, 1, 1, 12, 0, 0);
    far.m_transit = far.m_natal;
    CQZDoc farClassic = far;
    // The copy `far` still asks for the precise engine, while this one asks for the classic series
    // outright.
    farClassic.m_extension.engine = farClassic.m_extension.node = 0;
    ComputeChart(far);
    ComputeChart(farClassic);
    // Tells which engine was really used, not which was asked for: the engine setting of `far` is
    // still 1.
    EXPECT_FALSE(PreciseInEffect(far));
    EXPECT_EQ(EngineLabel(far), "");
    // The fallback must match to the last bit, the nodes included, so the true-node setting has no
    // effect once the classic series take over.
    for (int b = 0; b < kSignedBodies; ++b) EXPECT_EQ(far.m_bodies[b].dLon, farClassic.m_bodies[b].dLon) << b;
}

}  // namespace
}  // namespace qz::chart
