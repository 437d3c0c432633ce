// Short texts made from chart data for the status bar, page headers, reports and the exchange buffer:
// chart number, dates, place coordinates, period, ayanamsa; and Printf, which every layer builds its
// texts of numbers with. The CQZDoc members (GetName, FormatNatalDate, ...) are declared with the record
// and built from the free helpers here.
#pragma once

#include <string>

#include "chart/moment.h"
#include "chart/qzdoc.h"

namespace qz::chart {

// printf into a string as long as the text needs. The one printf wrapper of the program: every "%.1f"
// or "%02d" of a page or report comes from the C library's own conversion.
[[gnu::format(printf, 1, 2)]] std::string Printf(const char* format, ...);

// "%02d.%02d.%04d %02d:%02d:%02d" of a moment's own fields, with " BC" after the year in era 1.
std::string FormatMomentDate(const MomentData& moment);

// Place coordinates, e.g. "43n08 131e54 Zone:10", "40n42 74w00 Zone:-5+DST" or "... LMT"; the zone
// part follows the moment's LMT and DST settings.
std::string FormatPlaceCoordinates(const PlaceData& place, const MomentData& moment);

// Degrees (or hours), whole minutes and seconds of a value; x = deg + min/60 + sec/3600 with deg the
// truncation of x. For negative values all three carry the sign.
struct Sexagesimal {
    int whole;
    int minutes;
    double seconds;
};
Sexagesimal SplitSexagesimal(double x);

}  // namespace qz::chart
