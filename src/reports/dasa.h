// The Vimsottari period system: nine dasas from the Moon's nakshatra at birth, each divided into nine
// bhuktis and each bhukti into nine antardasas, and the report that lists them.
#pragma once

#include <array>
#include <string>

#include "chart/qzdoc.h"

namespace qz::reports {

// The Vimsottari sequence: the lord of nakshatra n is entry n mod 9.
inline constexpr int kVimsottariLord[9] = {chart::kBodyKetu,    chart::kBodyVenus,  chart::kBodySun,
                                           chart::kBodyMoon,    chart::kBodyMars,   chart::kBodyRahu,
                                           chart::kBodyJupiter, chart::kBodySaturn, chart::kBodyMercury};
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
DasaPeriods Dasas(const chart::CQZDoc& doc);
// The nine sub-periods of a period (bhuktis of a dasa, antardasas of a bhukti).
DasaPeriods SubPeriods(const DasaPeriod& period);

// "VIMSOTTARI DASA" and the dates of all 9 dasas, 81 bhuktis and 729 antardasas.
std::string DasaReport(const chart::CQZDoc& doc);

}  // namespace qz::reports
