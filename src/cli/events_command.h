// qzchart events FILE.ast|--new [FIELDS] --from DATE --to DATE [--body B] [--kind K] [--json]: the
// moments that matter between two clock readings, as lines or as JSON.
#pragma once

#include <string>
#include <vector>

#include "cli/options.h"
#include "events/search.h"

namespace qz::cli {

// The events of the command line's kinds and body in [from, to) for a computed chart, in time order.
std::vector<events::Event> ListEvents(const CommandLine& cl, const chart::CQZDoc& doc);

// The events as qzchart prints them: one line each, "LOCAL  UTC  what happened", or a JSON array of
// objects with the keys kind, body, index, jd_ut, utc and local. LOCAL is the transit place's clock,
// which follows its zone's history when the place came from the atlas.
std::string EventsText(const std::vector<events::Event>& list, const chart::CQZDoc& doc);
std::string EventsJson(const std::vector<events::Event>& list, const chart::CQZDoc& doc);

// Runs the command; returns the exit status.
int RunEvents(const CommandLine& cl);

}  // namespace qz::cli
