// The astakavarga report: its table and the three longevity estimates, on charts placed by hand and on
// a computed chart.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <sstream>
#include <string>

#include "chart/astakavarga.h"
#include "chart/compute.h"
#include "reports/astakavarga_report.h"

namespace {

using namespace qz;
using namespace qz::reports;
using chart::CQZDoc;

// Moves one body of a hand-made chart: body is an index from 0 (Lagna) to 7 (Saturn), lon a
// longitude in degrees from 0 up to but not including 360.
struct Place {
    int body;
    double lon;
};

// Lagna in the middle of lagnaSign; Sun 100 (Cancer), Moon 160 (Virgo), Mars 250 (Sagittarius), Mercury
// 130 (Leo), Jupiter 10 (Aries), Venus 200 (Libra), Saturn 300 (Aquarius) unless moved. Every body has
// navamsa longitude 45 (Taurus, 1.5 years) and drekkana Taurus; Lagna .. Rahu have `fill` in every
// reduced bindu.
CQZDoc Chart(int lagnaSign, std::initializer_list<Place> moved = {}, int fill = 1) {
    // The array is in body index order and has no slot for Rahu, index 8, so Rahu cannot be moved
    // through `moved`.
    double lon[8] = {lagnaSign * 30.0 + 15.0, 100, 160, 250, 130, 10, 200, 300};
    for (const Place& p : moved) lon[p.body] = p.lon;
    CQZDoc doc;
    for (int b = 0; b < 8; ++b) {
        chart::CBodyRecord& r = doc.m_bodies[b];
        r.dLon = lon[b];
        r.nSign = static_cast<int>(lon[b] / 30.0);
        // Houses count from 0 at the Lagna's sign, and adding 12 keeps the remainder from going
        // negative: Sun in sign 3 with lagnaSign 6 gives (3 - 6 + 12) % 12 = 9, the 10th house.
        r.nHouse = (r.nSign - lagnaSign + 12) % 12;
        r.aCharts[1].dLon = r.dLon;
        r.aCharts[1].nSign = static_cast<std::uint8_t>(r.nSign);
        r.aCharts[1].nHouse = static_cast<std::uint8_t>(r.nHouse);
        // The charts are indexed by their division: 1 is the sign chart, 3 the drekkana, 9 the
        // navamsa. The sign has to agree with the longitude, 45 / 30 giving 1, Taurus.
        r.aCharts[9].dLon = 45.0;
        r.aCharts[9].nSign = 1;
        r.aCharts[3].nSign = 1;
        // Counts the planets standing in each house. The Lagna is left out, and Rahu is not
        // reached by this loop.
        if (b > 0) ++doc.m_houses[r.nHouse].aTally[1][1];
    }
    for (int b = 0; b <= chart::kBodyRahu; ++b)
        for (auto& v : doc.m_bodies[b].aCharts[1].aBinduReduced) v = static_cast<std::uint8_t>(fill);
    return doc;
}

// Each row places one body and checks its share alone. The base is the navamsa longitude over 30,
// so 45 gives 1.5 years; the rules then multiply it. Exalted or retrograde triples it to 4.5; an
// own or vargottama navamsa doubles it, as 135 gives 4.5 * 2 = 9; the 12th house takes all from a
// malefic and half from a benefic.
TEST(AstakavargaReportAmsayu, ShareOfEachBody) {
    using namespace chart;
    const struct {
        const char* what;
        int body;
        double lon;
        int lagnaSign;
        double navLon;
        int drekkana;
        int retro;
        double share;
    } cases[] = {
        {"plain", kBodySun, 100, 0, 45, 0, 0, 1.5},
        {"exalted", kBodySun, 10, 0, 45, 0, 0, 4.5},
        {"retrograde", kBodySun, 100, 0, 45, 0, 1, 4.5},
        {"own navamsa sign", kBodySun, 100, 0, 135, 0, 0, 9.0},
        {"vargottama", kBodySun, 100, 0, 105, 0, 0, 7.0},
        {"own drekkana sign", kBodySun, 100, 0, 45, 4, 0, 3.0},
        {"malefic in the 12th", kBodySun, 340, 0, 45, 0, 0, 0.0},
        {"benefic in the 12th", kBodyMoon, 340, 0, 45, 0, 0, 0.75},
        {"enemy's sign", kBodySun, 40, 0, 75, 0, 0, 2.5 * 2.0 / 3.0},
        {"enemy's sign, retrograde", kBodySaturn, 130, 0, 45, 0, 1, 4.5},
        {"enemy's sign, direct", kBodySaturn, 130, 0, 45, 0, 0, 1.0},
        {"Mars in an enemy's sign", kBodyMars, 310, 10, 45, 1, 0, 1.5},
        {"Sun in the same sign", kBodySun, 310, 10, 45, 1, 0, 1.0},
        {"Mercury burnt", kBodyMercury, 110, 0, 45, 1, 0, 0.75},
        {"Venus never burnt here", kBodyVenus, 105, 0, 15, 0, 0, 0.5},
        {"Lagna: no rules", kBodyLagna, 15, 0, 75, 0, 1, 2.5},
    };
    for (const auto& c : cases) {
        CQZDoc doc = Chart(c.lagnaSign, {{c.body, c.lon}});
        CBodyRecord& r = doc.m_bodies[c.body];
        // Longitude and sign are replaced together, since a navamsa sign left at Taurus would
        // contradict the new longitude.
        r.aCharts[9].dLon = c.navLon;
        r.aCharts[9].nSign = static_cast<std::uint8_t>(c.navLon / 30.0);
        r.aCharts[3].nSign = static_cast<std::uint8_t>(c.drekkana);
        r.bRetro = c.retro;
        EXPECT_NEAR(ComputeLongevity(doc).amsayuShare[c.body], c.share, 1e-12) << c.what;
    }
}

// Each row gives the part of `full`, about 9.56 years, that one body keeps. Where several
// reductions apply, the strongest counts and they are not multiplied: the Sun at 280 with
// lagnaSign 2 is in the 8th house (0.8) and in an enemy's sign (2/3), and keeps 2/3 rather than
// 0.53.
TEST(AstakavargaReportYears, LargestReductionOnly) {
    using namespace chart;
    // Every reduced bindu 1: pinda 96 + 45 = 141, 141 * 7/27 - 27 years before the reductions.
    const double full = 141.0 * 7.0 / 27.0 - 27.0;
    const struct {
        const char* what;
        int lagnaSign;
        std::initializer_list<Place> moved;
        double moonLat;
        int body;
        double kept;
    } cases[] = {
        {"alone", 0, {}, 0.0, kBodySun, 1.0},
        {"two planets in the house", 0, {{kBodyMars, 105}}, 0.0, kBodySun, 0.5},
        {"debilitated", 6, {{kBodySun, 190}, {kBodyVenus, 230}}, 0.0, kBodySun, 0.5},
        {"Venus burnt", 0, {{kBodySun, 92}, {kBodyVenus, 88}}, 0.0, kBodyVenus, 0.5},
        {"Saturn burnt at 4 degrees", 0, {{kBodySun, 92}, {kBodySaturn, 88}}, 0.0, kBodySaturn, 0.5},
        {"Saturn clear at 6 degrees", 0, {{kBodySun, 92}, {kBodySaturn, 86}}, 0.0, kBodySaturn, 1.0},
        {"enemy's sign", 0, {{kBodySun, 40}}, 0.0, kBodySun, 2.0 / 3.0},
        {"malefic in the 12th", 0, {{kBodySun, 340}}, 0.0, kBodySun, 0.0},
        {"benefic in the 12th", 0, {{kBodyMoon, 340}}, 0.0, kBodyMoon, 0.5},
        {"8th house", 0, {{kBodySun, 220}}, 0.0, kBodySun, 0.8},
        {"enemy outweighs the 8th house", 2, {{kBodySun, 280}}, 0.0, kBodySun, 2.0 / 3.0},
        {"war lost to Mars", 0, {{kBodyJupiter, 60.3}, {kBodyMars, 59.8}}, 0.0, kBodyJupiter, 2.0 / 3.0},
        {"war won against Mars", 0, {{kBodyJupiter, 59.8}, {kBodyMars, 60.3}}, 0.0, kBodyJupiter, 1.0},
        {"Sun eclipsed",
         0,
         {{kBodySun, 29.8}, {kBodyMoon, 30.3}, {kBodyJupiter, 60}},
         0.5,
         kBodySun,
         2.0 / 3.0},
        {"Moon far north", 0, {{kBodySun, 29.8}, {kBodyMoon, 30.3}, {kBodyJupiter, 60}}, 1.5, kBodySun, 1.0},
        {"Moon far south",
         0,
         {{kBodySun, 29.8}, {kBodyMoon, 30.3}, {kBodyJupiter, 60}},
         -3.0,
         kBodySun,
         2.0 / 3.0},
        {"new Moon burnt", 0, {{kBodySun, 29.8}, {kBodyMoon, 30.3}, {kBodyJupiter, 60}}, 0.5, kBodyMoon, 0.5},
        {"Moon eclipsed", 11, {{kBodySun, 160}, {kBodyMoon, 340.5}}, 0.0, kBodyMoon, 2.0 / 3.0},
    };
    for (const auto& c : cases) {
        CQZDoc doc = Chart(c.lagnaSign, c.moved);
        // Place carries no latitude, so the Moon's is set afterwards. With the Moon half a degree
        // from the Sun, latitude 0.5 gives an eclipse and 1.5 does not.
        doc.m_bodies[kBodyMoon].dEclLat = c.moonLat;
        EXPECT_NEAR(ComputeLongevity(doc).years[c.body], c.kept * full, 1e-9) << c.what;
    }
}

TEST(AstakavargaReportYears, PindaAndLagna) {
    using namespace chart;
    // Sun's bindus: 3 in Aries (the Sun's own sign here), 2 in Pisces (Mars's).
    CQZDoc doc = Chart(0, {{kBodySun, 10}, {kBodyMars, 350}, {kBodyJupiter, 60}}, 0);
    doc.m_bodies[kBodySun].aCharts[1].aBinduReduced[0] = 3;
    doc.m_bodies[kBodySun].aCharts[1].aBinduReduced[11] = 2;
    const Longevity life = ComputeLongevity(doc);
    // The signs give 3 * 7 + 2 * 12 = 45 and the planets standing in them 3 * 5 + 2 * 8 = 31,
    // together 76. In years that is 76 * 7 / 27 = 19.70, as the report prints; being under 27, it
    // loses nothing.
    EXPECT_EQ(life.pinda[kBodySun], 3 * 7 + 2 * 12 + 3 * 5 + 2 * 8);
    const std::string text = AstakavargaReport(doc);
    EXPECT_NE(
        text.find("Sodya Pinda:\r\n La -   0.00 \t(  0.00 ye)\r\n Su -  76.00 \t( 19.70 ye)\r\n Mo -   0.00"),
        std::string::npos);

    // The Lagna loses a hundred years once it passes a hundred and nothing else.
    EXPECT_NEAR(ComputeLongevity(Chart(0, {}, 1)).years[kBodyLagna], 141.0 * 7.0 / 27.0, 1e-9);
    // 423 * 7 / 27 is 109.67, which leaves 9.67. The 36.56 years of the line above stay whole,
    // although a planet with the same pinda loses 27.
    EXPECT_NEAR(ComputeLongevity(Chart(0, {}, 3)).years[kBodyLagna], 423.0 * 7.0 / 27.0 - 100.0, 1e-9);
}

TEST(AstakavargaReportText, LayoutAndEstimates) {
    CQZDoc doc = Chart(0);
    const int aries[9] = {24, 4, 5, 3, 6, 4, 5, 2, 4};  // SAV, then Sun .. Rahu
    // Body 0 holds the SAV row, which the report prints as its last column. Only the plain bindus
    // change here; the reduced ones stay at the fill of 1, hence "4/1" and "24/1".
    for (int b = 0; b < 9; ++b) doc.m_bodies[b].aCharts[1].aBindu[0] = static_cast<std::uint8_t>(aries[b]);
    doc.m_bodies[0].aCharts[1].aBindu[11] = 7;
    const std::string text = AstakavargaReport(doc);
    const std::string rule = "----------------------------------------------------------------\r\n";
    // rfind with position 0 can match at the very start and nowhere else, so this tests how the
    // text begins.
    EXPECT_EQ(text.rfind("ASTAKAVARGA OF THE CHART\r\n\r\n" + rule +
                             "           Su    Mo    Ma    Me    Ju    Ve    Sa    Ra    SAV  \r\n"
                             "           B A   B A   B A   B A   B A   B A   B A   B A   B  A \r\n" +
                             rule + "Aries      4/1   5/1   3/1   6/1   4/1   5/1   2/1   4/1   24/1 \r\n",
                         0),
              0u)
        << text.substr(0, 400);
    EXPECT_NE(text.find("\r\nPisces     0/1   0/1   0/1   0/1   0/1   0/1   0/1   0/1    7/1 \r\n" + rule +
                        "\r\nLife Span - Amsayu: \t12.3"),
              std::string::npos);

    // Sun 1, Moon 2/3 (enemy's sign), Mars 3/4 (9th house), Mercury and Jupiter 1, Venus 11/12 (7th
    // house, benefic), Saturn 1/2 (11th house) of 141 * 7/27 - 27 years each.
    const Longevity life = ComputeLongevity(doc);
    // The terms run from Lagna to Saturn. Venus has 1.5 doubled once, although Taurus is its own
    // sign in both navamsa and drekkana, and then 11/12 of that: 2.75. The total of 12.375 lies
    // halfway between two printed values, so the text check above stops at "12.3".
    EXPECT_NEAR(life.amsayu, 1.5 + 1.5 + 1.0 + 1.125 + 1.5 + 1.5 + 2.75 + 1.5, 1e-9);
    const double full = 141.0 * 7.0 / 27.0 - 27.0;
    // The kept parts add up to 5.8333, times 9.5556 gives 55.74, and the factor 324 / 365 brings
    // that to the 49.48 years printed.
    EXPECT_NEAR(life.astakavargayu, (1 + 2.0 / 3 + 0.75 + 1 + 1 + 11.0 / 12 + 0.5) * full * 324 / 365, 1e-9);
    const size_t tail =
        text.find("\r\nLife Span - Astakavargayu: \t49.48 years\r\nLife Span - Nakshatrayu: \t32.45 years");
    ASSERT_NE(tail, std::string::npos);
    EXPECT_EQ(text.size(), tail + std::string("\r\nLife Span - Astakavargayu: \t49.48 years"
                                              "\r\nLife Span - Nakshatrayu: \t32.45 years")
                                      .size());  // the text ends there, without a line end
}

// The table of a computed chart prints the record's D-1 bindus and reductions, sign by sign.
TEST(AstakavargaReportText, ComputedChartTable) {
    CQZDoc doc;
    // A fixed moment makes the computed chart the same in every run.
    doc.NewDocumentAt(1700000000);
    chart::ComputeChart(doc);
    const std::string text = AstakavargaReport(doc);
    std::istringstream in(text);
    std::string line;
    for (int i = 0; i < 5; ++i) std::getline(in, line);  // title, empty line, rule, two headings
    std::getline(in, line);                              // rule
    int savTotal = 0;
    std::uint8_t planetsInSign[12] = {};
    const int lagnaSign = doc.m_bodies[0].aCharts[1].nSign;
    // The tally is kept by house and the table goes by sign, so each sign is turned into its
    // house: with the Lagna in sign 4, sign 2 is house index 10.
    for (int s = 0; s < 12; ++s) planetsInSign[s] = doc.m_houses[(s - lagnaSign + 12) % 12].aTally[1][1];
    std::uint8_t reducedSav[12];
    for (int s = 0; s < 12; ++s) {
        const int sav = doc.m_bodies[0].aCharts[1].aBindu[s];
        // SAV values are brought into 1 to 12 before the reduction, with multiples of 12 becoming
        // 12 and not 0: 30 gives 6, 24 gives 12. ReduceBindus then changes the array in place.
        reducedSav[s] = static_cast<std::uint8_t>(sav % 12 == 0 ? 12 : sav % 12);
    }
    chart::ReduceBindus(reducedSav, planetsInSign);
    for (int s = 0; s < 12; ++s) {
        ASSERT_TRUE(std::getline(in, line));
        // The sign's name fills the first eleven characters, and the rest is nine "b/a" pairs.
        std::istringstream row(line.substr(11));
        for (int k = 1; k <= 9; ++k) {
            // A pair missing at the end of the row leaves both numbers at -1, which no bindu count
            // can equal.
            int b = -1, a = -1;
            char slash = 0;
            row >> b >> slash >> a;
            // Columns 1 to 8 are Sun to Rahu, and column 9 is the SAV, stored with body 0.
            const chart::ChartEntry& e = doc.m_bodies[k == 9 ? 0 : k].aCharts[1];
            EXPECT_EQ(b, e.aBindu[s]) << s << " " << k;
            EXPECT_EQ(a, e.aBinduReduced[s]) << s << " " << k;
            if (k == 9) {
                savTotal += b;
                EXPECT_EQ(a, reducedSav[s]) << s;
            }
        }
    }
    // The bindus of the seven planets total 337 in any chart, so this holds whatever the positions
    // are; Rahu's column is not part of the SAV.
    EXPECT_EQ(savTotal, 337);
}

}  // namespace
