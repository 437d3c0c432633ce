// Astakavarga bindus, the sarvashtakavarga and their reductions.
#include "chart/astakavarga.h"

#include <cstring>
#include <initializer_list>

#include "astro/angles.h"
#include "astro/lanes.h"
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

// The chart computation works on one vector per record (the sarvashtakavarga, then Sun .. Rahu), one
// byte lane per sign; lanes 12..15 are unused and never stored.
using SignLanes = std::uint8_t __attribute__((vector_size(16)));
using SignPairs = std::uint16_t __attribute__((vector_size(16)));  // the same bytes, two signs per lane
using SignQuads = std::uint32_t __attribute__((vector_size(16)));  // four signs per lane

// kGiven.lanes[q][x][r]: the bindus contributor q standing in sign x gives receiver r (0 Sun .. 7 Rahu),
// sign by sign.
struct BinduTable {
    std::uint8_t lanes[kBinduContributors][12][kBinduReceivers][16];
};

constexpr BinduTable MakeBinduTable() {
    BinduTable table{};
    for (int q = 0; q < kBinduContributors; ++q)
        for (int x = 0; x < 12; ++x)
            for (int r = 0; r < kBinduReceivers; ++r)
                for (int s = 0; s < 12; ++s) {
                    const int house = astro::Wrap(s - x, 12);  // 0-based count from the contributor's sign
                    table.lanes[q][x][r][s] = static_cast<std::uint8_t>((kBinduHouses[r][q] >> house) & 1);
                }
    return table;
}

constexpr BinduTable kGiven = MakeBinduTable();

