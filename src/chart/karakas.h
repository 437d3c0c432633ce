// Jaimini quantities of a chart: the stronger co-lord of Scorpio (Mars or Ketu) and of Aquarius (Saturn
// or Rahu) in each chart, the arudha pada of every house, and the eight chara karakas.
#pragma once

#include <cstdint>

namespace qz::chart {

class CQZDoc;

// Lord (body index) of a sign 0..11, with the chosen lords of Scorpio (3 Mars or 9 Ketu) and of
// Aquarius (7 Saturn or 8 Rahu).
int SignLord(int sign, int lordScorpio, int lordAquarius);

// The two signs with a co-lord.
enum class CoLordSign { kScorpio, kAquarius };

// One contender for a co-lordship, as it stands in one chart.
struct CoLordCandidate {
    int nSign = 0;                  // sign in the chart
    int nGrahas = 0;                // grahas Sun .. Ketu in its house (house tally byte 2)
    double dLon = 0.0;              // longitude in the chart
    std::uint8_t aAspect[10] = {};  // aspects it receives in the chart: [i] from body i
};

// The stronger co-lord of Scorpio (planet = Mars, node = Ketu) or Aquarius (planet = Saturn,
// node = Rahu): returns the winner's body index, or the current lord of that sign when every test ties.
// The current lords of both signs serve as sign lords in the test of the companions.
int StrongerCoLord(CoLordSign which, const CoLordCandidate& planet, const CoLordCandidate& node,
                   int lordScorpio, int lordAquarius);

// Arudha (bhava pada) of a house standing in houseSign whose lord stands in lordSign: as far from the
// lord as the lord is from the house, moved on to the 10th from there when that falls in the house
// itself or in its 7th.
int ArudhaSign(int houseSign, int lordSign);

// Chara karakas from the longitudes of bodies 1..8 (Sun .. Saturn, Rahu; lon[0] is the Sun's): the
// degrees traversed in the sign, reversed for Rahu, in descending order, equal values in body order.
// karaka[r] receives the body index (1..8) holding rank r (0 AK .. 7 DK).
void RankCharaKarakas(const double lon[8], int karaka[8]);

// Co-lords and arudha padas of all 25 charts into aTally[k][7] of the house records. Needs the signs,
// longitudes and aspects of bodies 0..9 and the house tallies of every chart entry.
void ComputeArudhas(CQZDoc& doc);

// m_aKaraka and nKaraka of bodies 0..9 from the D-1 longitudes (aCharts[1].dLon); the Lagna and Ketu
// get 8.
void ComputeKarakas(CQZDoc& doc);

}  // namespace qz::chart
