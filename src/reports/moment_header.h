// The lines that open the basic and transit reports: a moment's Julian day, zone, date, and the
// sunrise and sunset of its day in local time.
#pragma once

#include <string>

#include "chart/moment.h"
#include "chart/qzdoc.h"

namespace qz::reports {

// "\r\nJulian day: ... Day J2000.0: ...\r\nZone: ... Date: ...\r\nSunrise: ... Sunset: ..."
std::string MomentHeader(const chart::MomentData& moment, const chart::SunTimes& sun);

}  // namespace qz::reports
