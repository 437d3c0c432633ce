// Text helpers of the chart record.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "chart/format.h"
#include "chart/moment.h"
#include "chart/qzdoc.h"

namespace qz::chart {
namespace {

// Era 0 is the default and prints no suffix, while 1 marks a BC year. The DST and LMT flags are
// not set here, so a test that needs them assigns them afterwards.
MomentData Moment(int year, int month, int day, int hour, int minute, int second, int era = 0) {
    MomentData m;
    m.nYear = year;
    m.nMonth = month;
    m.nDay = day;
    m.nHour = hour;
    m.nMinute = minute;
    m.nSecond = second;
    m.nEra = era;
    return m;
}

TEST(FormatDoc, DefaultChartTexts) {
    CQZDoc doc;
    // Only the birth moment is set. The other texts expected below come from what a new document
    // already holds.
    doc.m_natal = Moment(2007, 3, 5, 14, 7, 9);
    EXPECT_EQ(doc.FormatChartNumber(), "CHART No. 1");
    EXPECT_EQ(doc.FormatNatalPlace(), "43n08 131e54 Zone:10");
    EXPECT_EQ(doc.FormatNatalDate(), "05.03.2007 14:07:09");
    EXPECT_EQ(doc.FormatPeriod(), "Interval: 30 days");
    EXPECT_EQ(doc.GetName(), "Current");
    EXPECT_EQ(doc.GetSecondName(), "Event");
    EXPECT_EQ(doc.GetPlace(), "Vladivostok");
    EXPECT_EQ(doc.GetTransitName(), "Default New Transit");
    EXPECT_EQ(CQZDoc::FormatWeekday(1), "Monday");
    doc.m_dPeriodDays = 7.5;
    doc.m_nChartNumber = 1000000000;
    EXPECT_EQ(doc.FormatPeriod(), "Interval: 7.5 days");
    EXPECT_EQ(doc.FormatChartNumber(), "CHART No. 1000000000");
}

TEST(FormatDoc, PlaceTexts) {
    struct Case {
        PlaceData place;
        int dst, lmt;
        const char* want;
    };
    // After the leading -1 come latitude degrees and minutes, longitude degrees and minutes, a
    // west flag, a south flag and the zone. The zone is given unsigned: 5.0 with the west flag
    // prints as -5. In the third row LMT is set together with DST, and it replaces both the zone
    // and the +DST mark.
    const Case cases[] = {
        {{-1, 40, 42, 74, 0, 1, 0, 5.0f}, 1, 0, "40n42 74w00 Zone:-5+DST"},  // after normalisation
        {{-1, 54, 48, 68, 18, 1, 1, 3.0f}, 0, 0, "54s48 68w18 Zone:-3"},
        {{-1, 43, 8, 131, 54, 0, 0, 10.0f}, 1, 1, "43n08 131e54 LMT"},
        {{-1, 0, 0, 0, 0, 0, 0, 5.5f}, 0, 0, "0n00 0e00 Zone:5.5"},
    };
    for (const Case& c : cases) {
        // The table is const, so normalising needs a writable copy of the place.
        PlaceData place = c.place;
        MomentData m = Moment(2000, 1, 1, 12, 0, 0);
        m.nDst = c.dst;
        m.nLmt = c.lmt;
        NormalizeMoment(m, place);
        EXPECT_EQ(FormatPlaceCoordinates(place, m), c.want);
    }
}

TEST(FormatDoc, DatesFollowTheirOwnEra) {
    CQZDoc doc;
    doc.m_natal = Moment(44, 3, 15, 12, 0, 0, 1);
    doc.m_transit = Moment(2024, 12, 31, 23, 59, 59, 0);
    EXPECT_EQ(doc.FormatNatalDate(), "15.03.0044 BC 12:00:00");
    EXPECT_EQ(doc.FormatTransitDate(), "31.12.2024 23:59:59");
    // Swapping moves the era along with the date, so a formatter that took the era from the other
    // moment would fail in one of the two orders.
    std::swap(doc.m_natal, doc.m_transit);
    EXPECT_EQ(doc.FormatNatalDate(), "31.12.2024 23:59:59");
    EXPECT_EQ(doc.FormatTransitDate(), "15.03.0044 BC 12:00:00");
}

TEST(FormatDoc, MjdPrintsEveryWholeSecondItWasMadeFrom) {
    EXPECT_EQ(CQZDoc::FormatMjd(51544.5), "01.01.2000 12:00:00");
    EXPECT_EQ(CQZDoc::FormatMjd(CalendarToMjd(1, 1, 1, 0, 0, 0, 1)), "01.01.0000 00:00:00");  // 1 BC
    const struct {
        int year, month, day, era;
    } days[] = {{2007, 3, 5, 0}, {1582, 10, 4, 0}, {9999, 12, 31, 0}, {3000, 6, 1, 1}};
    char want[64];
    for (const auto& d : days) {
        // FormatMjd counts years astronomically, with a year 0: 1 BC is 0 and 3000 BC is -2999.
        const int year = d.era == 1 ? 1 - d.year : d.year;
        // A second is no exact binary fraction of a day, so cutting off instead of rounding could
        // print the second before. Steps of 7 share no factor with 60 and so reach all values of
        // the seconds field; 3661, for example, gives 01:01:01.
        for (int s = 0; s < 86400; s += 7) {
            const int h = s / 3600, m = s / 60 % 60, sec = s % 60;
            std::snprintf(want, sizeof want, "%02d.%02d.%04d %02d:%02d:%02d", d.day, d.month, year, h, m,
                          sec);
            ASSERT_EQ(CQZDoc::FormatMjd(CalendarToMjd(d.year, d.month, d.day, h, m, sec, d.era)), want);
        }
    }
}

TEST(FormatDoc, Ayanamsa) {
    struct Case {
        double ayanamsa;
        int type;
        const char* want;
    };
    // The literals are split after \xB0 because a hex escape would swallow the digits that follow.
    // The fraction becomes minutes, then seconds: 0.46 * 60 = 27.6, so 27' and 0.6 * 60 = 36.0".
    // Rounding must carry upwards: 59.97" becomes 60.0", which turns 23 degrees 59' into 24
    // degrees 00'.
    const Case cases[] = {
        {23.5, 1,
         "23\xB0"
         "30'0.0\" - Lahiri (Chitrapaksha)"},
        {22.46, 2,
         "22\xB0"
         "27'36.0\" - Raman"},
        {0.0, 0,
         "00\xB0"
         "00'0.0\" - Tropical"},
        {23.0 + 59.0 / 60 + 59.97 / 3600, 1,
         "24\xB0"
         "00'0.0\" - Lahiri (Chitrapaksha)"},  // no 60.0"
        {-3.25, 1,
         "-03\xB0"
         "15'0.0\" - Lahiri (Chitrapaksha)"},  // BC dates: sign in front
    };
    for (const Case& c : cases) {
        CQZDoc doc;
        doc.m_dAyanamsa = c.ayanamsa;
        doc.m_nAyanamsaType = c.type;
        EXPECT_EQ(doc.FormatAyanamsa(), c.want) << c.ayanamsa;
    }
}

TEST(FormatDoc, CreatedInLocalTime) {
    const char* old = std::getenv("TZ");
    // Copied before setenv, which may invalidate the pointer from getenv. Afterwards old only
    // tells whether TZ was set at all.
    const std::string saved = old ? old : "";
    setenv("TZ", "UTC", 1);
    tzset();
    CQZDoc doc;
    doc.m_tCreated = 1173103629;  // 2007-03-05 14:07:09 UTC
    const std::string utc = doc.FormatCreated();
    setenv("TZ", "Asia/Vladivostok", 1);
    tzset();
    const std::string vladivostok = doc.FormatCreated();
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    EXPECT_EQ(utc, "05.03.2007 14:07");
    // Ten hours ahead of UTC, so 14:07 falls on the next day.
    EXPECT_EQ(vladivostok, "06.03.2007 00:07");
}

}  // namespace
}  // namespace qz::chart
