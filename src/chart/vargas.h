// Divisional charts (vargas): where a sidereal longitude falls in each of the 24 divisional charts D-1 ..
// D-150, and the placement of a chart body in the divisional chart entries of its record.
#pragma once

#include "chart/qzdoc.h"

namespace qz::chart {

// Chart entries of a body (kChartCount): 0 is the transit, 1..24 the divisional charts in this order.
inline constexpr int kFirstVargaEntry = 1;
inline constexpr int kLastVargaEntry = 24;
inline constexpr int kNavamsaEntry = 9;

// Divisions of a sign for each chart entry (0 for the transit entry).
inline constexpr int kVargaDivisor[kChartCount] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 20, 24, 27, 30, 40, 45, 60, 81, 108, 144, 150,
};

// A longitude placed in one divisional chart.
struct VargaPosition {
    double dLon;  // divisional longitude, [0, 360)
    int nSign;    // divisional sign 0..11 (for D-2 Leo or Cancer by the half of the sign)
};

// Position of the sidereal longitude lon (degrees) in the divisional chart of entry `chart` (1..24).
// The part of the sign holding lon is stretched over the whole of the resulting sign. Longitudes outside
// [0, 360) are brought into it first; entries outside 1..24 return the D-1 position.
VargaPosition DivisionalPosition(int chart, double lon);

inline double DivisionalLongitude(int chart, double lon) {
    return DivisionalPosition(chart, lon).dLon;
}
inline int DivisionalSign(int chart, double lon) {
    return DivisionalPosition(chart, lon).nSign;
}

// Fills aCharts[1..24] (dLon, nSign, nHouse) of body 0..18 from its dLon, nSign and nHouse, and the
// navamsa fields dNavLon, nNavSign and nNavHouse from the D-9 entry. Houses are counted from the Lagna's
// sign in the same chart, so the Lagna (body 0) must be placed before the other bodies.
void ComputeDivisionalCharts(CQZDoc& doc, int body);

}  // namespace qz::chart
