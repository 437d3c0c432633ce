// The astakavarga report: the D-1 bindus of Sun .. Rahu and the sarvashtakavarga before and after the
// reductions, and three longevity estimates (Amsayu, Astakavargayu, Nakshatrayu) drawn from them.
#pragma once

#include <string>

#include "chart/qzdoc.h"

namespace qz::reports {

// The longevity figures of a chart, by body index 0..7 (Lagna, Sun .. Saturn).
struct Longevity {
    double amsayuShare[8];  // years each body adds to the Amsayu
    double amsayu;          // their sum
    double pinda[8];        // sodya pinda of the reduced bindus
    double years[8];        // pinda * 7/27 after the body's reductions
    double astakavargayu;   // years of Sun .. Saturn in 324-day years turned into 365-day ones
    double nakshatrayu;     // the Lagna's years, the same way
};

// Everything from the D-1 entry (aCharts[1]) plus navamsa and drekkana signs, the house tallies and
// the Moon's latitude.
Longevity ComputeLongevity(const chart::CQZDoc& doc);

// "ASTAKAVARGA OF THE CHART": the twelve-sign table and the three estimates.
std::string AstakavargaReport(const chart::CQZDoc& doc);

}  // namespace qz::reports
