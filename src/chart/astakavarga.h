// Astakavarga: the bindus the Lagna and the seven planets give to each of Sun .. Saturn and Rahu in
// every sign, their sum over the seven planets (the sarvashtakavarga), and the trikona and ekadhipatya
// reductions, for every chart entry of a chart.
#pragma once

#include <cstdint>

namespace qz::chart {

class CQZDoc;

// Contributors, in this order: Lagna, Sun, Moon, Mars, Mercury, Jupiter, Venus, Saturn (body indices
// 0..7). Receivers: Sun .. Saturn, Rahu (body indices 1..8).
inline constexpr int kBinduContributors = 8;
inline constexpr int kBinduReceivers = 8;

// True when `receiver` (body 1..8) gains a bindu in the house-th sign (1..12) counted from the sign of
// `contributor` (body 0..7, its own sign being the 1st).
bool GivesBindu(int receiver, int contributor, int house);

// Bindus from the signs of the contributors (bodies 0..7): rows 1..8 receive those of bodies 1..8 by
// sign, row 0 the sarvashtakavarga (sum of rows 1..7; Rahu not included).
void CountBindus(const int contributorSign[kBinduContributors], std::uint8_t bindu[9][12]);

// Trikona reduction of twelve values by sign: within each trine (signs i, i+4, i+8) a single non-zero
// value or three equal ones are cleared, three unequal ones lose the smallest.
void TrikonaReduction(std::uint8_t value[12]);

// Ekadhipatya reduction of the pairs of signs sharing a ruler (Aquarius-Capricorn, Pisces-Sagittarius,
// Aries-Scorpio, Taurus-Libra, Gemini-Virgo, in this order); planetsInSign[s] = number of Sun .. Saturn
// in the house of sign s.
void EkadhipatyaReduction(std::uint8_t value[12], const std::uint8_t planetsInSign[12]);

// Both reductions, trikona first.
void ReduceBindus(std::uint8_t value[12], const std::uint8_t planetsInSign[12]);

// aBindu and aBinduReduced of bodies 0..8 in all 25 chart entries, from the entries' signs of bodies
// 0..7 and the house tallies (byte 1) of each chart.
void ComputeAstakavarga(CQZDoc& doc);

}  // namespace qz::chart
