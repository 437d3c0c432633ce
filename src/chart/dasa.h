// The Vimsottari period system: nine dasas from the Moon's nakshatra at birth, each divided into nine
// bhuktis and each bhukti into nine antardasas.
#pragma once

#include <array>

#include "chart/qzdoc.h"

namespace qz::chart {

// The Vimsottari sequence: the lord of nakshatra n is entry n mod 9.
inline constexpr int kVimsottariLord[9] = {kBodyKetu, kBodyVenus,   kBodySun,    kBodyMoon,   kBodyMars,
                                           kBodyRahu, kBodyJupiter, kBodySaturn, kBodyMercury};
inline constexpr int kVimsottariYears[9] = {7, 20, 6, 10, 7, 18, 16, 19, 17};  // 120 in all

// A period of the sequence: its lord k (0..8, an index of the sequence) and its start and end (MJD).
struct DasaPeriod {
    int lord;
    double start;
    double end;
};
using DasaPeriods = std::array<DasaPeriod, 9>;

// End of the m-th (0..8) sub-period of the period [s, e] whose first sub-period has the lord k.
double DasaBoundary(int m, int k, double s, double e);

// The nine dasas of a chart, from the Moon's sidereal longitude, the birth moment and the year length.
DasaPeriods Dasas(const CQZDoc& doc);
// The nine sub-periods of a period (bhuktis of a dasa, antardasas of a bhukti).
DasaPeriods SubPeriods(const DasaPeriod& period);

}  // namespace qz::chart
