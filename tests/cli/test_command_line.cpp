// qzchart's one parser, in process: every command's arguments in any order, both value forms, the
// first wrong argument reported, and the help's field lines made from the declarations.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cli/options.h"

namespace qz::cli {
namespace {

using chart::FieldId;
using chart::Side;

// Feeds argument lists to ParseCommandLine in process and checks the CommandLine it returns, the
// UsageError it throws and the text that UsageText builds. One test pairs argument lists with
// predicates over the result, another pairs them with the exact message expected, and the last
// searches the help for whole entries. Parse lets a UsageError pass through, so the calling test
// decides whether a throw is a failure or the expected outcome. The cases share no state and can
// be added or reordered freely.
CommandLine Parse(const std::vector<std::string>& args) {
    return ParseCommandLine(args);
}

TEST(CommandLine, EveryCommandTakesItsArgumentsInAnyOrder) {
    struct Case {
        std::vector<std::string> args;
        std::function<bool(const CommandLine&)> holds;
    };
    const Case cases[] = {
        {{"json", "--name", "Ann", "--new"},
         [](const CommandLine& c) {
             return c.command == Command::Json && c.fromFields && c.file.empty() &&
                    *c.fields.Get<std::string>(FieldId::Name) == "Ann";
         }},
        {{"report", "-o", "out.txt", "--new", "basic", "--gender=2"},
         [](const CommandLine& c) {
             return c.kind == "basic" && c.output == "out.txt" && c.fromFields &&
                    *c.fields.Get<long long>(FieldId::Gender) == 2;
         }},
        {{"report", "dasa", "--output=r.txt", "chart.ast"},
         [](const CommandLine& c) { return c.kind == "dasa" && c.file == "chart.ast" && !c.fromFields; }},
        {{"render", "--page=all", "--output", "p.PDF", "x.ast", "--dpi=72.5"},
         [](const CommandLine& c) {
             // The upper-case ending of p.PDF still selects Pdf. Comparing dpi with == holds
             // because 72.5 has an exact binary form; a value such as 72.1 would rest on rounding.
             return c.command == Command::Render && c.page == kAllPages && c.format == PageFormat::Pdf &&
                    c.dpi == 72.5 && c.file == "x.ast";
         }},
        {{"render", "--new", "--transit-zone", "8", "--page", "3", "-o", "p.svg"},
         [](const CommandLine& c) {
             // The 8 lands on the transit side alone: the birth zone must stay unset. No --dpi was
             // given, so the default shows.
             return c.page == 3 && c.format == PageFormat::Svg && c.dpi == kDefaultDpi &&
                    c.fields.Get<chart::ZoneValue>(FieldId::Zone, Side::Transit)->hours == 8.0 &&
                    !c.fields.Get<chart::ZoneValue>(FieldId::Zone);
         }},
        {{"new", "--bc", "-o", "a.ast", "--transit-bc", "--output=b.ast"},
         [](const CommandLine& c) {
             // -o and --output are one option, and given twice the later value wins: a.ast gives
             // way to b.ast. For new the value goes to file, where report keeps it in output.
             return c.file == "b.ast" && c.fields.Get<bool>(FieldId::Bc) &&
                    c.fields.Get<bool>(FieldId::Bc, Side::Transit);
         }},
        // A value is the next argument whatever it looks like, as it always was.
        {{"json", "--new", "--name", "--date"},
         [](const CommandLine& c) {
             return *c.fields.Get<std::string>(FieldId::Name) == "--date" &&
                    !c.fields.Get<chart::DateValue>(FieldId::Date);
         }},
        {{"events", "--json", "--kind", "varga:9", "x.ast", "--from=-0043-02-01T12:30", "--to", "2024-01-01",
          "--body", "Moon"},
         [](const CommandLine& c) {
             // varga:9 fills two members, the kind and the number 9. The minus of -0043 belongs to
             // the year and must not be taken for the start of an option.
             return c.command == Command::Events && c.file == "x.ast" && c.json &&
                    c.eventKind == events::EventKind::kVarga && c.varga == 9 && c.body == 2 &&
                    c.from->year == -43 && c.from->hour == 12 && c.from->minute == 30 && c.to->year == 2024;
         }},
        // The solar return also moves a chart file's transit.
        {{"json", "x.ast", "--solar-return", "470 BC"},
         [](const CommandLine& c) {
             // Years are astronomical, with 1 BC as 0, so N BC becomes 1 - N: 470 BC is 1 - 470 =
             // -469.
             return !c.fromFields && *c.fields.Get<long long>(FieldId::SolarReturn) == -469;
         }},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += " " + a;
        try {
            // The try stands inside the loop, so a UsageError is reported with its own arguments
            // and the later cases still run.
            EXPECT_TRUE(c.holds(Parse(c.args))) << line;
        } catch (const UsageError& e) {
            ADD_FAILURE() << line << ": " << e.what();
        }
    }
}

TEST(CommandLine, TheFirstWrongArgumentIsReported) {
    // The first two cases hold the same two faults in opposite order, and the message follows the
    // order. Field options such as --name count as known only beside --new, and a file is
    // unexpected once --new is there.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"json", "--new", "--frobnicate", "--date", "2000-13-01"}, "unknown option '--frobnicate'"},
        {{"json", "--new", "--date", "2000-13-01", "--frobnicate"}, "--date: month 13 is outside 1..12"},
        {{"render", "--new", "--dpi", "5", "--page", "12"},
         "render: --dpi: expected a number 10..2400 (got '5')"},
        {{"render", "--new", "--page", "0", "-o", "p.gif"},
         "render: -o: OUT must end in .png, .pdf or .svg (got 'p.gif')"},
        {{"render", "-o", "p.png", "--page", "0"}, "render: missing FILE.ast or --new"},
        {{"report", "--new", "-o", "r.txt"}, "report: missing KIND"},
        {{"report", "basic", "chart.ast", "--name", "A"}, "unknown option '--name'"},
        {{"json", "--new", "chart.ast"}, "unexpected argument 'chart.ast'"},
        {{"json", "--new=1"}, "--new: takes no value"},
        {{"new", "--dst=1", "-o", "a.ast"}, "--dst: takes no value"},
        {{"new", "--new", "-o", "a.ast"}, "unknown option '--new'"},
        {{"--help", "json"}, "unexpected argument 'json'"},
    };
    for (const auto& [args, message] : cases) {
        try {
            Parse(args);
            ADD_FAILURE() << message << ": accepted";
        } catch (const UsageError& e) {
            // message is a std::string, so this compares the texts and not two pointers.
            EXPECT_EQ(e.what(), message);
        }
    }
}

TEST(CommandLine, HelpLinesComeFromTheFieldDeclarations) {
    const std::string help = UsageText();
    // The line breaks at both ends make the search match whole entries: a changed indent, wrap or
    // trailing word fails.
    const char* lines[] = {
        "\n  --date YYYY-MM-DD    birth date, year 1..9999, month 1..12, day 1..31\n",
        "\n  --place TEXT         place name; a name of the place table (e.g. Москва) also sets its\n"
        "                       coordinates, zone and index; coordinate and zone options below win\n",
        "\n  --gender 0..2        0 No, 1 Male, 2 Female\n",
        "\n  --transit-bc  --transit-time HH:MM[:SS]  --transit-lat ...  --transit-lon ...\n",
    };
    for (const char* line : lines) EXPECT_NE(help.find(line), std::string::npos) << line;
}

}  // namespace
}  // namespace qz::cli
