// The whole chart record as one JSON object, one key per member named as the member.
#pragma once

#include <string>

#include "chart/qzdoc.h"

namespace qz::cli {

// The record with its line end; oneLine: all of it on one line (a line of JSON lines), else one member
// per line as qzchart json prints it.
std::string ChartJson(const qz::chart::CQZDoc& doc, bool oneLine = false);

}  // namespace qz::cli
