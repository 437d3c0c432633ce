// Report kinds of qzchart.
#include "cli/report_command.h"

#include "reports/astakavarga_report.h"
#include "reports/basic.h"
#include "reports/compatibility.h"
#include "reports/dasa.h"
#include "reports/html.h"
#include "reports/interpretation.h"
#include "reports/readings.h"
#include "reports/socionics.h"
#include "reports/transit.h"

namespace qz::cli {

namespace {

// Maps a report name from the command line to the function that builds it. BuildReport and
// IsReportKind search the same table, so a name accepted by the check also finds its builder;
// qzchart relies on this when it checks first and later dereferences the result. The builders are
// plain function pointers, so a lambda in the table must capture nothing.
struct Kind {
    const char* name;
    std::string (*build)(const chart::CQZDoc&);
};

// clang-format off
const Kind kKinds[] = {
    {"basic", reports::BasicInfoReport},
    {"dasa", reports::DasaReport},
    {"astakavarga", reports::AstakavargaReport},
    {"transit", reports::TransitReport},
    {"compatibility", reports::CompatibilityReport},
    // The reading commands show their sections with upper-case titles.
    {"lagna-moon-sun", [](const chart::CQZDoc& d) { return reports::LagnaMoonSunReading(d, reports::PlainUpper); }},
    {"planets", [](const chart::CQZDoc& d) { return reports::PlanetsReading(d, reports::PlainUpper); }},
    {"houses", [](const chart::CQZDoc& d) { return reports::HousesReading(d, reports::PlainUpper); }},
    {"socionics", reports::SocionicsReport},
    {"astro-socionic", reports::AstroSocionicReport},
    {"account-html", reports::HtmlAccount},
    {"chart-html", reports::ChartHtmlPage},
};
// clang-format on

}  // namespace

// The comparison is exact and case-sensitive: "basic" builds a report, "Basic" gives nullopt.
std::optional<std::string> BuildReport(const std::string& kind, const chart::CQZDoc& doc) {
    for (const Kind& k : kKinds)
        if (kind == k.name) return k.build(doc);
    return std::nullopt;
}

bool IsReportKind(const std::string& kind) {
    for (const Kind& k : kKinds)
        if (kind == k.name) return true;
    return false;
}

// Written by hand, not derived from kKinds: a kind added only to the table would work but be
// missing from the unknown-KIND message.
const char* ReportKinds() {
    return "basic, dasa, astakavarga, transit, compatibility, lagna-moon-sun, planets, houses, socionics, "
           "astro-socionic, account-html, chart-html";
}

}  // namespace qz::cli