SignLanes LoadLanes(const std::uint8_t* bytes) {
    SignLanes v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

// Bitwise choice: a where mask is all ones, b where it is zero.
SignLanes Select(SignLanes mask, SignLanes a, SignLanes b) {
    return (a & mask) | (b & ~mask);
}

// Lane s gets the value of sign s + 4 (the next sign of the same trine): whole groups of four signs move.
SignLanes NextInTrine(SignLanes v) {
    const SignQuads q = reinterpret_cast<SignQuads>(v);
#ifdef __clang__
    return reinterpret_cast<SignLanes>(__builtin_shufflevector(q, q, 1, 2, 0, 3));
#else
    return reinterpret_cast<SignLanes>(__builtin_shuffle(q, SignQuads{1, 2, 0, 3}));
#endif
}

// Lane s gets the value of the other sign with s's ruler: Aries-Scorpio, Taurus-Libra, Gemini-Virgo
// (signs 0..7 reversed) and Sagittarius-Pisces, Capricorn-Aquarius (signs 8..11 reversed). The
// reversals also swap Cancer and Leo, which have no partner; their lanes are left alone.
// Done as a byte swap inside each pair of signs and a reversal of the pairs, which plain SSE2 has.
SignLanes SameRuler(SignLanes v) {
    SignPairs pairs = reinterpret_cast<SignPairs>(v);
    pairs = (pairs << 8) | (pairs >> 8);
#ifdef __clang__
    return reinterpret_cast<SignLanes>(__builtin_shufflevector(pairs, pairs, 3, 2, 1, 0, 5, 4, 6, 7));
#else
    return reinterpret_cast<SignLanes>(__builtin_shuffle(pairs, SignPairs{3, 2, 1, 0, 5, 4, 6, 7}));
#endif
}

// TrikonaReduction on every lane at once: the three signs of a trine see the same rule, whatever their
// order, so each lane compares itself with the two signs four and eight further on.
SignLanes TrikonaLanes(SignLanes a) {
    const SignLanes zero = {};
    const SignLanes b = NextInTrine(a);
    const SignLanes c = NextInTrine(b);
    const auto zeros = (a == 0) + (b == 0) + (c == 0);  // minus the count of zero values
    SignLanes least = a < b ? a : b;
    least = c < least ? c : least;
    const SignLanes sub = zeros == 0 ? least : zero;                  // three non-zero values
    const SignLanes keep = reinterpret_cast<SignLanes>(zeros != -2);  // not a single non-zero value
    return (a - sub) & keep;
}

// EkadhipatyaReduction on every lane at once. `fixed` marks the lanes left alone (a held sign, Cancer,
// Leo, the unused lanes), `partnerHeld` the lanes whose partner sign is held. Seen from one sign of a
// pair, the three cases of the rule read: neither held, both become the smaller value, or 0 when
// equal; only the partner held, the sign takes the partner's value when smaller, else 0.
SignLanes EkadhipatyaLanes(SignLanes v, SignLanes fixed, SignLanes partnerHeld) {
    const SignLanes zero = {};
    const SignLanes w = SameRuler(v);
    const SignLanes active = reinterpret_cast<SignLanes>((v != 0) & (w != 0)) & ~fixed;
    const SignLanes cleared = partnerHeld | reinterpret_cast<SignLanes>(v == w);
    const SignLanes reduced = Select(reinterpret_cast<SignLanes>(w < v), w, Select(cleared, zero, v));
    return Select(active, reduced, v);
}

// Sign pairs with one ruler, (x, y), in the order they are reduced.
constexpr int kSameRulerPairs[5][2] = {
    {10, 9},  // Aquarius, Capricorn (Saturn)
    {11, 8},  // Pisces, Sagittarius (Jupiter)
    {0, 7},   // Aries, Scorpio (Mars)
    {1, 6},   // Taurus, Libra (Venus)
    {2, 5},   // Gemini, Virgo (Mercury)
};

// ---- the same on 32-byte vectors: two records a vector ---------------------------------------------

// Two records side by side (bytes 0..15 the first, 16..31 the second), each as SignLanes lays it out.
// Every operation works within each half, so each half is what the 16-byte code makes of it. The
// functions on them are built for AVX2 alone (32-byte vectors pass differently without it).
using PairLanes = std::uint8_t __attribute__((vector_size(32)));
using PairPairs = std::uint16_t __attribute__((vector_size(32)));
using PairQuads = std::uint32_t __attribute__((vector_size(32)));

[[gnu::always_inline, gnu::target("avx2")]] inline PairLanes LoadPair(const std::uint8_t* bytes) {
    PairLanes v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

[[gnu::always_inline, gnu::target("avx2")]] inline PairLanes BothHalves(SignLanes v) {
    PairLanes p;
    std::memcpy(&p, &v, sizeof v);
    std::memcpy(reinterpret_cast<char*>(&p) + sizeof v, &v, sizeof v);
    return p;
}

[[gnu::always_inline, gnu::target("avx2")]] inline PairLanes SelectPair(PairLanes mask, PairLanes a,
                                                                        PairLanes b) {
    return (a & mask) | (b & ~mask);
}

[[gnu::always_inline, gnu::target("avx2")]] inline PairLanes NextInTrinePair(PairLanes v) {
    const PairQuads q = reinterpret_cast<PairQuads>(v);
#ifdef __clang__
    return reinterpret_cast<PairLanes>(__builtin_shufflevector(q, q, 1, 2, 0, 3, 5, 6, 4, 7));
#else
    return reinterpret_cast<PairLanes>(__builtin_shuffle(q, PairQuads{1, 2, 0, 3, 5, 6, 4, 7}));
#endif
}

[[gnu::always_inline, gnu::target("avx2")]] inline PairLanes SameRulerPair(PairLanes v) {
    PairPairs pairs = reinterpret_cast<PairPairs>(v);
    pairs = (pairs << 8) | (pairs >> 8);
#ifdef __clang__
    return reinterpret_cast<PairLanes>(
        __builtin_shufflevector(pairs, pairs, 3, 2, 1, 0, 5, 4, 6, 7, 11, 10, 9, 8, 13, 12, 14, 15));
#else
    return reinterpret_cast<PairLanes>(
        __builtin_shuffle(pairs, PairPairs{3, 2, 1, 0, 5, 4, 6, 7, 11, 10, 9, 8, 13, 12, 14, 15}));
#endif
}

[[gnu::always_inline, gnu::target("avx2")]] inline PairLanes TrikonaPair(PairLanes a) {
    const PairLanes zero = {};
    const PairLanes b = NextInTrinePair(a);
    const PairLanes c = NextInTrinePair(b);
    const auto zeros = (a == 0) + (b == 0) + (c == 0);
    PairLanes least = a < b ? a : b;
    least = c < least ? c : least;
    const PairLanes sub = zeros == 0 ? least : zero;
    const PairLanes keep = reinterpret_cast<PairLanes>(zeros != -2);
    return (a - sub) & keep;
}

[[gnu::always_inline, gnu::target("avx2")]] inline PairLanes EkadhipatyaPair(PairLanes v, PairLanes fixed,
                                                                             PairLanes partnerHeld) {
    const PairLanes zero = {};
    const PairLanes w = SameRulerPair(v);
    const PairLanes active = reinterpret_cast<PairLanes>((v != 0) & (w != 0)) & ~fixed;
    const PairLanes cleared = partnerHeld | reinterpret_cast<PairLanes>(v == w);
    const PairLanes reduced = SelectPair(reinterpret_cast<PairLanes>(w < v), w, SelectPair(cleared, zero, v));
    return SelectPair(active, reduced, v);
}

// ComputeAstakavarga's bindus of one chart on pairs of records: pair p holds receivers 2p + 1 and
// 2p + 2 (Sun .. Rahu), whose rows lie side by side in kGiven.
[[gnu::always_inline, gnu::target("avx2")]] inline void BindusOfChart(const CQZDoc& doc, int m,
                                                                      PairLanes pairs[4]) {
    for (int p = 0; p < 4; ++p) pairs[p] = PairLanes{};
    for (int q = 0; q < kBinduContributors; ++q) {
        const int x = Mod12(doc.m_bodies[q].aCharts[m].nSign);
        for (int p = 0; p < 4; ++p) pairs[p] += LoadPair(kGiven.lanes[q][x][2 * p]);
    }
}

[[gnu::flatten, gnu::target("avx2")]] void ComputeAstakavargaOnAvx2(CQZDoc& doc) {
    constexpr SignLanes kNoPartner = {0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    constexpr int kSarvaSteps = (7 * kBinduContributors - 1) / 12;
    for (int m = 0; m < kChartCount; ++m) {
        PairLanes pairs[4];
        BindusOfChart(doc, m, pairs);
        // Sun .. Saturn into the sarvashtakavarga (Rahu, the second half of the last pair, stays out).
        PairLanes withoutRahu = pairs[3];
        std::memset(reinterpret_cast<char*>(&withoutRahu) + 16, 0, 16);
        const PairLanes halves = pairs[0] + pairs[1] + pairs[2] + withoutRahu;
        SignLanes sum, high;
        std::memcpy(&sum, &halves, 16);
        std::memcpy(&high, reinterpret_cast<const char*>(&halves) + 16, 16);
        sum += high;
        std::memcpy(doc.m_bodies[0].aCharts[m].aBindu, &sum, 12);
        for (int p = 0; p < 4; ++p) {
            std::memcpy(doc.m_bodies[2 * p + 1].aCharts[m].aBindu, &pairs[p], 12);
            std::memcpy(doc.m_bodies[2 * p + 2].aCharts[m].aBindu,
                        reinterpret_cast<const char*>(&pairs[p]) + 16, 12);
        }
        SignLanes sarva = sum;
        for (int i = 0; i < kSarvaSteps; ++i) sarva = sarva > 12 ? sarva - 12 : sarva;
        sarva = sarva == 0 ? 12 : sarva;

        std::uint8_t planetsInSign[16] = {};
        const int first = Mod12(doc.m_bodies[0].aCharts[m].nSign);
        for (int h = 0; h < 12; ++h) planetsInSign[kMod12.v[first + h]] = doc.m_houses[h].aTally[m][1];
        const SignLanes held = reinterpret_cast<SignLanes>(LoadLanes(planetsInSign) != 0);
        const PairLanes fixed = BothHalves(held | kNoPartner);
        const PairLanes partnerHeld = BothHalves(SameRuler(held));

        // The sarvashtakavarga beside a copy of itself, then the pairs of receivers.
        const PairLanes sarvaPair = EkadhipatyaPair(TrikonaPair(BothHalves(sarva)), fixed, partnerHeld);
        std::memcpy(doc.m_bodies[0].aCharts[m].aBinduReduced, &sarvaPair, 12);
        for (int p = 0; p < 4; ++p) {
            const PairLanes reduced = EkadhipatyaPair(TrikonaPair(pairs[p]), fixed, partnerHeld);
            std::memcpy(doc.m_bodies[2 * p + 1].aCharts[m].aBinduReduced, &reduced, 12);
            std::memcpy(doc.m_bodies[2 * p + 2].aCharts[m].aBinduReduced,
                        reinterpret_cast<const char*>(&reduced) + 16, 12);
        }
    }
}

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
            const int from = astro::Wrap(contributorSign[q], 12);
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

void ComputeAstakavarga(CQZDoc& doc) {
    // Where the processor has AVX2, two records a vector; the same bytes.
    if (astro::CurrentLaneTarget() == astro::LaneTarget::kAvx2) return ComputeAstakavargaOnAvx2(doc);

    // Signs without a partner (Cancer, Leo) and the unused lanes.
    constexpr SignLanes kNoPartner = {0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    // The sarvashtakavarga of a sign is at most 56 (seven receivers, eight contributors each), so four
    // subtractions of 12 bring it to 1..12 (0 counting as 12).
    constexpr int kSarvaSteps = (7 * kBinduContributors - 1) / 12;

    for (int m = 0; m < kChartCount; ++m) {
        SignLanes v[kBinduReceivers + 1] = {};
        for (int q = 0; q < kBinduContributors; ++q) {
            const int x = Mod12(doc.m_bodies[q].aCharts[m].nSign);
            for (int r = 0; r < kBinduReceivers; ++r) v[r + 1] += LoadLanes(kGiven.lanes[q][x][r]);
        }
        for (int r = 1; r <= 7; ++r) v[0] += v[r];  // Rahu stays out of the sarvashtakavarga
        for (int b = 0; b <= kBinduReceivers; ++b) std::memcpy(doc.m_bodies[b].aCharts[m].aBindu, &v[b], 12);

        SignLanes sarva = v[0];
        for (int i = 0; i < kSarvaSteps; ++i) sarva = sarva > 12 ? sarva - 12 : sarva;
        v[0] = sarva == 0 ? 12 : sarva;

        // Signs whose house holds one of Sun .. Saturn.
        std::uint8_t planetsInSign[16] = {};
        const int first = Mod12(doc.m_bodies[0].aCharts[m].nSign);
        for (int h = 0; h < 12; ++h) planetsInSign[kMod12.v[first + h]] = doc.m_houses[h].aTally[m][1];
        const SignLanes held = reinterpret_cast<SignLanes>(LoadLanes(planetsInSign) != 0);
        const SignLanes fixed = held | kNoPartner;
        const SignLanes partnerHeld = SameRuler(held);

        for (int b = 0; b <= kBinduReceivers; ++b) {
            const SignLanes reduced = EkadhipatyaLanes(TrikonaLanes(v[b]), fixed, partnerHeld);
            std::memcpy(doc.m_bodies[b].aCharts[m].aBinduReduced, &reduced, 12);
        }
    }
}

}  // namespace qz::chart
