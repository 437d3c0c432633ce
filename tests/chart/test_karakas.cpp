#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "chart/karakas.h"
#include "chart/qzdoc.h"

namespace qz::chart {
namespace {

constexpr int kMars = 3, kSaturn = 7, kRahu = 8, kKetu = 9;

TEST(KarakasLords, SignLordsWithCoLords) {
    const int expected[12] = {3, 6, 4, 2, 1, 4, 6, 9, 5, 7, 8, 5};
    for (int s = 0; s < 12; ++s) EXPECT_EQ(SignLord(s, kKetu, kRahu), expected[s]) << s;
    EXPECT_EQ(SignLord(7, kMars, kSaturn), kMars);
    EXPECT_EQ(SignLord(10, kMars, kSaturn), kSaturn);
}

// A contest that ties on every test: both in Aries at 15 degrees (the node's reversed degrees are 15
// too), equal house counts, no companions.
CoLordCandidate Tied() {
    CoLordCandidate c;
    c.nSign = 0;
    c.nGrahas = 2;
    c.dLon = 15.0;
    return c;
}

void Put(CoLordCandidate& c, int sign, double degrees) {
    c.nSign = sign;
    c.dLon = 30.0 * sign + degrees;
}

struct CoLordCase {
    const char* name;
    CoLordSign which;
    std::function<void(CoLordCandidate& planet, CoLordCandidate& node)> change;
    int lordScorpio, lordAquarius;
    int winner;
};

TEST(KarakasCoLords, EachTestInTurn) {
    const CoLordCase cases[] = {
        {"all tests tie: Scorpio keeps its lord", CoLordSign::kScorpio, [](auto&, auto&) {}, kKetu, kSaturn,
         kKetu},
        {"all tests tie: Aquarius keeps its lord", CoLordSign::kAquarius, [](auto&, auto&) {}, kMars, kRahu,
         kRahu},
        // 1: the one outside the shared sign wins, whatever the later tests say
        {"Mars in Scorpio", CoLordSign::kScorpio,
         [](auto& p, auto& n) {
             Put(p, 7, 29.0);
             p.nGrahas = 5;
             p.aAspect[5] = 2;
             (void)n;
         },
         kMars, kSaturn, kKetu},
        {"Ketu in Scorpio", CoLordSign::kScorpio,
         [](auto& p, auto& n) {
             Put(n, 7, 1.0);
             n.nGrahas = 5;
             (void)p;
         },
         kKetu, kSaturn, kMars},
        {"Saturn in Aquarius", CoLordSign::kAquarius,
         [](auto& p, auto& n) {
             Put(p, 10, 10.0);
             p.nGrahas = 4;
             (void)n;
         },
         kMars, kSaturn, kRahu},
        {"both in Scorpio: the house count decides", CoLordSign::kScorpio,
         [](auto& p, auto& n) {
             Put(p, 7, 15.0);
             Put(n, 7, 15.0);
             n.nGrahas = 3;
         },
         kMars, kSaturn, kKetu},
        // 2: more grahas in the house
        {"more grahas with Mars", CoLordSign::kScorpio, [](auto& p, auto&) { p.nGrahas = 3; }, kKetu, kSaturn,
         kMars},
        {"more grahas with Rahu", CoLordSign::kAquarius, [](auto&, auto& n) { n.nGrahas = 4; }, kMars,
         kSaturn, kRahu},
        // 3: companions (conjunction 2, sign aspect 3, both 4); a graha aspect (1) does not count
        {"Jupiter with Mars", CoLordSign::kScorpio, [](auto& p, auto&) { p.aAspect[5] = 2; }, kKetu, kSaturn,
         kMars},
        {"Mercury's sign aspect on Ketu", CoLordSign::kScorpio, [](auto&, auto& n) { n.aAspect[4] = 3; },
         kMars, kSaturn, kKetu},
        {"Ketu's sign lord Mars with it", CoLordSign::kScorpio, [](auto&, auto& n) { n.aAspect[3] = 4; },
         kMars, kSaturn, kKetu},
        {"a graha aspect is no companion", CoLordSign::kScorpio, [](auto& p, auto&) { p.aAspect[5] = 1; },
         kKetu, kSaturn, kKetu},
        {"two companions beat one", CoLordSign::kAquarius,
         [](auto& p, auto& n) {
             p.aAspect[5] = 2;
             n.aAspect[5] = 2;
             n.aAspect[4] = 2;
         },
         kMars, kSaturn, kRahu},
        // the lord of Scorpio in the companion test is the current one
        {"Saturn in Scorpio with Ketu as its lord", CoLordSign::kAquarius,
         [](auto& p, auto& n) {
             Put(p, 7, 15.0);
             Put(n, 7, 15.0);
             p.aAspect[kKetu] = 2;
         },
         kKetu, kRahu, kSaturn},
        {"Saturn in Scorpio with Mars, but Ketu rules it", CoLordSign::kAquarius,
         [](auto& p, auto& n) {
             Put(p, 7, 15.0);
             Put(n, 7, 15.0);
             p.aAspect[kMars] = 2;
         },
         kKetu, kRahu, kRahu},
        // 4: exaltation
        {"Mars exalted in Capricorn", CoLordSign::kScorpio, [](auto& p, auto&) { Put(p, 9, 15.0); }, kKetu,
         kSaturn, kMars},
        {"Ketu exalted in Sagittarius", CoLordSign::kScorpio,
         [](auto& p, auto& n) {
             Put(p, 2, 15.0);
             Put(n, 8, 15.0);
         },
         kMars, kSaturn, kKetu},
        {"Saturn exalted in Libra", CoLordSign::kAquarius, [](auto& p, auto&) { Put(p, 6, 15.0); }, kMars,
         kRahu, kSaturn},
        {"Rahu exalted in Gemini", CoLordSign::kAquarius,
         [](auto& p, auto& n) {
             Put(p, 5, 15.0);
             Put(n, 2, 15.0);
         },
         kMars, kSaturn, kRahu},
        {"both exalted: the quality decides", CoLordSign::kScorpio,
         [](auto& p, auto& n) {
             Put(p, 9, 15.0);
             Put(n, 8, 15.0);
         },
         kMars, kSaturn, kKetu},
        // 5: dual above fixed above movable
        {"Mars in a dual sign", CoLordSign::kScorpio, [](auto& p, auto&) { Put(p, 2, 15.0); }, kKetu, kSaturn,
         kMars},
        {"Ketu in a fixed sign", CoLordSign::kScorpio, [](auto&, auto& n) { Put(n, 4, 15.0); }, kMars,
         kSaturn, kKetu},
        {"Rahu fixed against Saturn movable", CoLordSign::kAquarius,
         [](auto& p, auto& n) {
             Put(p, 3, 15.0);
             Put(n, 1, 15.0);
         },
         kMars, kSaturn, kRahu},
        // 6: degrees, the node's counted from the sign's end
        {"Mars further on", CoLordSign::kScorpio, [](auto& p, auto&) { Put(p, 0, 20.0); }, kKetu, kSaturn,
         kMars},
        {"Ketu early in its sign", CoLordSign::kScorpio, [](auto&, auto& n) { Put(n, 0, 5.0); }, kMars,
         kSaturn, kKetu},
        {"Rahu late in its sign loses", CoLordSign::kAquarius, [](auto&, auto& n) { Put(n, 0, 25.0); }, kMars,
         kRahu, kSaturn},
    };
    for (const CoLordCase& c : cases) {
        CoLordCandidate planet = Tied();
        CoLordCandidate node = Tied();
        c.change(planet, node);
        EXPECT_EQ(StrongerCoLord(c.which, planet, node, c.lordScorpio, c.lordAquarius), c.winner) << c.name;
    }
}

TEST(KarakasArudha, CountedFromTheLord) {
    const struct {
        int house, lord, arudha;
    } cases[] = {
        {0, 0, 9},   // lord in the house: the 10th from it
        {3, 9, 0},   // lord in the 7th: the 7th from the lord is the house itself, so its 10th
        {0, 3, 3},   // lord in the 4th: the 10th from the 7th, the 4th from the house
        {5, 2, 8},   // lord in the 10th: the 7th from the house, moved to its 10th, the 4th
        {0, 1, 2},   // lord in the 2nd: the 3rd
        {4, 6, 8},   // lord in the 3rd: the 5th
        {10, 9, 8},  // lord in the 12th: the 11th
        {11, 4, 9},  // lord in the 6th: the 11th
    };
    for (const auto& c : cases) EXPECT_EQ(ArudhaSign(c.house, c.lord), c.arudha) << c.house << " " << c.lord;
}

// A record whose co-lord contests tie in every chart unless a test changes a chart.
class KarakasRecord : public testing::Test {
  protected:
    void SetUp() override {
        doc = std::make_unique<CQZDoc>();
        for (int k = 0; k < kChartCount; ++k) {
            for (int b = 0; b < kBodyCount; ++b) {
                ChartEntry& e = doc->m_bodies[b].aCharts[k];
                e.nSign = 0;
                e.nHouse = 0;
                e.dLon = 15.0;
            }
        }
    }
    void Place(int k, int body, int sign, double degrees = 15.0) {
        ChartEntry& e = doc->m_bodies[body].aCharts[k];
        e.nSign = static_cast<std::uint8_t>(sign);
        e.dLon = 30.0 * sign + degrees;
        e.nHouse = static_cast<std::uint8_t>((sign - doc->m_bodies[0].aCharts[k].nSign + 12) % 12);
    }
    int ArudhaOfSign(int k, int sign) const {
        const int house = (sign - doc->m_bodies[0].aCharts[k].nSign + 12) % 12;
        return doc->m_houses[house].aTally[k][7];
    }
    std::unique_ptr<CQZDoc> doc;
};

TEST_F(KarakasRecord, CoLordsCarryOverTiedCharts) {
    // Chart 3: Mars in Scorpio hands Scorpio to Ketu (in Virgo). Charts 4 and 5 tie (Mars in Taurus,
    // Ketu in Leo, both fixed, both at 15 degrees) and keep Ketu; chart 6 gives it back to Mars (Ketu in
    // Scorpio).
    for (int k : {3, 4, 5, 6}) Place(k, 0, 2);  // Lagna in Gemini
    Place(3, 3, 7);
    Place(3, 9, 5);
    for (int k : {4, 5}) {
        Place(k, 3, 1);
        Place(k, 9, 4);
    }
    Place(6, 3, 1);
    Place(6, 9, 7);
    ComputeArudhas(*doc);

    EXPECT_EQ(ArudhaOfSign(2, 7), 5);   // Mars in Aries, the 6th from Scorpio: the 6th from it, Virgo
    EXPECT_EQ(ArudhaOfSign(3, 7), 3);   // Ketu in Virgo, the 11th: the 11th from it, Cancer
    EXPECT_EQ(ArudhaOfSign(4, 7), 10);  // Ketu in Leo, the 10th: Taurus, the 7th, moved on to Aquarius
    EXPECT_EQ(ArudhaOfSign(5, 7), 10);
    EXPECT_EQ(ArudhaOfSign(6, 7), 4);  // Mars in Taurus, the 7th: Scorpio itself, moved on to Leo
}

TEST_F(KarakasRecord, ContestsReadTheChartEntries) {
    // Chart 8: Saturn in Aquarius hands Aquarius to Rahu, in Taurus, the 4th from it: arudha Taurus.
    // (With Saturn as the lord it would be Scorpio.)
    Place(8, 7, 10);
    Place(8, 8, 1);
    // Chart 9: Mars in Taurus and Ketu in Leo tie but for the grahas in their houses (tally byte 2);
    // byte 1 says the opposite and must not count. Mars wins; in Taurus, the 7th from Scorpio, it
    // gives the arudha Leo. (Ketu in Leo would give Aquarius.)
    Place(9, 3, 1);
    Place(9, 9, 4);
    doc->m_houses[1].aTally[9][2] = 3;
    doc->m_houses[4].aTally[9][2] = 1;
    doc->m_houses[4].aTally[9][1] = 2;
    ComputeArudhas(*doc);
    EXPECT_EQ(ArudhaOfSign(8, 10), 1);
    EXPECT_EQ(ArudhaOfSign(9, 7), 4);
}

TEST_F(KarakasRecord, EveryHouseOfAChart) {
    // Lagna in Cancer, the Moon in Aries, Venus in Pisces, every other body in Aries.
    const int k = 12;
    Place(k, 0, 3);
    Place(k, 2, 0);
    Place(k, 6, 11);
    ComputeArudhas(*doc);
    const int expected[12] = {6, 8, 7, 4, 5, 4, 0, 2, 1, 9, 9, 10};
    for (int h = 0; h < 12; ++h) EXPECT_EQ(int(doc->m_houses[h].aTally[k][7]), expected[h]) << h;
}

TEST(KarakasChara, RankedByDegreesInTheSign) {
    const struct {
        const char* name;
        double lon[8];  // Sun, Moon, Mars, Mercury, Jupiter, Venus, Saturn, Rahu
        int karaka[8];
    } cases[] = {
        {"distinct degrees", {10.0, 45.0, 100.0, 200.5, 29.0, 333.0, 181.0, 245.0}, {5, 8, 4, 2, 1, 3, 6, 7}},
        {"Rahu at 29 degrees is last",
         {1.5, 32.0, 63.0, 94.0, 125.0, 156.0, 187.0, 299.0},
         {7, 6, 5, 4, 3, 2, 1, 8}},
        {"Rahu at 1 degree is first",
         {1.5, 32.0, 63.0, 94.0, 125.0, 156.0, 187.0, 271.0},
         {8, 7, 6, 5, 4, 3, 2, 1}},
        {"equal degrees keep body order",
         {12.0, 42.0, 72.0, 5.0, 102.0, 312.0, 20.0, 288.0},
         {7, 1, 2, 3, 5, 6, 8, 4}},
        {"all equal", {10.0, 40.0, 70.0, 100.0, 130.0, 160.0, 190.0, 20.0}, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const auto& c : cases) {
        int karaka[8];
        RankCharaKarakas(c.lon, karaka);
        for (int r = 0; r < 8; ++r) EXPECT_EQ(karaka[r], c.karaka[r]) << c.name << " rank " << r;
    }
}

TEST(KarakasChara, IntoTheRecord) {
    auto doc = std::make_unique<CQZDoc>();
    const double lon[8] = {10.0, 45.0, 100.0, 200.5, 29.0, 333.0, 181.0, 245.0};
    for (int b = 0; b < kBodyCount; ++b) doc->m_bodies[b].nKaraka = -1;
    for (int i = 0; i < 8; ++i) doc->m_bodies[i + 1].aCharts[1].dLon = lon[i];
    doc->m_bodies[1].dLon = 359.0;  // the D-1 entry counts, not the scalar field
    ComputeKarakas(*doc);
    const int expected[8] = {5, 8, 4, 2, 1, 3, 6, 7};
    for (int r = 0; r < 8; ++r) {
        EXPECT_EQ(doc->m_aKaraka[r], expected[r]);
        EXPECT_EQ(doc->m_bodies[expected[r]].nKaraka, r);
    }
    EXPECT_EQ(doc->m_bodies[0].nKaraka, 8);
    EXPECT_EQ(doc->m_bodies[9].nKaraka, 8);
}

}  // namespace
}  // namespace qz::chart
