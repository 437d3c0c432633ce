// The command line of qzchart: one parser for every command, its options and the chart fields (declared
// in chart/fields.h), and the help text. Free of Qt, so that commands that draw nothing need none.
#pragma once

#include <ctime>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "chart/chartfile.h"
#include "chart/fields.h"
#include "chart/qzdoc.h"
#include "events/clock.h"
#include "events/search.h"

namespace qz::cli {

// A bad command line; the message names what was wrong. Exit status 2.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class Command { Summary, Help, New, Json, Report, Render, Places, Events, Batch };

// The output of batch: one CSV row per chart, or the whole record per line (JSON lines).
enum class BatchFormat { Csv, Jsonl };

// The page files of render, by the ending of OUT.
enum class PageFormat { Png, Pdf, Svg };

inline constexpr int kPageCount = 10;  // render --page 0..9
inline constexpr int kAllPages = -1;   // render --page all
inline constexpr double kDefaultDpi = 150.0;

struct CommandLine {
    Command command = Command::Summary;
    chart::FieldValues fields;
    bool fromFields = false;  // --new: a new chart made from the fields instead of a chart file
    std::string file;         // the chart file read (json, report, render) or written (new -o)
    std::string kind;         // report KIND
    std::string output;       // -o OUT of report and render
    std::optional<int> page;  // render --page: 0..9 or kAllPages; empty until given
    PageFormat format = PageFormat::Png;
    double dpi = kDefaultDpi;
    // batch: IN (empty or "-" for standard input) is in file, OUT ("-" standard output) in output.
    BatchFormat batchFormat = BatchFormat::Csv;
    std::string columns;  // --columns LIST, empty for the default columns
    int threads = 0;      // --threads N; 0: every core
    // --chunk K,ROWS: the input is the K-th (from 1) block of ROWS rows of a larger one: its rows are
    // numbered from (K - 1) ROWS + 1 and only the first block writes the header.
    long long chunk = 1, chunkRows = 0;
    std::string query;    // places QUERY (its words joined by spaces)
    std::string country;  // places --country CC, upper case; empty for any
    int limit = 10;       // places --limit N
    bool json = false;    // places and events --json
    // events: the clock readings --from and --to (on the transit place's clock), --body (an m_bodies
    // index; -1 every body), --kind (none: every kind but the vargas).
    std::optional<events::ClockReading> from, to;
    int body = -1;
    std::optional<events::EventKind> eventKind;
    int varga = 0;  // --kind varga:N: the chart entry of D-N
    // The present moment a new chart takes, read once so that the check of the fields and the chart
    // made from them see the same date.
    std::time_t now = 0;
};

// Parses the arguments after the program name; throws UsageError.
CommandLine ParseCommandLine(std::span<const std::string> args);

// The checks of chart fields that only the fields together allow (the node and the precise engine's
// reach); throws UsageError with the option's message ("--node true needs --engine precise").
void CheckFieldChoices(const chart::FieldValues& values);

// --solar-return among the fields: the computed chart's transit becomes that solar return, recomputed;
// throws UsageError when it falls outside the calendar's years. Nothing without the field.
void ApplySolarReturnField(const chart::FieldValues& fields, chart::CQZDoc& doc);

// The chart a command works on: a new chart with the fields applied and computed (fromFields), or the
// chart file, loaded and computed. A file that cannot be loaded gives the loader's message; one that
// loaded with a damaged extension gives its warning, which the caller prints (Warn). The atlas is
// opened for --city (a failure to open it gives its message); what the fields together refuse there
// (a clock reading that did not exist, no place matching the query) throws UsageError; options that
// won over what the atlas gave are printed as notes (Note). With --solar-return the transit then moves to
// the solar return and is computed; a chart without one in the year asked for (within 9999 BC .. AD
// 9999) throws UsageError.
qz::chart::FileResult ChartForCommand(const CommandLine& cl, qz::chart::CQZDoc& doc);

// The text of qzchart --help.
std::string UsageText();

}  // namespace qz::cli
