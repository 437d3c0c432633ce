// The Vimsottari dasa report: the dates of every dasa, bhukti and antardasa of a chart.
#pragma once

#include <string>

#include "chart/qzdoc.h"

namespace qz::reports {

// "VIMSOTTARI DASA" and the dates of all 9 dasas, 81 bhuktis and 729 antardasas.
std::string DasaReport(const chart::CQZDoc& doc);

}  // namespace qz::reports
