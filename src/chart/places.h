// The built-in table of 60 places offered by the chart and transit entry: Russian names in code page
// 1251, coordinates (all north and east) and time zones.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "chart/moment.h"

namespace qz::chart {

struct PlaceRow {
    std::string name;  // code page 1251
    int nLatDeg, nLatMin;
    int nLonDeg, nLonMin;
    float fZone;  // hours east
};

inline constexpr int kPlaceCount = 60;
// Row of a new chart's default place (Vladivostok).
inline constexpr int kDefaultPlaceIndex = 2;

// The table in its display order.
const std::array<PlaceRow, kPlaceCount>& PlaceTable();

// Row whose name equals the given code page 1251 text, or -1.
int FindPlace(std::string_view name);

// Fills coordinates, hemispheres, zone and index of a place from row index (0..59).
void ApplyPlaceRow(int index, PlaceData& place);

}  // namespace qz::chart
