// Socionics: the library description of the person's stored type, and the socionic indications read
// from the chart (the varna of the Moon's sign, the parity and sign of the Lagna, the varna of each
// planet's sign).
#pragma once

#include <string>

#include "chart/qzdoc.h"

namespace qz::reports {

// The socionic aspects 0..3 and the second aspect suggested by each Lagna sign Aries .. Pisces.
inline constexpr const char* kSocionicAspects[4] = {"Sensoric", "Logic", "Ethic", "Intuition"};
inline constexpr int kLagnaSecondAspect[12] = {2, 0, 1, 3, 2, 0, 2, 0, 1, 3, 1, 3};

// soctypes.txt section m_nPersonType (0 = no type given), plain.
std::string SocionicsReport(const chart::CQZDoc& doc);

// "ASTRO SOCIONIC" and the four rules: Raman's (varna of the Moon's sign), Aushra's (Lagna in an odd or
// even sign), the Lagna's (second aspect) and the Graha's (one line per planet Sun .. Saturn).
std::string AstroSocionicReport(const chart::CQZDoc& doc);

}  // namespace qz::reports
