// The chart readings: which library sections the Lagna-Moon-Sun, planet and house readings take, in
// which order, for charts placed by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_library.h"
#include "reports/interpretation.h"
#include "reports/readings.h"

namespace {

using qz::reports::testing::FakeLibrary;
using namespace qz;
using namespace qz::reports;
using chart::CQZDoc;
using Reads = std::vector<std::string>;

const char* const kFiles[] = {"la-s",  "su-s", "mo-s",  "ma-s",  "me-s",  "ju-s",  "ve-s",  "sa-s",
                              "su-h",  "mo-h", "ma-h",  "me-h",  "ju-h",  "ve-h",  "sa-h",  "ra-h",
                              "ke-h",  "su-n", "mo-n",  "ma-n",  "me-n",  "ju-n",  "ve-n",  "sa-n",
                              "ra-n",  "ke-n", "su-za", "mo-za", "ma-za", "me-za", "ju-za", "ve-za",
                              "sa-za", "zz-a", "zz-m",  "zz-f",  "ho-g",  "ho-h"};

// A library whose every section is titled with its file and number ("mo-za 13") over the body ".".
class Readings : public ::testing::Test {
  protected:
    void SetUp() override { library_.WriteNumbered(kFiles, 1, 162); }

    // The titles of a plain reading, in order.
    static Reads Titles(const std::string& text) {
        Reads out;
        for (size_t p = 0; p < text.size();) {
            size_t q = text.find("\r\n\r\n", p);
            if (q == std::string::npos) q = text.size();
            const std::string piece = text.substr(p, q - p);
            if (piece != ".") out.push_back(piece);
            p = q + 4;
        }
        return out;
    }

