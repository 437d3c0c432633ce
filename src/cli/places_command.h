// qzchart places: the places of the world atlas that match a query, as a table or a JSON array.
#pragma once

#include <string>
#include <vector>

#include "cli/options.h"
#include "places/atlas.h"

namespace qz::cli {

// The table of places: a header line and one line per place, columns aligned (UTF-8 counted by
// characters), numbers to the right.
std::string PlacesTable(const std::vector<places::Place>& found);
// A JSON array, one object per line: name, region, country, lat, lon, tz, population (null when the
// gazetteer does not know it).
std::string PlacesJson(const std::vector<places::Place>& found);

// Runs `qzchart places`; returns the exit status.
int RunPlaces(const CommandLine& cl);

}  // namespace qz::cli
