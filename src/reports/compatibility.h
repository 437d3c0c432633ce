// Marriage compatibility of two persons by their Moons: the twelve kutas with a score out of 36, between
// the chart's own person and the person entered as the chart's transit data.
#pragma once

#include <array>
#include <string>

#include "chart/qzdoc.h"

namespace qz::reports {

// Varna of each sign Aries .. Pisces: 0 Sudra, 1 Vaisya, 2 Kshatriya, 3 Brahmin.
inline constexpr int kSignVarna[12] = {1, 0, 1, 3, 2, 0, 2, 3, 2, 0, 1, 3};

// One partner's Moon: sidereal longitude in [0, 360) and its sign 0..11.
struct MoonPlace {
    double lon = 0.0;
    int sign = 0;
};

// The lunar mansion of a Moon longitude: nakshatra 0..26, pada 1..4, pada of the zodiac 0..107.
struct MoonStar {
    int nakshatra = 0;
    int pada = 1;
    int padaIndex = 0;
};
MoonStar StarOf(double lon);

inline constexpr int kKutaCount = 12;

// The result text of each kuta in the order Dina .. Nadi (without the heading) and the total score.
struct KutaResult {
    std::array<std::string, kKutaCount> text;
    int score = 0;
};
KutaResult CompareKutas(const MoonPlace& female, const MoonPlace& male);

// "Bad Match.", "Passable Match." or "Excellent Match." for a total score.
const char* ScoreVerdict(int score);

// "COMPATIBILITY ANALYSIS": both Moons, the twelve kutas and the total. The chart's own person is the
// female when m_nGender is 2, otherwise the male; the transit person is the other partner.
std::string CompatibilityReport(const chart::CQZDoc& doc);

}  // namespace qz::reports