    FakeLibrary library_{"qz-readings"};
};

// Lagna in Aries, nakshatra 1; every body in its own sign and house with no aspects.
CQZDoc Chart() {
    CQZDoc doc;
    const struct {
        int body, sign, nakshatra;
        double lon;
    } place[] = {
        {chart::kBodyLagna, 0, 1, 20.0},     {chart::kBodySun, 4, 10, 130.0},
        {chart::kBodyMoon, 3, 7, 100.0},     {chart::kBodyMars, 6, 14, 190.0},
        {chart::kBodyMercury, 4, 11, 140.0}, {chart::kBodyJupiter, 8, 18, 245.0},
        {chart::kBodyVenus, 2, 5, 70.0},     {chart::kBodySaturn, 9, 21, 285.0},
        {chart::kBodyRahu, 10, 23, 310.0},   {chart::kBodyKetu, 4, 9, 130.0},
    };
    for (const auto& p : place) {
        chart::CBodyRecord& b = doc.m_bodies[p.body];
        b.nSign = p.sign;
        b.nHouse = p.sign;  // Lagna in Aries
        b.nNakshatra = p.nakshatra;
        b.dLon = p.lon;
    }
    return doc;
}

TEST_F(Readings, LagnaMoonSunSelection) {
    const struct {
        const char* name;
        int gender;
        int moonNakshatra, sunNakshatra;
        Reads expected;
    } cases[] = {
        {"distinct nakshatras, male",
         1,
         7,
         10,
         {"la-s 1", "zz-a 4", "zz-a 5", "zz-m 2", "mo-s 4", "mo-h 4", "zz-a 22", "zz-a 24", "zz-m 8",
          "mo-n 31", "su-s 5", "su-h 5", "zz-a 31", "zz-m 11", "su-n 40"}},
        {"no gender",
         0,
         7,
         10,
         {"la-s 1", "zz-a 4", "zz-a 5", "mo-s 4", "mo-h 4", "zz-a 22", "zz-a 24", "mo-n 31", "su-s 5",
          "su-h 5", "zz-a 31", "su-n 40"}},
        // The Lagna's nakshatra is described once; the Moon adds only its own text.
        {"Moon with the Lagna, female",
         2,
         1,
         10,
         {"la-s 1", "zz-a 4", "zz-a 5", "zz-f 2", "mo-s 4", "mo-h 4", "zz-a 6", "mo-n 31", "su-s 5", "su-h 5",
          "zz-a 31", "zz-f 11", "su-n 40"}},
        {"Sun with the Moon",
         1,
         7,
         7,
         {"la-s 1", "zz-a 4", "zz-a 5", "zz-m 2", "mo-s 4", "mo-h 4", "zz-a 22", "zz-a 24", "zz-m 8",
          "mo-n 31", "su-s 5", "su-h 5", "su-n 40"}},
        {"Sun with the Lagna",
         1,
         7,
         1,
         {"la-s 1", "zz-a 4", "zz-a 5", "zz-m 2", "mo-s 4", "mo-h 4", "zz-a 22", "zz-a 24", "zz-m 8",
          "mo-n 31", "su-s 5", "su-h 5", "su-n 40"}},
    };
    for (const auto& c : cases) {
        CQZDoc doc = Chart();
        doc.m_nGender = c.gender;
        doc.m_bodies[chart::kBodyMoon].nNakshatra = c.moonNakshatra;
        doc.m_bodies[chart::kBodySun].nNakshatra = c.sunNakshatra;
        EXPECT_EQ(Titles(LagnaMoonSunReading(doc, Plain)), c.expected) << c.name;
    }
}

TEST_F(Readings, PadaOfTheZodiac) {
    const struct {
        double lon;
        const char* section;
    } cases[] = {{0.0, "mo-n 1"}, {3.3, "mo-n 1"}, {3.34, "mo-n 2"}, {100.0, "mo-n 31"}, {359.9, "mo-n 108"}};
    for (const auto& c : cases) {
        CQZDoc doc = Chart();
        doc.m_bodies[chart::kBodyMoon].dLon = c.lon;
        const Reads titles = Titles(LagnaMoonSunReading(doc, Plain));
        EXPECT_EQ(titles.at(7), c.section) << c.lon;
    }
}

// Aspect values: 1 full, 2 conjunction, 3 sign aspect, plus 3 for a full aspect with a sign aspect (4)
// or a conjunction with one (5). Only 1 and 4 select a text.
TEST_F(Readings, FullAspectsReceived) {
    const struct {
        int body, nakshatra, from, value;
        Reads aspects;
    } cases[] = {
        {chart::kBodyMoon, 0, chart::kBodySaturn, 1, {"mo-za 6"}},  // Saturn: sixth of the six others
        {chart::kBodySun, 2, chart::kBodyMoon, 1, {"su-za 13"}},    // the Moon: first of the Sun's six
        {chart::kBodySun, 2, chart::kBodyMoon, 4, {"su-za 13"}},
        {chart::kBodySun, 2, chart::kBodyMoon, 2, {}},
        {chart::kBodySun, 2, chart::kBodyMoon, 3, {}},
        {chart::kBodySun, 2, chart::kBodyMoon, 5, {}},
        {chart::kBodyMoon, 26, chart::kBodySun, 4, {"mo-za 157"}},
    };
    for (const auto& c : cases) {
        CQZDoc doc = Chart();
        doc.m_bodies[c.body].nNakshatra = c.nakshatra;
        doc.m_bodies[c.body].aAspect[c.from] = c.value;
        const Reads titles = Titles(LagnaMoonSunReading(doc, Plain));
        Reads aspects;
        for (const std::string& t : titles)
            if (t.find("-za ") != std::string::npos) aspects.push_back(t);
        EXPECT_EQ(aspects, c.aspects) << c.body << " from " << c.from << " value " << c.value;
    }
}

TEST_F(Readings, AspectsFollowTheLunarAndSolarTexts) {
    CQZDoc doc = Chart();
    doc.m_bodies[chart::kBodyMoon].aAspect[chart::kBodyJupiter] = 1;  // k = 4 of Sun Ma Me Ju Ve Sa
    doc.m_bodies[chart::kBodyMoon].aAspect[chart::kBodyMars] = 4;     // k = 2
    doc.m_bodies[chart::kBodySun].aAspect[chart::kBodySaturn] = 1;    // k = 6
    const Reads titles = Titles(LagnaMoonSunReading(doc, Plain));
    const Reads expected = {"la-s 1",  "zz-a 4",  "zz-a 5",  "mo-s 4",   "mo-h 4",
                            "zz-a 22", "zz-a 24", "mo-n 31", "mo-za 44", "mo-za 46",
                            "su-s 5",  "su-h 5",  "zz-a 31", "su-n 40",  "su-za 66"};
    EXPECT_EQ(titles, expected);
}

TEST_F(Readings, Planets) {
    CQZDoc doc = Chart();
    doc.m_bodies[chart::kBodyMars].aAspect[chart::kBodySun] = 1;     // k = 1 of Su Mo Me Ju Ve Sa
    doc.m_bodies[chart::kBodyMars].aAspect[chart::kBodySaturn] = 4;  // k = 6
    doc.m_bodies[chart::kBodyVenus].aAspect[chart::kBodyMars] = 2;   // conjunction only
    const Reads expected = {
        "ma-s 7",  "ma-h 7",  "ma-n 58", "ma-za 85", "ma-za 90", "me-s 5", "me-h 5",
        "me-n 43", "ju-s 9",  "ju-h 9",  "ju-n 74",  "ve-s 3",   "ve-h 3", "ve-n 22",
        "sa-s 10", "sa-h 10", "sa-n 86", "ra-h 11",  "ra-n 94",  "ke-h 5", "ke-n 40",
    };
    EXPECT_EQ(Titles(PlanetsReading(doc, Plain)), expected);
}

TEST_F(Readings, HouseLords) {
    // Lagna in Aries: Mars rules houses 1 and 8, Venus 2 and 7, Mercury 3 and 6, the Moon 4, the Sun 5,
    // Jupiter 9 and 12, Saturn 10 and 11.
    CQZDoc doc = Chart();
    doc.m_bodies[chart::kBodyMars].nHouse = 9;
    Reads expected;
    const int lordHouse[12] = {10, 3, 5, 4, 5, 5, 3, 10, 9, 10, 10, 9};
    for (int d = 1; d <= 12; ++d) {
        expected.push_back("ho-g " + std::to_string(d));
        expected.push_back("ho-h " + std::to_string(12 * (d - 1) + lordHouse[d - 1]));
    }
    const Reads titles = Titles(HousesReading(doc, Plain));
    EXPECT_EQ(titles, expected);
    EXPECT_EQ(titles[1], "ho-h 10");
    EXPECT_EQ(titles[15], "ho-h 94");

    // Lagna in Pisces: house 1 is Pisces (Jupiter), house 2 Aries (Mars).
    doc.m_bodies[chart::kBodyLagna].nSign = 11;
    doc.m_bodies[chart::kBodyJupiter].nHouse = 0;
    const Reads pisces = Titles(HousesReading(doc, Plain));
    EXPECT_EQ(pisces[1], "ho-h 1");
    EXPECT_EQ(pisces[3], "ho-h 22");
}

TEST_F(Readings, MarkupModeReachesEverySection) {
    const CQZDoc doc = Chart();
    const std::string upper = PlanetsReading(doc, PlainUpper);
    EXPECT_EQ(upper.rfind("MA-S 7\r\n\r\n.\r\n\r\n", 0), 0u);
    const std::string html = HousesReading(doc, HtmlH3);
    EXPECT_EQ(html.rfind("<h3>ho-g 1</h3>\r\n\r\n<p> .\r\n\r\n<p><h3>ho-h 7</h3>", 0), 0u);
}

TEST_F(Readings, MissingFileShowsInTheText) {
    library_.Remove("la-s.txt");
    const std::string text = LagnaMoonSunReading(Chart(), Plain);
    EXPECT_EQ(text.rfind("Can't open file INT\\la-s.txt, error = 2!!!\r\nzz-a 4", 0), 0u);
}

}  // namespace
