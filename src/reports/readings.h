// Readings of the natal chart assembled from the interpretation library: the Lagna, Moon and Sun; the
// planets and nodes; the twelve houses with their lords. Each is a function of the chart and a markup
// mode so that the desktop commands (plain, upper-case titles) and the HTML account share them.
#pragma once

#include <string>

#include "chart/qzdoc.h"

namespace qz::reports {

// The Lagna's sign and nakshatra, the Moon and the Sun by sign, house, nakshatra, pada and the full
// aspects they receive; the gender texts follow m_nGender (1 male, 2 female, 0 none).
std::string LagnaMoonSunReading(const chart::CQZDoc& doc, int mode);

// Mars, Mercury, Jupiter, Venus, Saturn by sign, house, pada and full aspects received; Rahu and Ketu by
// house and pada.
std::string PlanetsReading(const chart::CQZDoc& doc, int mode);

// Each house, then the house of its lord.
std::string HousesReading(const chart::CQZDoc& doc, int mode);

}  // namespace qz::reports
