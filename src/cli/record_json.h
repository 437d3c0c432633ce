// The whole chart record as one JSON object, one key per member named as the member.
#pragma once

#include <string>

#include "chart/qzdoc.h"

namespace qz::cli {

std::string ChartJson(const qz::chart::CQZDoc& doc);

}  // namespace qz::cli
