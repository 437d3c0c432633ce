// The transit report: pada and lunar-day rules, the table of a transit placed by hand, the choice of
// library sections, and the table of a computed chart.
#include <gtest/gtest.h>

#include <string>

#include "chart/compute.h"
#include "fake_library.h"
#include "reports/transit.h"

namespace {

using qz::reports::testing::FakeLibrary;
using namespace qz;
using namespace qz::reports;
using chart::CQZDoc;

const std::string kRule = "------------------------------------------------------------------\r\n";

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

TEST(TransitRules, PadaAndPadaSign) {
    const struct {
        double lon;
        int pada;
        int sign;
    } cases[] = {
        {0.0, 1, 0},     {40.0, 1, 0},  // start of Rohini: 4 * 3 = 12 navamsas, back to Aries
        {39.999, 4, 11}, {43.4, 2, 1}, {285.5, 2, 1}, {359.99, 4, 11},
    };
    for (const auto& c : cases) {
        const TransitPada p = PadaOfTransit(c.lon);
        EXPECT_EQ(p.pada, c.pada) << c.lon;
        EXPECT_EQ(p.sign, c.sign) << c.lon;
    }
}

TEST(TransitRules, LunarDayWithinTheFortnight) {
    const struct {
        double moon, sun;
        int day;
    } cases[] = {
        {0.0, 0.0, 0},    {12.0, 0.0, 1},
        {179.9, 0.0, 14}, {285.0, 100.0, 0},  // 185 ahead: day 16 of the month shares the first day's text
        {359.9, 0.0, 14}, {5.0, 350.0, 1},    // across 0 Aries: 15 degrees ahead
    };
    for (const auto& c : cases)
        EXPECT_EQ(LunarDayInFortnight(c.moon, c.sun), c.day) << c.moon << " " << c.sun;
}

constexpr const char* kTransitFiles[] = {"su-t", "mo-t", "ma-t", "me-t", "ju-t", "ve-t",
                                         "sa-t", "ra-t", "mo-d", "zz-t", "zz-b", "zz-a"};

// A library where every section is titled with its file and number: "mo-t 13", then ".".
class TransitReportText : public ::testing::Test {
  protected:
    void SetUp() override { library_.WriteNumbered(kTransitFiles, 1, 81); }
    FakeLibrary library_{"qz-transit"};
};

std::string S(const char* stem, int n) {
    return std::string(stem) + " " + std::to_string(n) + "\r\n\r\n.\r\n\r\n";
}

// Transit longitudes by body; natal Moon in Capricorn, Sravana; natal bindus of every body = sign mod 9,
// reduced bindus half of that.
CQZDoc HandTransit() {
    const double lon[13] = {0.0,   100.5, 285.5, 40.0,  130.0, 200.0, 70.0,
                            330.0, 250.0, 70.0,  310.0, 300.0, 260.0};
    CQZDoc doc;
    for (int k = 0; k < 13; ++k) {
        chart::ChartEntry& t = doc.m_bodies[k].aCharts[0];
        t.dLon = lon[k];
        t.nSign = static_cast<std::uint8_t>(lon[k] / 30.0);
        t.nNakshatra = static_cast<std::uint8_t>(lon[k] * 3.0 / 40.0);
        for (int s = 0; s < 12; ++s) {
            doc.m_bodies[k].aCharts[1].aBindu[s] = static_cast<std::uint8_t>(s % 9);
            doc.m_bodies[k].aCharts[1].aBinduReduced[s] = static_cast<std::uint8_t>(s % 9 / 2);
        }
    }
    doc.m_bodies[chart::kBodyMoon].aCharts[1].nSign = 9;
    doc.m_bodies[chart::kBodyMoon].nNakshatra = 21;
    doc.m_transit.dMjd = 51544.75;
    doc.m_transit.dZone = 10.0;
    doc.m_transitSun.dSunrise = 51543.875;  // 21:00 UT the day before: 07:00 local
    doc.m_transitSun.dSunset = 51544.375;
    return doc;
}

TEST_F(TransitReportText, TableOfAHandPlacedTransit) {
    const std::string text = TransitReport(HandTransit());
    EXPECT_EQ(
        text.rfind("CURRENT TRANSITS\r\n\r\nJulian day: 51544.7500 Day J2000.0: 0.2500\r\nZone: 10 Date: "
                   "01.01.2000 18:00:00\r\nSunrise: 01.01.2000 07:00:00 Sunset: 01.01.2000 19:00:00\r\n\r\n" +
                       kRule + "Planet   Longitude    Naksatra    Pada   MoHm AV  Tara\r\n" + kRule +
                       "Lagna    Ari  0\xB0"
                       "00.0' ASV Z01(Ke):P1(Ma) MH04     7: Naidhana (-)\r\n"
                       "Sun      Can 10\xB0"
                       "30.0' PUS Z08(Sa):P3(Ve) MH07 3/1 5: Pratyak  (-)\r\n"
                       "Moon     Cap 15\xB0"
                       "30.0' SRA Z22(Mo):P2(Ve) MH01 0/0 1: Janma  (+/-)\r\n" +
                       kRule +
                       "Mars     Tau 10\xB0"
                       "00.0' ROH Z04(Mo):P1(Ma) MH05 1/0 1: Janma  (+/-)\r\n",
                   0),
        0u)
        << text.substr(0, 900);
    // Ketu starts the outer block; it and the outer planets have no bindus.
    EXPECT_NE(text.find("Rahu     Sag 10\xB0"
                        "00.0' MUL Z19(Ke):P4(Mo) MH12 8/4 7: Naidhana (-)\r\n" +
                        kRule +
                        "Ketu     Gem 10\xB0"
                        "00.0' ARD Z06(Ra):P2(Sa) MH06     3: Vipat    (-)\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("Pluto    Sag 20\xB0"
                        "00.0' PAS Z20(Ve):P3(Ve) MH12     8: Mitra    (+)\r\n" +
                        kRule + "\r\n"),
              std::string::npos);
    EXPECT_EQ(Count(text, " MH"), 13);
    EXPECT_EQ(Count(text, "\xB0"), 13);
}

TEST_F(TransitReportText, SectionsChosen) {
    const std::string text = TransitReport(HandTransit());
    // Transit Moon in Sravana (nature 4, movable), Janma tara, 185 degrees ahead of the Sun; the
    // natal Moon's sign holds no Moon bindus (section 13).
    const std::string expected = S("zz-a", 64) + S("zz-b", 5) + S("zz-t", 1) + S("mo-d", 1) +  //
                                 kRule + S("mo-t", 1) + S("mo-t", 13) +                        //
                                 kRule + S("su-t", 7) + S("su-t", 16) +                        //
                                 kRule + S("ju-t", 10) + S("ju-t", 19) +                       //
                                 kRule + S("sa-t", 3) + S("sa-t", 15) +                        //
                                 kRule + S("ma-t", 5) + S("ma-t", 14) +                        //
                                 kRule + S("me-t", 8) + S("me-t", 17) +                        //
                                 kRule + S("ve-t", 6) + S("ve-t", 15) +                        //
                                 kRule + S("ra-t", 12) + kRule;
    const size_t start = text.find(kRule + "\r\n");
    ASSERT_NE(start, std::string::npos);
    EXPECT_EQ(text.substr(start + kRule.size() + 2), expected);

    // A missing file leaves its error line where its sections stood.
    library_.Remove("ra-t.txt");
    const std::string missing = TransitReport(HandTransit());
    const std::string tail = kRule + "Can't open file INT\\ra-t.txt, error = 2!!!\r\n" + kRule;
    ASSERT_GT(missing.size(), tail.size());
    EXPECT_EQ(missing.substr(missing.size() - tail.size()), tail);
}

TEST_F(TransitReportText, ComputedChart) {
    CQZDoc doc;
    doc.NewDocumentAt(1700000000);
    chart::ComputeChart(doc);
    const std::string text = TransitReport(doc);
    EXPECT_EQ(Count(text, " MH"), 13);
    EXPECT_EQ(Count(text, kRule), 5 + 9);
    // The transit moment is the birth moment of a new chart: the transit Moon stands on the natal Moon.
    EXPECT_NE(text.find("MH01 "), std::string::npos);
    EXPECT_NE(text.find(S("zz-t", 1)), std::string::npos);
    EXPECT_NE(text.find(S("mo-t", 1)), std::string::npos);
}

}  // namespace
