// Co-lords, arudha padas and chara karakas.
#include "chart/karakas.h"

#include <cmath>
#include <cstring>

#include "astro/angles.h"
#include "chart/qzdoc.h"

namespace qz::chart {

namespace {

constexpr int kMars = 3, kMercury = 4, kJupiter = 5, kSaturn = 7, kRahu = 8, kKetu = 9;
constexpr int kScorpio = 7, kAquarius = 10;

// Lords of the signs Aries .. Pisces; Scorpio's and Aquarius' entries are replaced by the chosen co-lord.
constexpr int kSignLord[12] = {3, 6, 4, 2, 1, 4, 6, kMars, 5, 7, kSaturn, 5};

// The contest rules of one co-lordship.
struct CoLordRules {
    int planet, node;  // body indices
    int ownSign;       // the shared sign
    int planetExalt, nodeExalt;
};
constexpr CoLordRules kScorpioRules = {kMars, kKetu, kScorpio, 9, 8};      // Capricorn, Sagittarius
constexpr CoLordRules kAquariusRules = {kSaturn, kRahu, kAquarius, 6, 2};  // Libra, Gemini

// How many of the lord of its sign, Jupiter and Mercury stand with the body (conjunction, sign aspect
// or both).
int Companions(const CoLordCandidate& c, int lordScorpio, int lordAquarius) {
    const int lord = SignLord(c.nSign, lordScorpio, lordAquarius);
    return (c.aAspect[lord] > 1) + (c.aAspect[kJupiter] > 1) + (c.aAspect[kMercury] > 1);
}

// Degrees of lon within its sign, 0 <= d < 30. Exact (lon and the sign's start are within a factor of
// two), so bodies at the same degree of different signs compare equal.
double DegreesInSign(double lon) {
    double d = lon - 30.0 * std::floor(lon / 30.0);
    if (d >= 30.0) d -= 30.0;
    return d < 0.0 ? 0.0 : d;
}

constexpr int ArudhaRule(int houseSign, int lordSign) {
    const int u = astro::Wrap(lordSign - houseSign, 12);
    const int arudha = (lordSign + u) % 12;
    // In the house itself or in its 7th: the 10th from there instead.
    return u % 3 == 0 ? (arudha + 9) % 12 : arudha;
}

// ArudhaRule for house and lord signs 0..11 (the rule depends on the lord's sign only modulo 12).
struct ArudhaTable {
    std::uint8_t v[12][12] = {};
    constexpr ArudhaTable() {
        for (int h = 0; h < 12; ++h)
            for (int l = 0; l < 12; ++l) v[h][l] = static_cast<std::uint8_t>(ArudhaRule(h, l));
    }
};
constexpr ArudhaTable kArudha;

}  // namespace

int SignLord(int sign, int lordScorpio, int lordAquarius) {
    sign = astro::Wrap(sign, 12);
    if (sign == kScorpio) return lordScorpio;
    if (sign == kAquarius) return lordAquarius;
    return kSignLord[sign];
}

int StrongerCoLord(CoLordSign which, const CoLordCandidate& planet, const CoLordCandidate& node,
                   int lordScorpio, int lordAquarius) {
    const CoLordRules& r = which == CoLordSign::kScorpio ? kScorpioRules : kAquariusRules;
    const int current = which == CoLordSign::kScorpio ? lordScorpio : lordAquarius;

    // The one standing outside the shared sign rules it.
    const bool planetOwn = planet.nSign == r.ownSign;
    const bool nodeOwn = node.nSign == r.ownSign;
    if (planetOwn != nodeOwn) return planetOwn ? r.node : r.planet;

    if (planet.nGrahas != node.nGrahas) return planet.nGrahas > node.nGrahas ? r.planet : r.node;

    const int planetWith = Companions(planet, lordScorpio, lordAquarius);
    const int nodeWith = Companions(node, lordScorpio, lordAquarius);
    if (planetWith != nodeWith) return planetWith > nodeWith ? r.planet : r.node;

    const bool planetExalted = planet.nSign == r.planetExalt;
    const bool nodeExalted = node.nSign == r.nodeExalt;
    if (planetExalted != nodeExalted) return planetExalted ? r.planet : r.node;

    // Dual signs are stronger than fixed ones, fixed than movable ones.
    const int planetQuality = planet.nSign % 3;
    const int nodeQuality = node.nSign % 3;
    if (planetQuality != nodeQuality) return planetQuality > nodeQuality ? r.planet : r.node;

    // The nodes move backwards, so a node's progress in its sign is counted from the sign's end.
    const double planetDeg = DegreesInSign(planet.dLon);
    const double nodeDeg = 30.0 - DegreesInSign(node.dLon);
    if (planetDeg > nodeDeg) return r.planet;
    if (nodeDeg > planetDeg) return r.node;
    return current;
}

int ArudhaSign(int houseSign, int lordSign) {
    return ArudhaRule(houseSign, lordSign);
}

void RankCharaKarakas(const double lon[8], int karaka[8]) {
    double key[8];
    for (int i = 0; i < 8; ++i) {
        karaka[i] = i + 1;
        // Degrees traversed in the sign; Rahu moves backwards and has traversed the rest of it.
        const double d = DegreesInSign(lon[i]);
        key[i] = i + 1 == kRahu ? 30.0 - d : d;
    }
    // Exchange sort that swaps only on a strictly greater later key, so ties keep body order.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int i = 0; i + 1 < 8; ++i) {
            if (key[i + 1] > key[i]) {
                const double k = key[i];
                key[i] = key[i + 1];
                key[i + 1] = k;
                const int b = karaka[i];
                karaka[i] = karaka[i + 1];
                karaka[i + 1] = b;
                swapped = true;
            }
        }
    }
}

