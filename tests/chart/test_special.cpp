// Sunrise and sunset, the special lagnas, Mandi and Gulika, the shadow points and the sahams.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "astro/ephemeris.h"
#include "chart/moment.h"
#include "chart/qzdoc.h"
#include "chart/special.h"

namespace qz::chart {
namespace {

// Signed difference a - b of two angles, in (-180, 180].
double AngleDiff(double a, double b) {
    double d = std::fmod(a - b, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d <= -180.0) d += 360.0;
    return d;
}

double Circle360(double a) {
    const double r = std::fmod(a, 360.0);
    return r < 0.0 ? r + 360.0 : r;
}

// A chart record with one natal moment and place set and normalised; nothing else is computed.
std::unique_ptr<CQZDoc> MakeDoc(int year, int month, int day, int hour, int minute, double lat,
                                double eastLon, float zone, int era = 0) {
    auto doc = std::make_unique<CQZDoc>();
    PlaceData& place = doc->m_natalPlace;
    place.nLatDeg = static_cast<std::uint8_t>(std::fabs(lat));
    place.nLatMin = static_cast<std::uint8_t>(std::lround((std::fabs(lat) - place.nLatDeg) * 60.0));
    place.nLonDeg = static_cast<std::uint8_t>(std::fabs(eastLon));
    place.nLonMin = static_cast<std::uint8_t>(std::lround((std::fabs(eastLon) - place.nLonDeg) * 60.0));
    place.bSouth = lat < 0 ? 1 : 0;
    place.bWest = eastLon < 0 ? 1 : 0;
    place.fZone = zone;
    MomentData& m = doc->m_natal;
    m.nYear = year;
    m.nMonth = month;
    m.nDay = day;
    m.nHour = hour;
    m.nMinute = minute;
    m.nSecond = 0;
    m.nEra = era;
    m.nDst = 0;
    m.nLmt = 0;
    NormalizeMoment(doc->m_natal, doc->m_natalPlace);
    doc->m_transit = doc->m_natal;
    doc->m_transitPlace = doc->m_natalPlace;
    doc->m_nAyanamsaType = 1;
    return doc;
}

double UtOf(const MomentData& m) {
    return m.dMjd - m.dZone / 24.0;
}

// --- pure rules -----------------------------------------------------------------------------------------

TEST(SpecialSaham, DayNightRuleAndThirtyDegreeCorrection) {
    struct Case {
        double a, b, c;
        bool day;
        double expected;
        const char* what;
    };
    const Case cases[] = {
        {100, 50, 70, true, 120, "day, C between B and A: C + A - B"},
        {100, 50, 200, true, 280, "day, C outside B..A: 30 added"},
        {100, 50, 70, false, 50, "night: C + B - A = 20, C outside A..B: 30 added"},
        {100, 50, 120, false, 70, "night, C between A and B (forward): no correction"},
        {10, 350, 355, true, 15, "day, B..A across 0 Aries with C inside"},
        {340, 300, 350, true, 60, "day, sum past 360 and corrected"},
        {100, 50, 100, true, 150, "C on A: inside"},
        {100, 50, 50, true, 100, "C on B: inside"},
        {105, 200, 10, true, 275, "fixed 15 Cancer as A, C inside B..A across 0 Aries"},
    };
    for (const Case& c : cases) EXPECT_NEAR(SahamLongitude(c.a, c.b, c.c, c.day), c.expected, 1e-9) << c.what;
}

TEST(SpecialSriLagna, MovesLagnaByMoonsNakshatraFraction) {
    struct Case {
        double lagna, moon, expected;
    };
    const Case cases[] = {
        {123.4, 40.0, 123.4},               // Moon at the start of Rohini: Sri Lagna = Lagna
        {123.4, 0.0, 123.4},                // start of Aswini
        {123.4, 40.0 + 20.0 / 3.0, 303.4},  // half through Rohini: opposite the Lagna
        {300.0, 20.0 / 3.0, 120.0},         // half through Aswini, across 0 Aries
        {0.0, 359.0, 0.925 * 360.0},        // 12 20' into Revati of 13 20'
    };
    for (const Case& c : cases) EXPECT_NEAR(SriLagna(c.lagna, c.moon), c.expected, 1e-9) << c.moon;
}

TEST(SpecialSriLagna, NakshatraStartsGiveTheLagna) {
    for (int n = 0; n < 27; ++n) {
        const double sri = SriLagna(77.7, n * 40.0 / 3.0);
        EXPECT_NEAR(std::fabs(AngleDiff(sri, 77.7)), 0.0, 1e-9) << n;
        EXPECT_LT(sri, 360.0);
    }
}

TEST(SpecialMandi, SaturnsPartFollowsTheWeekdayLords) {
    // The eight parts of a day are ruled by the weekday lords in weekday order from the day's own lord,
    // those of a night from the lord of the fifth weekday; the eighth part returns to the first lord.
    constexpr int kSaturnDay = 6;
    for (int w = 0; w < 7; ++w) {
        const int dayFirst = w, nightFirst = (w + 4) % 7;
        EXPECT_EQ(SaturnPart(w, true), (kSaturnDay - dayFirst + 7) % 7) << w;
        EXPECT_EQ(SaturnPart(w, false), (kSaturnDay - nightFirst + 7) % 7) << w;
    }
    EXPECT_EQ(SaturnPart(6, true), 0);   // Saturday: the first part of the day
    EXPECT_EQ(SaturnPart(0, false), 2);  // Sunday night: Jupiter, Venus, Saturn
}

TEST(SpecialMandi, MomentsFromSunriseOrSunset) {
    SunTimes sun;
    sun.dSunrise = 100.25;
    sun.dSunset = 100.75;  // a 12-hour day: parts of 0.0625 day
    sun.dDayStart = 100.25;
    SunTimes night;
    night.dSunset = 99.75;
    night.dSunrise = 100.30;  // a 13.2-hour night: parts of 0.06875 day
    night.dDayStart = 99.25;
    struct Case {
        const SunTimes& s;
        double localMjd;
        int weekday;
        bool day;
        double mandi, gulika;
        const char* what;
    };
    const Case cases[] = {
        {sun, 100.5, 6, true, 100.25, 100.28125, "Saturday day: sunrise, then 1/16 of the day"},
        {sun, 100.5, 0, true, 100.25 + 6 * 0.0625, 100.25 + 6.5 * 0.0625, "Sunday day: seventh part"},
        {night, 100.0 + 2.0 / 24, 1, false, 99.75 + 2 * 0.06875, 99.75 + 2.5 * 0.06875,
         "02:00 on Monday: Sunday's night, third part"},
        {night, 99.0 + 22.0 / 24, 1, false, 99.75 + 0.06875, 99.75 + 1.5 * 0.06875,
         "22:00 on Monday: Monday's night, second part"},
        {night, 99.0 + 23.0 / 24, 2, false, 99.75, 99.75 + 0.5 * 0.06875, "Tuesday night: first part"},
    };
    for (const Case& c : cases) {
        const UpagrahaMoments m = MandiGulikaMoments(c.s, c.localMjd, c.weekday, c.day);
        EXPECT_NEAR(m.dMandi, c.mandi, 1e-12) << c.what;
        EXPECT_NEAR(m.dGulika, c.gulika, 1e-12) << c.what;
    }
}

TEST(SpecialPoints, PositionFields) {
    struct Case {
        double lon;
        int sign, deg, min, nak, pada, nav;
        double sec;
    };
    const Case cases[] = {
        {0.0, 0, 0, 0, 0, 0, 0, 0.0},
        {123.5, 4, 3, 30, 9, 1, 1, 0.0},  // Leo 3 30'; navamsa 1111.5 mod 360 in Taurus
        {13.0 + 20.0 / 60.0 + 15.0 / 3600.0, 0, 13, 20, 1, 0, 4, 15.0},  // just into Bharani
        {359.9999, 11, 29, 59, 26, 3, 11, 59.64},
    };
    for (const Case& c : cases) {
        SpecialPoint p;
        SetPointPosition(p, c.lon, 5, 11, 0, 3);
        EXPECT_EQ(p.nSign, c.sign) << c.lon;
        EXPECT_EQ(p.nHouse, (c.sign - 5 + 12) % 12) << c.lon;
        EXPECT_EQ(p.nHouseFromMoon, (c.sign + 1) % 12) << c.lon;
        EXPECT_EQ(p.nHouseFromSun, c.sign) << c.lon;
        EXPECT_EQ(p.nDeg, c.deg) << c.lon;
        EXPECT_EQ(p.nMin, c.min) << c.lon;
        EXPECT_NEAR(p.dSec, c.sec, 1e-6) << c.lon;
        EXPECT_EQ(p.nNakshatra, c.nak) << c.lon;
        EXPECT_EQ(p.nPada, c.pada) << c.lon;
        EXPECT_EQ(p.nNavSign, c.nav) << c.lon;
        EXPECT_EQ(p.nNavHouse, (c.nav - 3 + 12) % 12) << c.lon;
    }
}

// Lagna, Sun, Moon, Mars, Mercury, Jupiter, Venus, Saturn in the D-1, then bodies 13..18.
void SetD1(CQZDoc& doc, const double (&planets)[8], bool day) {
    for (int b = 0; b < 8; ++b) doc.m_bodies[b].aCharts[1].dLon = planets[b];
    for (int b = 13; b <= 18; ++b) doc.m_bodies[b].aCharts[1].dLon = 10.0 * b + 0.5;
    for (int b = 0; b <= 18; ++b)
        doc.m_bodies[b].nSign = static_cast<int>(doc.m_bodies[b].aCharts[1].dLon / 30);
    doc.m_bodies[0].nNavSign = static_cast<int>(std::fmod(planets[0] * 9.0, 360.0) / 30);
    doc.m_bDayBirth = day ? 1 : 0;
}

TEST(SpecialPoints, ShadowPointsSahamsAndUnruledPoints) {
    auto doc = std::make_unique<CQZDoc>();
    //                   Lagna  Sun   Moon  Mars  Merc  Jup   Ven   Sat
    const double d1[8] = {200.0, 20.0, 95.0, 310.0, 35.0, 150.0, 60.0, 275.0};
    for (bool day : {true, false}) {
        SetD1(*doc, d1, day);
        ComputeSpecialPoints(*doc);
        const auto& pts = doc->m_points;
        for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(pts[i].dLon, 10.0 * (13 + i) + 0.5) << i;

        EXPECT_NEAR(pts[6].dLon, 153.0 + 1.0 / 3.0, 1e-6);    // Dhuma = Sun + 133 20'
        EXPECT_NEAR(pts[6].dLon + pts[7].dLon, 360.0, 1e-9);  // Dhuma + Vyatipata
        EXPECT_NEAR(pts[8].dLon, Circle360(pts[7].dLon + 180.0), 1e-9);
        EXPECT_NEAR(pts[8].dLon + pts[9].dLon, 360.0, 1e-9);  // Parivesha + Indrachapa
        EXPECT_NEAR(pts[10].dLon, 350.0, 1e-9);               // Upaketu = Sun - 30, across 0 Aries

        // Punya: Lagna + Moon - Sun by day (275; the Lagna is outside Sun..Moon: +30), Lagna + Sun - Moon
        // by night (125; the Lagna stands in Moon..Sun counted forward: no correction).
        EXPECT_NEAR(pts[15].dLon, day ? 305.0 : 125.0, 1e-9);
        // Sastra counts from Mercury: Jupiter - Saturn by day.
        EXPECT_NEAR(pts[19].dLon, SahamLongitude(150.0, 275.0, 35.0, day), 1e-12);
        // Jalapatha: 15 Cancer and Saturn.
        EXPECT_NEAR(pts[22].dLon, SahamLongitude(105.0, 275.0, 200.0, day), 1e-12);
        // Vivaha, the last saham with a rule.
        EXPECT_NEAR(pts[28].dLon, SahamLongitude(60.0, 275.0, 200.0, day), 1e-12);

        for (int i : {11, 12, 13, 14, 29, 40, 50}) {
            EXPECT_EQ(pts[i].dLon, 0.0) << i;
            EXPECT_EQ(pts[i].nSign, 0) << i;
            EXPECT_EQ(pts[i].nHouse, 12 - 6) << i;  // Lagna in Libra: Aries is the 7th house
            EXPECT_EQ(pts[i].nHouseFromSun, 0) << i;
            EXPECT_EQ(pts[i].nHouseFromMoon, 12 - 3) << i;  // Moon in Cancer
        }
    }
}

// --- with the engine ------------------------------------------------------------------------------------

TEST(SpecialSunrise, PolarDayAndNightTakeSixHoursEitherSideOfNoon) {
    astro::BodyPosition work;
    struct Case {
        double noonMjd, lat;
        const char* what;
    };
    const Case cases[] = {
        {51716.5, 89.0, "21 June 2000, polar day"},
        {51716.5, -89.0, "21 June 2000, polar night"},
        {51899.5, 89.0, "21 December 2000, polar night"},
        {51899.5, 80.0, "21 December 2000 at 80 N"},
    };
    for (const Case& c : cases) {
        const SunriseSunset s = SunriseAndSunset(work, c.noonMjd, 15.0, c.lat);
        EXPECT_NEAR(s.dSunset - s.dSunrise, 0.5, 1e-12) << c.what;
        // Apparent noon at 15 E lies within the equation of time (under 17 minutes) of 11:00 UT.
        EXPECT_NEAR(0.5 * (s.dSunrise + s.dSunset), c.noonMjd - 1.0 / 24, 17.0 / 1440) << c.what;
    }
}

TEST(SpecialSunrise, DayLengthAndApparentNoon) {
    astro::BodyPosition work;
    // Geometric day at 60 N on the June solstice: cos H = -tan 23.44 tan 60, 2H = 18.49 hours.
    const SunriseSunset june = SunriseAndSunset(work, 51716.5, 0.0, 60.0);
    EXPECT_NEAR((june.dSunset - june.dSunrise) * 24.0, 18.49, 0.05);
    // On the equator the geometric day is always 12 hours.
    const SunriseSunset equator = SunriseAndSunset(work, 51716.5, 0.0, 0.0);
    EXPECT_NEAR((equator.dSunset - equator.dSunrise) * 24.0, 12.0, 1e-9);

    // Apparent noon at Greenwich from the equation of time: about +16.4 minutes on 3 November, -14.2 on
    // 11 February, -7.3 on 21 March (the true Sun already past 0 Aries, the mean one not yet).
    struct Case {
        double noonMjd, eotMinutes;
    };
    const Case cases[] = {{51851.5, 16.4}, {51585.5, -14.2}, {51624.5, -7.3}};
    for (const Case& c : cases) {
        const SunriseSunset s = SunriseAndSunset(work, c.noonMjd, 0.0, 51.5);
        const double noonMinutes = (0.5 * (s.dSunrise + s.dSunset) - (c.noonMjd - 0.5)) * 1440.0;
        EXPECT_NEAR(noonMinutes, 720.0 - c.eotMinutes, 0.5) << c.noonMjd;
        // Ninety degrees east the same noon comes six hours earlier, give or take the equation of
        // time's change over those hours.
        const SunriseSunset east = SunriseAndSunset(work, c.noonMjd, 90.0, 51.5);
        EXPECT_NEAR((s.dSunrise + s.dSunset) - (east.dSunrise + east.dSunset), 0.5, 2.5e-4) << c.noonMjd;
    }
}

TEST(SpecialSunrise, SunTimesBracketTheMoment) {
    // Noons of the days whose sunrise and sunset are taken: 15 March 2000 is MJD 51618.
    struct Case {
        int hour;
        bool day;
        double riseNoon, setNoon, startNoon;
        const char* what;
    };
    const Case cases[] = {{12, true, 51618.5, 51618.5, 51618.5, "noon"},
                          {2, false, 51618.5, 51617.5, 51617.5, "02:00"},
                          {22, false, 51619.5, 51618.5, 51618.5, "22:00"}};
    astro::BodyPosition work;
    for (const Case& c : cases) {
        auto doc = MakeDoc(2000, 3, 15, c.hour, 0, 55.75, 37.6, 3.0f);
        const SunTimes s = ComputeSunTimes(doc->m_bodies[19], doc->m_natal.dMjd, c.day, 37.6, 55.75, 1);
        const double ut = UtOf(doc->m_natal);
        EXPECT_EQ(s.dSunrise, SunriseAndSunset(work, c.riseNoon, 37.6, 55.75).dSunrise) << c.what;
        EXPECT_EQ(s.dSunset, SunriseAndSunset(work, c.setNoon, 37.6, 55.75).dSunset) << c.what;
        EXPECT_EQ(s.dDayStart, SunriseAndSunset(work, c.startNoon, 37.6, 55.75).dSunrise) << c.what;
        if (c.day) {
            EXPECT_LT(s.dSunrise, ut) << c.what;
            EXPECT_GT(s.dSunset, ut) << c.what;
            EXPECT_EQ(s.dDayStart, s.dSunrise) << c.what;
        } else {
            EXPECT_LT(s.dSunset, ut) << c.what;
            EXPECT_GT(s.dSunrise, ut) << c.what;
            EXPECT_LT(s.dSunrise - s.dSunset, 0.6) << c.what;          // one night in March, about 12 hours
            EXPECT_NEAR(s.dSunset - s.dDayStart, 0.5, 0.1) << c.what;  // the day before that sunset
        }
        // The Sun's sidereal longitude at the day's start: Lahiri's ayanamsa is about 23 51' in 2000.
        const SunTimes tropical =
            ComputeSunTimes(doc->m_bodies[19], doc->m_natal.dMjd, c.day, 37.6, 55.75, 0);
        EXPECT_NEAR(AngleDiff(tropical.dSunLon, s.dSunLon), 23.85, 0.03) << c.what;
        // The equinox of 20 March 2000, 07:35 UT, puts the Sun near 354.75 at 0h UT on 15 March.
        EXPECT_NEAR(tropical.dSunLon, 354.75 + 0.992 * (s.dDayStart - 51618.0), 0.2) << c.what;
    }
}

// The ascendant at a moment of universal time, as the upagrahas are computed.
double AscendantAt(double mjd, double eastLon, double lat, int ayanamsaType) {
    astro::BodyPosition rec;
    const double t = (mjd - 51544.5) / 36525.0;
    astro::CalcAscendant(rec, astro::MakeFrame(t, astro::CalcAyanamsa(ayanamsaType, t)), eastLon, lat);
    return rec.dLon;
}

TEST(SpecialLagnas, SaturdayDayBirthPutsMandiAtSunrise) {
    // 1 January 2000 was a Saturday; 14:00 at Kochi (9 58' N, 76 17' E, zone 5.5).
    auto doc = MakeDoc(2000, 1, 1, 14, 0, 9.0 + 58.0 / 60, 76.0 + 17.0 / 60, 5.5f);
    ASSERT_EQ(doc->m_natal.nWeekday, 6);
    doc->m_bDayBirth = 1;
    doc->m_bodies[0].aCharts[1].dLon = 0.0;
    doc->m_bodies[2].aCharts[1].dLon = 0.0;
    ComputeSunAndSpecialLagnas(*doc, 1);

    const SunTimes& s = doc->m_natalSun;
    const double mandi = doc->m_bodies[17].aCharts[1].dLon;
    const double gulika = doc->m_bodies[18].aCharts[1].dLon;
    // At sunrise the Sun stands on the eastern horizon: the ascendant is the Sun's own longitude.
    EXPECT_NEAR(AngleDiff(mandi, s.dSunLon), 0.0, 0.5);
    const double lat = PlaceLatitude(doc->m_natalPlace), lon = PlaceLongitude(doc->m_natalPlace);
    EXPECT_NEAR(mandi, AscendantAt(s.dSunrise, lon, lat, 1), 1e-9);
    EXPECT_NEAR(gulika, AscendantAt(s.dSunrise + (s.dSunset - s.dSunrise) / 16.0, lon, lat, 1), 1e-9);

    // Bhava, Hora and Ghati Lagna: one, two and five circles a day from the Sun at sunrise.
    const double t = UtOf(doc->m_natal) - s.dDayStart;
    ASSERT_GT(t, 0.25);
    for (int k : {1, 2, 5}) {
        const int body = k == 1 ? 13 : k == 2 ? 14 : 15;
        EXPECT_NEAR(AngleDiff(doc->m_bodies[body].aCharts[1].dLon, s.dSunLon + 360.0 * k * t), 0.0, 1e-6)
            << k;
    }
    EXPECT_NEAR(doc->m_bodies[16].aCharts[1].dLon, 0.0, 1e-9);  // Moon at 0 Aries: Sri Lagna = Lagna
}

TEST(SpecialLagnas, NightBirthBeforeDawnUsesThePreviousNight) {
    // 3 January 2000 was a Monday; 02:00 at Moscow (55 45' N, 37 36' E, zone 3).
    auto doc = MakeDoc(2000, 1, 3, 2, 0, 55.75, 37.6, 3.0f);
    ASSERT_EQ(doc->m_natal.nWeekday, 1);
    doc->m_bDayBirth = 0;
    doc->m_bodies[0].aCharts[1].dLon = 100.0;
    doc->m_bodies[2].aCharts[1].dLon = 40.0 + 10.0 / 3.0;  // a quarter through Rohini
    ComputeSunAndSpecialLagnas(*doc, 1);

    const SunTimes& s = doc->m_natalSun;
    const double ut = UtOf(doc->m_natal);
    EXPECT_LT(s.dSunset, ut);
    EXPECT_GT(s.dSunrise, ut);
    const double part = (s.dSunrise - s.dSunset) / 8.0;  // Sunday's night, Saturn's part is the third
    const double lat = PlaceLatitude(doc->m_natalPlace), lon = PlaceLongitude(doc->m_natalPlace);
    EXPECT_NEAR(doc->m_bodies[17].aCharts[1].dLon, AscendantAt(s.dSunset + 2.0 * part, lon, lat, 1), 1e-9);
    EXPECT_NEAR(doc->m_bodies[18].aCharts[1].dLon, AscendantAt(s.dSunset + 2.5 * part, lon, lat, 1), 1e-9);
    EXPECT_NEAR(doc->m_bodies[16].aCharts[1].dLon, 190.0, 1e-9);
    // The day started at Sunday's sunrise: the Bhava Lagna has run for more than a day's half circle.
    EXPECT_NEAR(AngleDiff(doc->m_bodies[13].aCharts[1].dLon, s.dSunLon + 360.0 * (ut - s.dDayStart)), 0.0,
                1e-6);
    EXPECT_GT(ut - s.dDayStart, 0.6);
}

TEST(SpecialLagnas, TransitEntryUsesTheTransitMomentAndPlace) {
    auto doc = MakeDoc(2000, 1, 1, 12, 0, 9.97, 76.28, 5.5f);
    doc->m_bDayBirth = 1;
    doc->m_bTransitDay = 0;
    doc->m_transitPlace = MakeDoc(2000, 1, 1, 0, 0, 55.75, 37.6, 3.0f)->m_natalPlace;
    doc->m_transit.nYear = 2010;
    doc->m_transit.nHour = 2;
    NormalizeMoment(doc->m_transit, doc->m_transitPlace);
    for (int k : {0, 1}) doc->m_bodies[0].aCharts[k].dLon = doc->m_bodies[2].aCharts[k].dLon = 0.0;
    doc->m_bodies[0].aCharts[0].dLon = 50.0;
    ComputeSunAndSpecialLagnas(*doc, 0);
    ComputeSunAndSpecialLagnas(*doc, 1);
    const SunTimes& tr = doc->m_transitSun;
    EXPECT_GT(tr.dSunrise, 55197.0);  // 2010
    EXPECT_LT(tr.dSunset, UtOf(doc->m_transit));
    EXPECT_NEAR(doc->m_bodies[16].aCharts[0].dLon, 50.0, 1e-9);
    EXPECT_NEAR(doc->m_bodies[16].aCharts[1].dLon, 0.0, 1e-9);
    const UpagrahaMoments m = MandiGulikaMoments(tr, doc->m_transit.dMjd, doc->m_transit.nWeekday, false);
    EXPECT_NEAR(doc->m_bodies[17].aCharts[0].dLon, AscendantAt(m.dMandi, 37.6, 55.75, 1), 1e-9);
    EXPECT_NEAR(doc->m_bodies[18].aCharts[0].dLon, AscendantAt(m.dGulika, 37.6, 55.75, 1), 1e-9);
    EXPECT_GT(doc->m_natalSun.dSunset, UtOf(doc->m_natal));  // the natal entry is a day birth
}

TEST(SpecialLagnas, FiniteAtExtremeLatitudesAndDates) {
    struct Case {
        int year, era;
        double lat;
    };
    const Case cases[] = {{1, 1, 89.0},     {1, 1, -89.0}, {9999, 0, 89.0},
                          {9999, 0, -89.0}, {1, 0, 0.0},   {9999, 0, 66.5}};
    for (const Case& c : cases) {
        for (int month : {1, 6}) {
            for (int hour : {1, 13, 23}) {
                for (bool day : {true, false}) {
                    auto doc = MakeDoc(c.year, month, 15, hour, 30, c.lat, -120.5, 8.0f, c.era);
                    doc->m_bDayBirth = day ? 1 : 0;
                    doc->m_bodies[0].aCharts[1].dLon = 359.9;
                    doc->m_bodies[2].aCharts[1].dLon = 359.9;
                    ComputeSunAndSpecialLagnas(*doc, 1);
                    const SunTimes& s = doc->m_natalSun;
                    const double ut = UtOf(doc->m_natal);
                    for (double v : {s.dSunrise, s.dSunset, s.dDayStart}) {
                        ASSERT_TRUE(std::isfinite(v)) << c.year << " " << c.lat;
                        EXPECT_LT(std::fabs(v - ut), 2.0) << c.year << " " << c.lat;
                    }
                    EXPECT_GE(s.dSunLon, 0.0);
                    EXPECT_LT(s.dSunLon, 360.0);
                    for (int b = 13; b <= 18; ++b) {
                        const double lon = doc->m_bodies[b].aCharts[1].dLon;
                        EXPECT_TRUE(lon >= 0.0 && lon < 360.0)
                            << b << " " << c.year << " " << c.lat << " " << lon;
                    }
                    for (int b = 0; b <= 18; ++b) doc->m_bodies[b].nSign = 11;
                    doc->m_bodies[0].nNavSign = 11;
                    ComputeSpecialPoints(*doc);
                    for (const SpecialPoint& p : doc->m_points) {
                        EXPECT_TRUE(p.dLon >= 0.0 && p.dLon < 360.0) << p.dLon;
                        EXPECT_LT(p.nSign, 12);
                        EXPECT_LT(p.nNavSign, 12);
                        EXPECT_LT(p.nNakshatra, 27);
                        EXPECT_LT(p.nPada, 4);
                        EXPECT_TRUE(std::isfinite(p.dSec));
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace qz::chart
