// The reports qzchart prints, by the name given on the command line.
#pragma once

#include <optional>
#include <string>

#include "chart/qzdoc.h"

namespace qz::cli {

// The report of that kind for the chart, or nothing for an unknown kind.
std::optional<std::string> BuildReport(const std::string& kind, const chart::CQZDoc& doc);

// Whether a report of that kind exists.
bool IsReportKind(const std::string& kind);

// The kinds, separated by ", ", for messages.
const char* ReportKinds();

}  // namespace qz::cli
