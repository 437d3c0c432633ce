// The command line of qzchart: its commands and the chart fields that make a new chart, checked
// against the ranges of the chart and transit entry.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "chart/chartfile.h"
#include "chart/qzdoc.h"

namespace qz::cli {

// A bad command line; the message names what was wrong. Exit status 2.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct MomentOptions {
    std::optional<int> year, month, day;
    std::optional<int> hour, minute, second;
    bool bc = false, dst = false, lmt = false;
};

struct PlaceOptions {
    std::optional<std::string> name;  // code page 1251
    std::optional<int> latDeg, latMin, south;
    std::optional<int> lonDeg, lonMin, west;
    std::optional<float> zone;
};

// Every field a command line may set; unset fields keep the new chart's values.
struct ChartOptions {
    std::optional<std::string> name, secondName, notes, transitName;  // code page 1251
    MomentOptions natal, transit;
    PlaceOptions natalPlace, transitPlace;
    std::optional<int> gender, personType, ayanamsa, yearType, chartNumber;
    std::optional<double> period;
};

enum class Command { Summary, Help, New, Json, Report };

struct CommandLine {
    Command command = Command::Summary;
    ChartOptions fields;
    bool fromFields = false;  // json --new
    std::string file;         // json FILE.ast, or new -o FILE.ast
    std::string kind;         // report KIND
    std::string output;       // report -o OUT
};

// Parses the arguments after the program name; throws UsageError.
CommandLine ParseCommandLine(std::span<const std::string> args);

// Applies the fields to a chart that holds a new chart's defaults. Without transit fields the transit
// is the birth moment and place; transit fields change a copy of them.
void ApplyOptions(const ChartOptions& options, qz::chart::CQZDoc& doc);

// The chart a command works on: a new chart with the fields applied and computed (fromFields), or the
// chart file, loaded and computed. A file that cannot be loaded gives the loader's message.
qz::chart::FileResult ChartForCommand(bool fromFields, const ChartOptions& fields, const std::string& file,
                                      qz::chart::CQZDoc& doc);

// The text of qzchart --help.
const char* UsageText();

}  // namespace qz::cli
