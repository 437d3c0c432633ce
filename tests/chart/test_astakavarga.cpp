#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "chart/astakavarga.h"
#include "chart/qzdoc.h"

namespace qz::chart {
namespace {

int RowSum(const std::uint8_t row[12]) {
    int sum = 0;
    for (int s = 0; s < 12; ++s) sum += row[s];
    return sum;
}

TEST(AstakavargaBindus, TotalsDoNotDependOnThePositions) {
    const int receiverTotal[9] = {337, 48, 49, 39, 54, 56, 52, 39, 44};
    const int configurations[][8] = {
        {0, 0, 0, 0, 0, 0, 0, 0}, {3, 7, 1, 11, 7, 5, 8, 2},  {11, 10, 9, 8, 7, 6, 5, 4},
        {6, 6, 7, 0, 6, 2, 5, 9}, {1, 4, 4, 4, 10, 3, 11, 0},
    };
    for (const auto& signs : configurations) {
        std::uint8_t bindu[9][12];
        CountBindus(signs, bindu);
        for (int b = 0; b < 9; ++b) EXPECT_EQ(RowSum(bindu[b]), receiverTotal[b]) << b;
        for (int s = 0; s < 12; ++s) {
            int sum = 0;
            for (int b = 1; b <= 7; ++b) sum += bindu[b][s];
            EXPECT_EQ(int(bindu[0][s]), sum);
        }
    }
}

TEST(AstakavargaBindus, CountedFromTheContributorsSign) {
    // Everything in Aries: the bindus in the h-th sign are the contributors giving the h-th house.
    const int aries[8] = {};
    std::uint8_t bindu[9][12];
    CountBindus(aries, bindu);
    const struct {
        int receiver, sign, count;
    } cases[] = {
        {1, 0, 3},   // Sun in the 1st: from Sun, Mars, Saturn
        {1, 10, 7},  // Sun in the 11th: from all but Venus
        {3, 10, 8},  // Mars in the 11th: from all eight
        {8, 11, 5},  // Rahu in the 12th: from Lagna, Mars, Mercury, Venus, Saturn
        {6, 6, 0},   // Venus in the 7th: from none
        {5, 0, 5},   // Jupiter in the 1st: from Lagna, Sun, Mars, Mercury, Jupiter
    };
    for (const auto& c : cases)
        EXPECT_EQ(int(bindu[c.receiver][c.sign]), c.count) << c.receiver << " " << c.sign;

    // Moving every contributor on by the same number of signs moves every bindu with it.
    for (int shift = 1; shift < 12; ++shift) {
        int moved[8];
        for (int q = 0; q < 8; ++q) moved[q] = shift;
        std::uint8_t shifted[9][12];
        CountBindus(moved, shifted);
        for (int b = 0; b < 9; ++b)
            for (int s = 0; s < 12; ++s) ASSERT_EQ(int(shifted[b][(s + shift) % 12]), int(bindu[b][s]));
    }

    // One contributor moved to Virgo: its bindus leave their places and land counted from Virgo.
    for (int q = 0; q < 8; ++q) {
        int signs[8] = {};
        signs[q] = 5;
        std::uint8_t moved[9][12];
        CountBindus(signs, moved);
        for (int r = 1; r <= 8; ++r)
            for (int s = 0; s < 12; ++s)
                ASSERT_EQ(int(moved[r][s]),
                          bindu[r][s] - GivesBindu(r, q, s + 1) + GivesBindu(r, q, (s + 7) % 12 + 1))
                    << r << " " << q << " " << s;
    }
}

struct TrineCase {
    std::uint8_t in[3], out[3];
};

TEST(AstakavargaReduction, Trikona) {
    const TrineCase cases[] = {
        {{4, 0, 0}, {0, 0, 0}}, {{0, 0, 7}, {0, 0, 0}}, {{4, 0, 2}, {4, 0, 2}}, {{5, 5, 5}, {0, 0, 0}},
        {{5, 3, 4}, {2, 0, 1}}, {{0, 0, 0}, {0, 0, 0}}, {{1, 8, 1}, {0, 7, 0}}, {{0, 3, 3}, {0, 3, 3}},
    };
    for (const TrineCase& c : cases) {
        for (int i = 0; i < 4; ++i) {  // the same values in each of the four trines, the others fixed
            std::uint8_t v[12];
            for (int s = 0; s < 12; ++s) v[s] = static_cast<std::uint8_t>(s % 4 == i ? 0 : 2 + s);
            for (int j = 0; j < 3; ++j) v[i + 4 * j] = c.in[j];
            std::uint8_t expected[12];
            for (int s = 0; s < 12; ++s) expected[s] = v[s];
            for (int j = 0; j < 3; ++j) expected[i + 4 * j] = c.out[j];
            // The other trines hold 2 + s: three unequal values, which lose their smallest.
            for (int t = 0; t < 4; ++t) {
                if (t == i) continue;
                for (int j = 0; j < 3; ++j) expected[t + 4 * j] = static_cast<std::uint8_t>(4 * j);
            }
            TrikonaReduction(v);
            for (int s = 0; s < 12; ++s)
                ASSERT_EQ(int(v[s]), int(expected[s]))
                    << "trine " << i << " sign " << s << " in " << int(c.in[0]) << "," << int(c.in[1]) << ","
                    << int(c.in[2]);
        }
    }
}

struct PairCase {
    const char* name;
    std::uint8_t u, w;  // values at Aquarius (x) and Capricorn (y)
    bool xHeld, yHeld;  // planets in the house of Aquarius, of Capricorn
    std::uint8_t uOut, wOut;
};

TEST(AstakavargaReduction, Ekadhipatya) {
    const PairCase cases[] = {
        {"neither held, Capricorn smaller", 5, 3, false, false, 3, 3},
        {"neither held, Aquarius smaller", 2, 6, false, false, 2, 2},
        {"neither held, equal", 4, 4, false, false, 0, 0},
        {"Aquarius held, Capricorn smaller", 5, 3, true, false, 5, 0},
        {"Aquarius held, Capricorn larger", 5, 6, true, false, 5, 5},
        {"Aquarius held, equal", 5, 5, true, false, 5, 0},
        {"Capricorn held, Aquarius larger", 5, 3, false, true, 3, 3},
        {"Capricorn held, Aquarius smaller", 2, 3, false, true, 0, 3},
        {"Capricorn held, equal", 4, 4, false, true, 0, 4},
        {"both held", 5, 3, true, true, 5, 3},
        {"a zero value", 0, 3, false, false, 0, 3},
        {"a zero value, held", 4, 0, false, true, 4, 0},
    };
    for (const PairCase& c : cases) {
        std::uint8_t v[12] = {7, 7, 7, 7, 7, 7, 7, 7, 7, c.w, c.u, 7};
        v[0] = 1;  // Aries 1, Scorpio 7, neither held: both become 1
        v[3] = 9;  // Cancer and Leo have no partner
        v[4] = 2;
        std::uint8_t held[12] = {};
        held[10] = c.xHeld ? 2 : 0;
        held[9] = c.yHeld ? 1 : 0;
        held[1] = 1;  // Taurus held, Libra not: Libra's 7 against Taurus' 7 becomes 0
        EkadhipatyaReduction(v, held);
        EXPECT_EQ(int(v[10]), int(c.uOut)) << c.name;
        EXPECT_EQ(int(v[9]), int(c.wOut)) << c.name;
        const std::uint8_t others[12] = {1, 7, 0, 9, 2, 0, 0, 1, 0, v[9], v[10], 0};
        for (int s = 0; s < 12; ++s) EXPECT_EQ(int(v[s]), int(others[s])) << c.name << " sign " << s;
    }
}

// Contributors placed in one chart entry; the house tallies byte 1 filled from Sun .. Saturn.
class AstakavargaRecord : public testing::Test {
  protected:
    void SetUp() override { doc = std::make_unique<CQZDoc>(); }
    void Place(int k, const int signs[8]) {
        for (int h = 0; h < 12; ++h) doc->m_houses[h].aTally[k][1] = 0;
        for (int q = 0; q < 8; ++q) {
            ChartEntry& e = doc->m_bodies[q].aCharts[k];
            e.nSign = static_cast<std::uint8_t>(signs[q]);
            e.nHouse = static_cast<std::uint8_t>((signs[q] - signs[0] + 12) % 12);
            if (q >= 1) ++doc->m_houses[e.nHouse].aTally[k][1];
        }
    }
    std::unique_ptr<CQZDoc> doc;
};

// The chart computation reduces all records of an entry side by side; it must agree with the bindu
// count and the reductions applied one record at a time, in every chart entry.
TEST_F(AstakavargaRecord, EveryChartEntryAgreesRecordByRecord) {
    unsigned seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % 12);
    };
    for (int round = 0; round < 8; ++round) {
        int signs[kChartCount][8];
        for (int k = 0; k < kChartCount; ++k) {
            for (int q = 0; q < 8; ++q) signs[k][q] = next();
            Place(k, signs[k]);
        }
        if (round == 0) {
            // Rare in real charts: a row with a lone non-zero value in a trine. Here Mars' row holds
            // 0, 4, 0 in Aries, Leo and Sagittarius.
            const int lone[8] = {5, 5, 11, 4, 1, 6, 4, 7};
            for (int q = 0; q < 8; ++q) signs[0][q] = lone[q];
            Place(0, lone);
            std::uint8_t bindu[9][12];
            CountBindus(lone, bindu);
            ASSERT_EQ((bindu[3][0] != 0) + (bindu[3][4] != 0) + (bindu[3][8] != 0), 1);
        }
        ComputeAstakavarga(*doc);
        for (int k = 0; k < kChartCount; ++k) {
            SCOPED_TRACE(testing::Message() << "round " << round << " chart " << k);
            std::uint8_t bindu[9][12];
            CountBindus(signs[k], bindu);
            std::uint8_t held[12];
            for (int s = 0; s < 12; ++s) held[s] = doc->m_houses[(s - signs[k][0] + 12) % 12].aTally[k][1];
            for (int b = 0; b <= 8; ++b) {
                const ChartEntry& e = doc->m_bodies[b].aCharts[k];
                std::uint8_t reduced[12];
                for (int s = 0; s < 12; ++s) {
                    ASSERT_EQ(int(e.aBindu[s]), int(bindu[b][s]));
                    reduced[s] = bindu[b][s];
                    if (b == 0) reduced[s] = bindu[0][s] % 12 == 0 ? 12 : bindu[0][s] % 12;
                }
                ReduceBindus(reduced, held);
                for (int s = 0; s < 12; ++s)
                    ASSERT_EQ(int(e.aBinduReduced[s]), int(reduced[s])) << "body " << b << " sign " << s;
            }
            EXPECT_EQ(RowSum(doc->m_bodies[0].aCharts[k].aBindu), 337);
        }
    }
}

