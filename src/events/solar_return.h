// The solar return (Varshaphal): the instant of a year at which the Sun's sidereal longitude, with the
// chart's ayanamsa and engine, returns to the natal Sun's, and the transit set to it.
#pragma once

#include <optional>

#include "chart/qzdoc.h"
#include "events/clock.h"

namespace qz::events {

// The title of a transit that is a solar return.
inline constexpr const char* kSolarReturnTitle = "Varshaphal (Solar Return)";

// The solar return of a year (astronomical numbering: 0 is 1 BC) of a computed chart: of the instants
// at which the Sun's sidereal longitude equals the natal Sun's, the one nearest the birthday of that
// year (the birth's month, day and clock time on the transit's clock; 29 February is taken as 28 February
// in other years), rounded to the second. Empty when it falls outside the years a chart records.
std::optional<Instant> SolarReturn(const chart::CQZDoc& doc, int year, const ZoneHistory& history = {});

// Sets the transit moment to the solar return of a year, read on the transit place's clock, and titles
// the transit "Varshaphal (Solar Return)"; the caller computes the transit. False, the chart unchanged,
// when there is no such moment in the years a chart records.
bool ApplySolarReturn(chart::CQZDoc& doc, int year, const ZoneHistory& history = {});

}  // namespace qz::events