void ComputeArudhas(CQZDoc& doc) {
    int lordScorpio = kMars;
    int lordAquarius = kSaturn;
    for (int k = 0; k < kChartCount; ++k) {
        const auto candidate = [&](int body) {
            const ChartEntry& e = doc.m_bodies[body].aCharts[k];
            CoLordCandidate c;
            c.nSign = e.nSign;
            c.nGrahas = doc.m_houses[Mod12(e.nHouse)].aTally[k][2];
            c.dLon = e.dLon;
            std::memcpy(c.aAspect, e.aAspect, sizeof c.aAspect);
            return c;
        };
        // A chart where every test ties keeps the previous chart's lords.
        lordScorpio = StrongerCoLord(CoLordSign::kScorpio, candidate(kMars), candidate(kKetu), lordScorpio,
                                     lordAquarius);
        lordAquarius = StrongerCoLord(CoLordSign::kAquarius, candidate(kSaturn), candidate(kRahu),
                                      lordScorpio, lordAquarius);

        // The lords of this chart, and the sign each stands in: looked up, not chosen by branches.
        int lords[12];
        std::memcpy(lords, kSignLord, sizeof lords);
        lords[kScorpio] = lordScorpio;
        lords[kAquarius] = lordAquarius;
        const int first = Mod12(doc.m_bodies[0].aCharts[k].nSign);  // the sign of house 0
        for (int h = 0; h < 12; ++h) {
            const int sign = kMod12.v[first + h];
            doc.m_houses[h].aTally[k][7] = kArudha.v[sign][Mod12(doc.m_bodies[lords[sign]].aCharts[k].nSign)];
        }
    }
}

void ComputeKarakas(CQZDoc& doc) {
    double lon[8];
    for (int i = 0; i < 8; ++i) lon[i] = doc.m_bodies[i + 1].aCharts[1].dLon;
    int karaka[8];
    RankCharaKarakas(lon, karaka);
    for (int r = 0; r < 8; ++r) {
        doc.m_aKaraka[r] = karaka[r];
        doc.m_bodies[karaka[r]].nKaraka = r;
    }
    doc.m_bodies[0].nKaraka = 8;
    doc.m_bodies[kKetu].nKaraka = 8;
}

}  // namespace qz::chart
