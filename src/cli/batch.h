// qzchart batch: one chart per row of a CSV or JSON lines input, computed on every core and written as
// CSV rows or JSON lines in input order, streamed through bounded memory. The parts are exposed for the
// tests and the benchmarks: the row reader, the columns, and the driver over any pair of streams.
#pragma once

#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "chart/fields.h"
#include "chart/qzdoc.h"
#include "cli/options.h"

namespace qz::cli {

// A batch that cannot start: an unknown column of the input's header or of --columns. Exit status 2.
class BatchUsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The cells of one CSV record (quotes removed, doubled quotes undone), or nothing when a quote is
// left open.
std::optional<std::vector<std::string>> SplitCsvRecord(std::string_view record);

// How a CSV cell sets a switch (bc, dst, lmt): 1, true or yes set it; 0, false, no or an empty cell
// leave it off (either case). Anything else: nothing.
std::optional<bool> SwitchCell(std::string_view cell);

// The input's columns: the fields its header or a JSON line names.
class InputColumns {
  public:
    // From a CSV header; throws BatchUsageError for an unknown or repeated name.
    static InputColumns FromHeader(const std::vector<std::string>& names);

    // The field values of one CSV row of these columns, or of one JSON line (any keys of the fields);
    // throws chart::FieldError whose what() is the option's message ("--date: month 13 is outside
    // 1..12").
    chart::FieldValues CsvRow(const std::vector<std::string>& cells) const;
    static chart::FieldValues JsonLine(std::string_view line);

  private:
    std::vector<chart::FieldRef> fields_;
};

// One output column of CSV: its header and how its cell is written from a computed chart.
struct OutputColumn {
    std::string header;
    std::function<void(const chart::CQZDoc&, std::string&)> write;
};

// The default columns: the name; for the Lagna and the twelve bodies the sidereal longitude, sign,
// house, nakshatra, pada, navamsa sign and retrograde flag; the ayanamsa, weekday, sunrise and sunset
// of the birth; the Vimsottari dasa lord at birth and the years of it left.
std::vector<OutputColumn> DefaultColumns();
// The columns of --columns: names of the default columns or record paths in the JSON record's names
// with indices (m_bodies.2.aCharts.9.nSign, m_dAyanamsa, m_natalSun.dSunrise). Throws BatchUsageError
// for an unknown one.
std::vector<OutputColumn> ParseColumns(std::string_view list);

struct BatchSettings {
    BatchFormat format = BatchFormat::Csv;
    std::vector<OutputColumn> columns;  // CSV only
    int threads = 1;
    long long firstRow = 1;    // the number of the first row
    bool header = true;        // the CSV header line
    std::time_t now = 0;       // the present moment of every row's new chart (a field not given keeps it)
    bool progress = false;     // a progress line on stderr
    long long inputBytes = 0;  // the input's size when known (for the time left), else 0
};

struct BatchOutcome {
    long long rows = 0;
    long long failed = 0;
    bool writeError = false;
    bool readError = false;
};

// Reads every row of in, writes the output to out and the failed rows' lines to err. The rows' output
// is the same whatever the number of threads.
BatchOutcome RunBatchStreams(std::FILE* in, std::FILE* out, std::FILE* err, const BatchSettings& settings);

// qzchart batch for a parsed command line: the streams of IN and OUT (OUT written to a temporary file
// beside it and renamed into place when complete). Returns the exit status: 0, 1 when a row failed or
// a file could not be read or written, 2 for a bad header or column.
int RunBatch(const CommandLine& cl);

}  // namespace qz::cli
