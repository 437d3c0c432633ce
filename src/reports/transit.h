// The transit report: the bodies at the chart's transit moment set against the natal Moon and the natal
// astakavarga, followed by the library's texts for the transit Moon and for each planet's transit.
#pragma once

#include <string>

#include "chart/qzdoc.h"

namespace qz::reports {

// Pada 1..4 of a longitude and the sign 0..11 of that pada's navamsa.
struct TransitPada {
    int pada;
    int sign;
};
TransitPada PadaOfTransit(double lon);

// Lunar day within the fortnight, 0..14, from the Moon's and the Sun's longitudes: the first day of the
// dark half shares the number of the first day of the bright one.
int LunarDayInFortnight(double moonLon, double sunLon);

// "CURRENT TRANSITS": the table of bodies 0..12 at the transit moment and the interpretations.
// Reads the transit entries aCharts[0] and the natal D-1 only; the record is not changed.
std::string TransitReport(const chart::CQZDoc& doc);

}  // namespace qz::reports
