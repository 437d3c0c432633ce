// Astakavarga bindus, the sarvashtakavarga and their reductions.
#include "chart/astakavarga.h"

#include <cstring>
#include <initializer_list>

#include "chart/qzdoc.h"

namespace qz::chart {

namespace {

// Bit h-1 set: a bindu in the h-th sign from the contributor.
constexpr std::uint16_t Houses(std::initializer_list<int> houses) {
    std::uint16_t mask = 0;
    for (int h : houses) mask = static_cast<std::uint16_t>(mask | (1u << (h - 1)));
    return mask;
}

// Houses (counted from the contributor, its own sign the 1st) giving a bindu: one block per receiver
// Sun .. Rahu, one line per contributor. Totals per receiver: 48, 49, 39, 54, 56, 52, 39, 44; the
// seven planets give 337.
// clang-format off
constexpr std::uint16_t kBinduHouses[kBinduReceivers][kBinduContributors] = {
    {  // Sun
        Houses({3, 4, 6, 10, 11, 12}),               // from Lagna
        Houses({1, 2, 4, 7, 8, 9, 10, 11}),          // from Sun
        Houses({3, 6, 10, 11}),                      // from Moon
        Houses({1, 2, 4, 7, 8, 9, 10, 11}),          // from Mars
        Houses({3, 5, 6, 9, 10, 11, 12}),            // from Mercury
        Houses({5, 6, 9, 11}),                       // from Jupiter
        Houses({6, 7, 12}),                          // from Venus
        Houses({1, 2, 4, 7, 8, 9, 10, 11}),          // from Saturn
    },
    {  // Moon
        Houses({3, 6, 10, 11}),                      // from Lagna
        Houses({3, 6, 7, 8, 10, 11}),                // from Sun
        Houses({1, 3, 6, 7, 10, 11}),                // from Moon
        Houses({2, 3, 5, 6, 9, 10, 11}),             // from Mars
        Houses({1, 3, 4, 5, 7, 8, 10, 11}),          // from Mercury
        Houses({1, 4, 7, 8, 10, 11, 12}),            // from Jupiter
        Houses({3, 4, 5, 7, 9, 10, 11}),             // from Venus
        Houses({3, 5, 6, 11}),                       // from Saturn
    },
    {  // Mars
        Houses({1, 3, 6, 10, 11}),                   // from Lagna
        Houses({3, 5, 6, 10, 11}),                   // from Sun
        Houses({3, 6, 11}),                          // from Moon
        Houses({1, 2, 4, 7, 8, 10, 11}),             // from Mars
        Houses({3, 5, 6, 11}),                       // from Mercury
        Houses({6, 10, 11, 12}),                     // from Jupiter
        Houses({6, 8, 11, 12}),                      // from Venus
        Houses({1, 4, 7, 8, 9, 10, 11}),             // from Saturn
    },
    {  // Mercury
        Houses({1, 2, 4, 6, 8, 10, 11}),             // from Lagna
        Houses({5, 6, 9, 11, 12}),                   // from Sun
        Houses({2, 4, 6, 8, 10, 11}),                // from Moon
        Houses({1, 2, 4, 7, 8, 9, 10, 11}),          // from Mars
        Houses({1, 3, 5, 6, 9, 10, 11, 12}),         // from Mercury
        Houses({6, 8, 11, 12}),                      // from Jupiter
        Houses({1, 2, 3, 4, 5, 8, 9, 11}),           // from Venus
        Houses({1, 2, 4, 7, 8, 9, 10, 11}),          // from Saturn
    },
    {  // Jupiter
        Houses({1, 2, 4, 5, 6, 7, 9, 10, 11}),       // from Lagna
        Houses({1, 2, 3, 4, 7, 8, 9, 10, 11}),       // from Sun
        Houses({2, 5, 7, 9, 11}),                    // from Moon
        Houses({1, 2, 4, 7, 8, 10, 11}),             // from Mars
        Houses({1, 2, 4, 5, 6, 9, 10, 11}),          // from Mercury
        Houses({1, 2, 3, 4, 7, 8, 10, 11}),          // from Jupiter
        Houses({2, 5, 6, 9, 10, 11}),                // from Venus
        Houses({3, 5, 6, 12}),                       // from Saturn
    },
    {  // Venus
        Houses({1, 2, 3, 4, 5, 8, 9, 11}),           // from Lagna
        Houses({8, 11, 12}),                         // from Sun
        Houses({1, 2, 3, 4, 5, 8, 9, 11, 12}),       // from Moon
        Houses({3, 5, 6, 9, 11, 12}),                // from Mars
        Houses({3, 5, 6, 9, 11}),                    // from Mercury
        Houses({5, 8, 9, 10, 11}),                   // from Jupiter
        Houses({1, 2, 3, 4, 5, 8, 9, 10, 11}),       // from Venus
        Houses({3, 4, 5, 8, 9, 10, 11}),             // from Saturn
    },
    {  // Saturn
        Houses({1, 3, 4, 6, 10, 11}),                // from Lagna
        Houses({1, 2, 4, 7, 8, 10, 11}),             // from Sun
        Houses({3, 6, 11}),                          // from Moon
        Houses({3, 5, 6, 10, 11, 12}),               // from Mars
        Houses({6, 8, 9, 10, 11, 12}),               // from Mercury
        Houses({5, 6, 11, 12}),                      // from Jupiter
        Houses({6, 11, 12}),                         // from Venus
        Houses({3, 5, 6, 11}),                       // from Saturn
    },
    {  // Rahu
        Houses({3, 4, 5, 9, 12}),                    // from Lagna
        Houses({1, 2, 3, 5, 7, 8, 10}),              // from Sun
        Houses({1, 3, 5, 7, 8, 9, 10}),              // from Moon
        Houses({2, 3, 5, 7, 12}),                    // from Mars
        Houses({2, 4, 7, 8, 12}),                    // from Mercury
        Houses({1, 3, 4, 6, 8}),                     // from Jupiter
        Houses({6, 7, 11, 12}),                      // from Venus
        Houses({3, 5, 7, 10, 11, 12}),               // from Saturn
    },
};
// clang-format on

// The chart computation works on all nine records of a chart entry at once: one vector per sign, one
// byte lane per record (lane 0 the sarvashtakavarga, lanes 1..8 Sun .. Rahu, lanes 9..15 unused).
using Lanes = std::uint8_t __attribute__((vector_size(16)));

// kLanes[q][x][s]: what contributor q standing in sign x adds to sign s in every lane. Lane 0 holds the
// sum over Sun .. Saturn, since the sarvashtakavarga is that sum.
struct LaneTable {
    std::uint8_t add[kBinduContributors][12][12][16];
};

constexpr LaneTable MakeLaneTable() {
    LaneTable table{};
    for (int q = 0; q < kBinduContributors; ++q)
        for (int x = 0; x < 12; ++x)
            for (int s = 0; s < 12; ++s) {
                const int house = (s - x + 12) % 12;  // 0-based count from the contributor's sign
                for (int r = 0; r < kBinduReceivers; ++r) {
                    const int flag = (kBinduHouses[r][q] >> house) & 1;
                    table.add[q][x][s][r + 1] = static_cast<std::uint8_t>(flag);
                    if (r < 7)
                        table.add[q][x][s][0] = static_cast<std::uint8_t>(table.add[q][x][s][0] + flag);
                }
            }
    return table;
}

constexpr LaneTable kLanes = MakeLaneTable();

Lanes LoadLanes(const std::uint8_t* bytes) {
    Lanes v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

// Sign pairs with one ruler, (x, y), in the order they are reduced.
constexpr int kSameRulerPairs[5][2] = {
    {10, 9},  // Aquarius, Capricorn (Saturn)
    {11, 8},  // Pisces, Sagittarius (Jupiter)
    {0, 7},   // Aries, Scorpio (Mars)
    {1, 6},   // Taurus, Libra (Venus)
    {2, 5},   // Gemini, Virgo (Mercury)
};

}  // namespace

bool GivesBindu(int receiver, int contributor, int house) {
    if (receiver < 1 || receiver > kBinduReceivers || contributor < 0 || contributor >= kBinduContributors ||
        house < 1 || house > 12)
        return false;
    return (kBinduHouses[receiver - 1][contributor] >> (house - 1)) & 1u;
}

void CountBindus(const int contributorSign[kBinduContributors], std::uint8_t bindu[9][12]) {
    std::memset(bindu, 0, 9 * 12);
    for (int r = 0; r < kBinduReceivers; ++r) {
        for (int q = 0; q < kBinduContributors; ++q) {
            const int from = ((contributorSign[q] % 12) + 12) % 12;
            for (int h = 0; h < 12; ++h)
                if ((kBinduHouses[r][q] >> h) & 1u) ++bindu[r + 1][(from + h) % 12];
        }
    }
    for (int s = 0; s < 12; ++s) {
        int sum = 0;
        for (int b = 1; b <= 7; ++b) sum += bindu[b][s];  // Rahu stays out of the sarvashtakavarga
        bindu[0][s] = static_cast<std::uint8_t>(sum);
    }
}

void TrikonaReduction(std::uint8_t value[12]) {
    for (int i = 0; i < 4; ++i) {
        std::uint8_t& a = value[i];
        std::uint8_t& b = value[i + 4];
        std::uint8_t& c = value[i + 8];
        const int nonZero = (a != 0) + (b != 0) + (c != 0);
        if (nonZero == 1 || (nonZero == 3 && a == b && b == c)) {
            a = b = c = 0;
        } else if (nonZero == 3) {
            std::uint8_t least = a < b ? a : b;
            if (c < least) least = c;
            a = static_cast<std::uint8_t>(a - least);
            b = static_cast<std::uint8_t>(b - least);
            c = static_cast<std::uint8_t>(c - least);
        }
    }
}

void EkadhipatyaReduction(std::uint8_t value[12], const std::uint8_t planetsInSign[12]) {
    for (const auto& pair : kSameRulerPairs) {
        std::uint8_t& u = value[pair[0]];
        std::uint8_t& w = value[pair[1]];
        const bool xHeld = planetsInSign[pair[0]] != 0;
        const bool yHeld = planetsInSign[pair[1]] != 0;
        if (u == 0 || w == 0 || (xHeld && yHeld)) continue;
        if (!xHeld && !yHeld) {
            if (u == w) {
                u = w = 0;
            } else if (w < u) {
                u = w;
            } else {
                w = u;
            }
        } else if (yHeld) {
            u = w < u ? w : 0;
        } else {
            w = u < w ? u : 0;
        }
    }
}

void ReduceBindus(std::uint8_t value[12], const std::uint8_t planetsInSign[12]) {
    TrikonaReduction(value);
    EkadhipatyaReduction(value, planetsInSign);
}

namespace {

// The two reductions of TrikonaReduction and EkadhipatyaReduction, lane by lane.
void ReduceLanes(Lanes v[12], const std::uint8_t planetsInSign[12]) {
    const Lanes zero = {};
    const Lanes all = ~zero;
    for (int i = 0; i < 4; ++i) {
        const Lanes a = v[i], b = v[i + 4], c = v[i + 8];
        const auto nonZero = (a != 0) + (b != 0) + (c != 0);  // minus the count of non-zero values
        Lanes least = a < b ? a : b;
        least = c < least ? c : least;
        const Lanes sub = nonZero == -3 ? least : zero;
        const Lanes keep = nonZero == -1 ? zero : all;
        v[i] = (a - sub) & keep;
        v[i + 4] = (b - sub) & keep;
        v[i + 8] = (c - sub) & keep;
    }
    for (const auto& pair : kSameRulerPairs) {
        const bool xHeld = planetsInSign[pair[0]] != 0;
        const bool yHeld = planetsInSign[pair[1]] != 0;
        if (xHeld && yHeld) continue;
        const Lanes u = v[pair[0]], w = v[pair[1]];
        const auto active = (u != 0) & (w != 0);
        if (!xHeld && !yHeld) {
            const Lanes both = u == w ? zero : (u < w ? u : w);
            v[pair[0]] = active ? both : u;
            v[pair[1]] = active ? both : w;
        } else if (yHeld) {
            v[pair[0]] = active ? (w < u ? w : zero) : u;
        } else {
            v[pair[1]] = active ? (u < w ? u : zero) : w;
        }
    }
}

}  // namespace

void ComputeAstakavarga(CQZDoc& doc) {
    for (int m = 0; m < kChartCount; ++m) {
        Lanes v[12] = {};
        for (int q = 0; q < kBinduContributors; ++q) {
            const int x = doc.m_bodies[q].aCharts[m].nSign % 12;
            for (int s = 0; s < 12; ++s) v[s] += LoadLanes(kLanes.add[q][x][s]);
        }
        std::uint8_t bindu[12][16];
        std::memcpy(bindu, v, sizeof bindu);

        // The sarvashtakavarga enters its reductions as a count of 1 .. 12 per sign.
        for (int s = 0; s < 12; ++s) {
            const int r = bindu[s][0] % 12;
            v[s][0] = static_cast<std::uint8_t>(r == 0 ? 12 : r);
        }
        const int lagnaSign = doc.m_bodies[0].aCharts[m].nSign % 12;
        std::uint8_t planetsInSign[12];
        for (int s = 0; s < 12; ++s) planetsInSign[s] = doc.m_houses[(s - lagnaSign + 12) % 12].aTally[m][1];
        ReduceLanes(v, planetsInSign);
        std::uint8_t reduced[12][16];
        std::memcpy(reduced, v, sizeof reduced);

        for (int b = 0; b <= 8; ++b) {
            ChartEntry& entry = doc.m_bodies[b].aCharts[m];
            for (int s = 0; s < 12; ++s) {
                entry.aBindu[s] = bindu[s][b];
                entry.aBinduReduced[s] = reduced[s][b];
            }
        }
    }
}

}  // namespace qz::chart
