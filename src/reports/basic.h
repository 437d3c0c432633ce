// The basic chart information report: name, moment, zone, sunrise and sunset, the thirteen bodies with
// sign, house, navamsa, nakshatra and pada, and the sunrise-based lagnas.
#pragma once

#include <string>

#include "chart/qzdoc.h"

namespace qz::reports {

std::string BasicInfoReport(const chart::CQZDoc& doc);

}  // namespace qz::reports