TEST_F(AstakavargaRecord, SarvashtakavargaReducedAsOneToTwelve) {
    // Everything in Aries. Sarvashtakavarga 24 21 29 25 26 34 19 26 26 36 54 17; taken modulo 12 with
    // 0 as 12: 12 9 5 1 2 10 7 2 2 12 6 5. Trikona: 10 0 0 0 0 1 2 1 0 3 1 4. Ekadhipatya with only
    // Aries' house held: Aquarius 1 against Capricorn 3 gives 1 and 1; Scorpio's 1 against the held
    // Aries' 10 becomes 0.
    const int signs[8] = {};
    Place(1, signs);
    ComputeAstakavarga(*doc);
    const ChartEntry& sav = doc->m_bodies[0].aCharts[1];
    const std::uint8_t total[12] = {24, 21, 29, 25, 26, 34, 19, 26, 26, 36, 54, 17};
    const std::uint8_t reduced[12] = {10, 0, 0, 0, 0, 1, 2, 0, 0, 1, 1, 4};
    for (int s = 0; s < 12; ++s) {
        EXPECT_EQ(int(sav.aBindu[s]), int(total[s])) << s;
        EXPECT_EQ(int(sav.aBinduReduced[s]), int(reduced[s])) << s;
    }
}

}  // namespace
}  // namespace qz::chart
