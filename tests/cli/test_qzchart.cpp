// qzchart as a user runs it: command lines with their exit status, standard output and errors.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "../common/run_program.h"
#include "chart/chartfile.h"
#include "chart/moment.h"
#include "chart/qzdoc.h"
#include "cli/record_json.h"

namespace {

namespace fs = std::filesystem;

using qz::testing::Outcome;
using qz::testing::RunShell;
using qz::testing::Scratch;
using qz::testing::ShellQuote;
using qz::testing::Slurp;

// env: "NAME=value" set for qzchart alone, or empty.
Outcome RunQzchart(const std::vector<std::string>& args, const std::string& env = "") {
    // Without a setting the list must be empty: a list holding one empty string would hand
    // RunProgram a setting with no name.
    return qz::testing::RunProgram(QZCHART_PATH, args,
                                   env.empty() ? std::vector<std::string>{} : std::vector<std::string>{env});
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The record of a fixed chart, without the creation stamp (which follows the clock).
std::string WithoutStamp(const std::string& json) {
    std::istringstream in(json);
    std::string line, kept;
    while (std::getline(in, line)) {
        // Works by whole lines, which relies on the record printing the stamp on a line of its
        // own. Every other line is kept with its line break, so two records still differ on any
        // other member.
        if (!Contains(line, "\"m_tCreated\"")) kept += line + "\n";
    }
    return kept;
}

TEST(CliCommands, StatusOutputAndErrors) {
    const fs::path cut = Scratch() / "cut.ast";
    const fs::path good = Scratch() / "good.ast";
    ASSERT_EQ(RunQzchart({"new", "--date", "1990-07-15", "--time", "13:45", "-o", good.string()}).status, 0);
    const std::string goodBytes = Slurp(good);
    // Forty bytes end inside the birth hour. The texts Current, Event and Vladivostok take 8 + 6 +
    // 12 = 26 bytes with their length bytes, then year, month and day take 4 each up to byte 38.
    // The hour is field 7, needs 4 bytes and finds 2, which is the message expected below.
    std::ofstream(cut, std::ios::binary) << goodBytes.substr(0, 40);

    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;  // expected part of standard output ("" for none)
        std::string err;  // the expected error line ("" for none)
    };
    const std::string missing = (Scratch() / "missing.ast").string();
    // Status 2 marks a bad command line or field value, status 1 a file that cannot be read,
    // loaded or saved. The zone cases show where the range is applied: an unsigned 13 at 74w00
    // stands for -13, and it is that value which falls below -12, so the message names both.
    const Case cases[] = {
        {{}, 0, "CHART No. 1  ", ""},
        {{"--help"}, 0, "qzchart json --new [FIELDS]", ""},
        {{"json", "--new", "--date", "2000-13-01"}, 2, "", "qzchart: --date: month 13 is outside 1..12"},
        {{"json", "--new", "--date", "2000-01-00"}, 2, "", "qzchart: --date: day 0 is outside 1..31"},
        {{"json", "--new", "--date", "10000-01-01"}, 2, "", "qzchart: --date: year 10000 is outside 1..9999"},
        {{"json", "--new", "--date", "1.1.2000"},
         2,
         "",
         "qzchart: --date: expected YYYY-MM-DD (got '1.1.2000')"},
        {{"json", "--new", "--time", "24:00"}, 2, "", "qzchart: --time: hour 24 is outside 0..23"},
        {{"json", "--new", "--time", "12:00:60"}, 2, "", "qzchart: --time: second 60 is outside 0..59"},
        {{"json", "--new", "--lat", "90n00"}, 2, "", "qzchart: --lat: degrees 90 is outside 0..89"},
        {{"json", "--new", "--lat", "55n60"}, 2, "", "qzchart: --lat: minutes 60 is outside 0..59"},
        {{"json", "--new", "--lat", "55e45"},
         2,
         "",
         "qzchart: --lat: expected degrees, n or s, two digits of minutes, as 55n45 (got '55e45')"},
        {{"json", "--new", "--transit-lon", "180w00"},
         2,
         "",
         "qzchart: --transit-lon: degrees 180 is outside 0..179"},
        {{"json", "--new", "--zone", "14.5"}, 2, "", "qzchart: --zone: 14.5 is outside -12..14"},
        {{"json", "--new", "--zone", "-12.5"}, 2, "", "qzchart: --zone: -12.5 is outside -12..14"},
        {{"json", "--new", "--transit-zone", "+15"},
         2,
         "",
         "qzchart: --transit-zone: +15 is outside -12..14"},
        {{"json", "--new", "--lon", "74w00", "--zone", "13"},
         2,
         "",
         "qzchart: --zone: 13 at a western longitude is -13, outside -12..14"},
        {{"json", "--new", "--gender", "3"}, 2, "", "qzchart: --gender: 3 is outside 0..2"},
        {{"json", "--new", "--type", "x"}, 2, "", "qzchart: --type: 'x' is not a whole number"},
        {{"json", "--new", "--chart-number", "1000000001"},
         2,
         "",
         "qzchart: --chart-number: 1000000001 is outside 0..1000000000"},
        {{"json", "--new", "--period", "-1"}, 2, "", "qzchart: --period: -1 is outside 0..10000000"},
        {{"json", "--new", "--name", std::string(31, 'a')},
         2,
         "",
         "qzchart: --name: at most 30 characters (got 31)"},
        {{"json", "--new", "--name"}, 2, "", "qzchart: --name: missing value"},
        {{"json", "--new", "--frobnicate"}, 2, "", "qzchart: unknown option '--frobnicate'"},
        // A line break in a value does not break the error line.
        {{"json", "--new", "--date", "1\n2"}, 2, "", "qzchart: --date: expected YYYY-MM-DD (got '1\\n2')"},
        {{"frobnicate"}, 2, "", "qzchart: unknown command 'frobnicate'"},
        {{"new", "--name", "A"}, 2, "", "qzchart: new: missing -o FILE.ast"},
        {{"json"}, 2, "", "qzchart: json: missing FILE.ast or --new"},
        {{"json", missing}, 1, "", "qzchart: cannot read \"" + missing + "\": No such file or directory"},
        {{"json", cut.string()},
         1,
         "",
         "qzchart: cannot load \"" + cut.string() +
             "\": field 7 (m_natal.nHour) at byte 38: the file ends "
             "early (4 bytes needed, 2 left)"},
        {{"new", "-o", (Scratch() / "no" / "x.ast").string()},
         1,
         "",
         "qzchart: cannot save \"" + (Scratch() / "no" / "x.ast").string() + "\": No such file or directory"},
        // A date that does not exist in its calendar: Julian up to 4 October 1582, Gregorian after.
        {{"json", "--new", "--date", "2001-02-31", "--zone", "5.5", "--lat", "33s52", "--lon", "151e13"},
         2,
         "",
         "qzchart: --date: 31 February does not exist"},
        {{"json", "--new", "--date", "1900-02-29"},
         2,
         "",
         "qzchart: --date: 29 February 1900 does not exist: 1900 is not a leap year"},
        {{"json", "--new", "--date", "2023-04-31"},
         2,
         "",
         "qzchart: --date: 31 April does not exist: April has 30 days"},
        {{"json", "--new", "--transit-date", "1582-10-10"},
         2,
         "",
         "qzchart: --transit-date: 10 October 1582 does not exist"},
        // The birth date copied into the transit is checked in the transit's era.
        {{"json", "--new", "--date", "1500-02-29", "--transit-bc"},
         2,
         "",
         "qzchart: --transit-date: 29 February 1500 BC does not exist"},
        {{"json", "--new", "--date", "1500-02-29"}, 0, "\"nDay\": 29", ""},
        {{"json", "--new", "--date", "0001-02-29", "--bc"}, 0, "\"nDay\": 29", ""},
        {{"json", "--new", "--date", "1582-10-04", "--transit-date", "1582-10-15"}, 0, "\"nDay\": 15", ""},
    };
    // The arguments are joined into one line just for the failure messages; RunQzchart gets them
    // as a list, so values with spaces or line breaks arrive whole.
    for (const Case& c : cases) {
        std::string line;
        for (const auto& a : c.args) line += " " + a;
        const Outcome o = RunQzchart(c.args);
        EXPECT_EQ(o.status, c.status) << line << "\n" << o.err;
        if (c.out.empty()) {
            EXPECT_EQ(o.out, "") << line;
        } else {
            EXPECT_TRUE(Contains(o.out, c.out)) << line << "\n" << o.out.substr(0, 400);
        }
        if (c.err.empty()) {
            EXPECT_EQ(o.err, "") << line;
        } else {
            // One line naming what was wrong, with the pointer to the help for a bad command line.
            EXPECT_EQ(o.err.rfind(c.err, 0), 0u) << line << "\n" << o.err;
            // The first line break is also the last character, so the message is exactly one line.
            // On empty text both sides would be npos and agree; the prefix check before it
            // excludes that.
            EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << line << "\n" << o.err;
        }
    }
    EXPECT_EQ(Slurp(good), goodBytes) << "a failed command must not touch other files";
}

TEST(CliCommands, AFileHoldingADateThatDoesNotExistStillLoads) {
    // Charts saved before dates were checked keep what they hold: 31 February 2001 is 3 March.
    qz::chart::CQZDoc doc;
    // The document is built through the library because the command line refuses 31 February. The
    // fixed creation time keeps the chart independent of the clock.
    doc.NewDocumentAt(1700000000);
    doc.m_natal.nYear = 2001;
    doc.m_natal.nMonth = 2;
    doc.m_natal.nDay = 31;
    const fs::path file = Scratch() / "february31.ast";
    ASSERT_TRUE(qz::chart::SaveChartFile(file, doc));
    const Outcome o = RunQzchart({"json", file.string()});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(Contains(o.out, "\"nDay\": 31")) << o.out.substr(0, 400);
    const double march3 = qz::chart::CalendarToMjd(2001, 3, 3, 0, 0, 0, 0);
    // The cast drops the fraction of the day, and the search then matches the leading digits of
    // dMjd, so the time of day in the record does not matter.
    EXPECT_TRUE(Contains(o.out, "\"dMjd\": " + std::to_string(static_cast<long>(march3))))
        << o.out.substr(0, 400);
}

TEST(CliCommands, RefusedFieldWritesNothing) {
    const fs::path file = Scratch() / "refused.ast";
    // The line has two bad fields, the day and the latitude. Both are refused before the output is
    // opened, so not even an empty file may appear.
    EXPECT_EQ(RunQzchart({"new", "--date", "2000-02-30", "--lat", "95n00", "-o", file.string()}).status, 2);
    EXPECT_FALSE(fs::exists(file));
}

TEST(CliJson, DefaultChart) {
    const Outcome o = RunQzchart({"json", "--new"});
    ASSERT_EQ(o.status, 0) << o.err;
    // The longer texts span several lines with their indentation, so they also fix the order of
    // the members and the layout of the record.
    const char* expected[] = {
        "\"m_strName\": \"Current\",",
        "\"m_strSecondName\": \"Event\",",
        "\"m_strPlace\": \"Vladivostok\",",
        "\"m_strTransitName\": \"Default New Transit\",",
        "\"m_strTransitPlace\": \"Vladivostok\",",
        "\"m_natalPlace\": {\n    \"nPlaceIndex\": 2,\n    \"nLatDeg\": 43,\n    \"nLatMin\": 8,\n    "
        "\"nLonDeg\": "
        "131,\n    \"nLonMin\": 54,\n    \"bWest\": 0,\n    \"bSouth\": 0,\n    \"fZone\": 10\n  },",
        "\"m_nChartNumber\": 1,",
        "\"m_dPeriodDays\": 30,",
        "\"m_nAyanamsaType\": 1,",
        "\"m_nYearType\": 1,",
        "\"m_dYearLength\": 360,",
    };
    for (const char* e : expected) EXPECT_TRUE(Contains(o.out, e)) << e;
    EXPECT_EQ(o.out.substr(0, 2), "{\n");
    EXPECT_EQ(o.out.substr(o.out.size() - 2), "}\n");
}

TEST(CliJson, FieldsReachTheRecord) {
    // --bc and --dst take no value, so from there on the list no longer falls into pairs. The
    // transit is given no latitude, which shows that it copies the birth place's 55n46. Its
    // unsigned zone 8 at 118w15 becomes -8, and the two-digit year 44 is taken as the year 44, not
    // 1944.
    const std::vector<std::string> fields = {
        "--name",          "Анна \"A\"", "--second-name",  "Test",
        "--place",         "Москва",     "--lat",          "55n46",
        "--date",          "44-03-15",   "--bc",           "--time",
        "12:00",           "--dst",      "--gender",       "2",
        "--type",          "16",         "--ayanamsa",     "2",
        "--year-type",     "0",          "--chart-number", "7",
        "--period",        "12.5",       "--notes",        "line1\nline2",
        "--transit-date",  "2000-01-01", "--transit-time", "12:00:00",
        "--transit-lon",   "118w15",     "--transit-zone", "8",
        "--transit-place", "Los Angeles"};
    std::vector<std::string> args = {"json", "--new"};
    args.insert(args.end(), fields.begin(), fields.end());
    const Outcome o = RunQzchart(args);
    ASSERT_EQ(o.status, 0) << o.err;
    const char* expected[] = {
        "\"m_strName\": \"Анна \\\"A\\\"\",",
        "\"m_strPlace\": \"Москва\",",
        "\"m_strTransitPlace\": \"Los Angeles\",",
        "\"m_strNotes\": \"line1\\nline2\",",
        // Moscow's row, with the latitude minutes given explicitly.
        "\"m_natalPlace\": {\n    \"nPlaceIndex\": 0,\n    \"nLatDeg\": 55,\n    \"nLatMin\": 46,\n    "
        "\"nLonDeg\": "
        "37,\n    \"nLonMin\": 35,\n    \"bWest\": 0,\n    \"bSouth\": 0,\n    \"fZone\": 3\n  },",
        // The transit starts from the birth place and takes its own longitude and zone; the computation
        // makes a western zone negative.
        "\"m_transitPlace\": {\n    \"nPlaceIndex\": -1,\n    \"nLatDeg\": 55,\n    \"nLatMin\": 46,\n    "
        "\"nLonDeg\": 118,\n    \"nLonMin\": 15,\n    \"bWest\": 1,\n    \"bSouth\": 0,\n    \"fZone\": -8\n "
        " },",
        "\"m_natal\": {\n    \"nYear\": 44,\n    \"nMonth\": 3,\n    \"nDay\": 15,\n    \"nHour\": 12,\n    "
        "\"nMinute\": 0,\n    \"nSecond\": 0,",
        "\"nDst\": 1,\n    \"nLmt\": 0,\n    \"nEra\": 1\n  },\n  \"m_transit\": {\n    \"nYear\": 2000,",
        "\"m_nGender\": 2,",
        "\"m_nPersonType\": 16,",
        "\"m_nAyanamsaType\": 2,",
        "\"m_nYearType\": 0,",
        "\"m_nChartNumber\": 7,",
        "\"m_dPeriodDays\": 12.5,",
    };
    // The texts are searched one by one, so members not listed here are free to change without
    // failing this test.
    for (const char* e : expected) EXPECT_TRUE(Contains(o.out, e)) << e;

    // The same fields through a file give the same record.
    const fs::path file = Scratch() / "fields.ast";
    // new makes a chart from fields by itself and refuses --new, so the list starts with the bare
    // command.
    std::vector<std::string> make = {"new"};
    make.insert(make.end(), fields.begin(), fields.end());
    make.insert(make.end(), {"-o", file.string()});
    ASSERT_EQ(RunQzchart(make).status, 0);
    const Outcome loaded = RunQzchart({"json", file.string()});
    ASSERT_EQ(loaded.status, 0) << loaded.err;
    // The two charts were made by separate runs and can carry different creation stamps, so those
    // lines are left out on both sides.
    EXPECT_EQ(WithoutStamp(loaded.out), WithoutStamp(o.out));
}

TEST(CliJson, EngineAndNode) {
    const std::vector<std::string> chart = {"json", "--new", "--date", "1984-06-02", "--time", "07:30"};
    // Adds options to the common chart on a copy, so the calls do not build on one another. more
    // is taken by value, which lets a braced list be passed directly.
    auto with = [&chart](std::vector<std::string> more) {
        std::vector<std::string> args = chart;
        args.insert(args.end(), more.begin(), more.end());
        return RunQzchart(args);
    };
    const Outcome classic = with({});
    // Spells out the defaults. The record must equal the one made without the options.
    const Outcome named = with({"--engine", "classic", "--node", "mean"});
    ASSERT_EQ(classic.status, 0) << classic.err;
    // A classic chart's record is what it always was.
    EXPECT_EQ(WithoutStamp(named.out), WithoutStamp(classic.out));
    // Readers of the classic record find no new member in it: the engine is named only when it is
    // not the classic one.
    EXPECT_FALSE(Contains(classic.out, "\"engine\""));
    const Outcome mean = with({"--engine", "precise"});
    const Outcome trueNode = with({"--engine", "precise", "--node", "true"});
    ASSERT_EQ(mean.status, 0) << mean.err;
    ASSERT_EQ(trueNode.status, 0) << trueNode.err;
    // The closing brace in the expected text fixes engine and node as the last two members, after
    // all those that a classic record has.
    EXPECT_TRUE(Contains(mean.out, "\"engine\": \"precise\",\n  \"node\": \"mean\"\n}"));
    EXPECT_TRUE(Contains(trueNode.out, "\"engine\": \"precise\",\n  \"node\": \"true\"\n}"));
    // The stamps are dropped here as well. With them, two runs in different seconds would differ
    // even if the engine had no effect on the numbers.
    EXPECT_NE(WithoutStamp(mean.out), WithoutStamp(classic.out));
    EXPECT_NE(WithoutStamp(mean.out), WithoutStamp(trueNode.out));

    const Outcome report = RunQzchart({"report", "basic", "--new", "--engine", "precise", "--node", "true"});
    EXPECT_TRUE(Contains(report.out, "Ephemeris: Precise, true node")) << report.out.substr(0, 200);
    EXPECT_FALSE(Contains(RunQzchart({"report", "basic", "--new"}).out, "Ephemeris"));

    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // 3100 passes the date field, whose range is 1..9999, and is refused because of the engine.
    // The message names the option whose moment is outside, the birth date or the transit date.
    // The true node is refused with the classic engine, which is the default.
    const Case refused[] = {
        {{"--engine", "exact"}, "qzchart: --engine: expected classic or precise (got 'exact')"},
        {{"--node", "apparent"}, "qzchart: --node: expected mean or true (got 'apparent')"},
        {{"--node", "true"}, "qzchart: --node true needs --engine precise"},
        {{"--engine", "precise", "--date", "3100-01-01"},
         "qzchart: --date: the precise engine covers 3000 BC to AD 3000"},
        {{"--engine", "precise", "--date", "3100-01-01", "--bc"},
         "qzchart: --date: the precise engine covers 3000 BC to AD 3000"},
        {{"--engine", "precise", "--transit-date", "4000-01-01"},
         "qzchart: --transit-date: the precise engine covers 3000 BC to AD 3000"},
    };
    for (const Case& c : refused) {
        std::vector<std::string> args = {"json", "--new"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome o = RunQzchart(args);
        EXPECT_EQ(o.status, 2) << c.err;
        EXPECT_EQ(o.err.rfind(c.err, 0), 0u) << o.err;
    }
    // 500 BC is inside.
    EXPECT_EQ(with({"--engine", "precise", "--date", "0500-03-15", "--bc"}).status, 0);
}

// A signed zone is taken as given, an unsigned one at a western longitude stays western, and daylight
// saving adds an hour on both sides of Greenwich.
TEST(CliZones, SignedAndUnsignedZones) {
    // The daylight saving flag is in the common part, so an hour is added to whichever zone a case
    // gives.
    const std::vector<std::string> newYork = {"json",  "--new", "--date", "1990-07-04", "--time", "12:00",
                                              "--lat", "40n43", "--lon",  "74w00",      "--dst"};
    const auto with = [](std::vector<std::string> args, std::initializer_list<std::string> more) {
        args.insert(args.end(), more);
        return args;
    };
    // The unsigned 5 at 74w00 becomes -5 and the signed -5 stays as it is. With the hour of
    // daylight saving both give a dZone of -5 + 1 = -4.
    const Outcome unsignedZone = RunQzchart(with(newYork, {"--zone", "5"}));
    const Outcome signedZone = RunQzchart(with(newYork, {"--zone", "-5"}));
    ASSERT_EQ(unsignedZone.status, 0) << unsignedZone.err;
    ASSERT_EQ(signedZone.status, 0) << signedZone.err;
    EXPECT_TRUE(Contains(unsignedZone.out, "\"fZone\": -5\n")) << unsignedZone.out.substr(0, 400);
    EXPECT_TRUE(Contains(unsignedZone.out, "\"dZone\": -4,"));
    EXPECT_EQ(WithoutStamp(signedZone.out), WithoutStamp(unsignedZone.out));
    // At Greenwich four hours later it is the same chart.
    const Outcome universal = RunQzchart({"json", "--new", "--date", "1990-07-04", "--time", "16:00", "--lat",
                                          "40n43", "--lon", "74w00", "--zone", "+0"});
    ASSERT_EQ(universal.status, 0) << universal.err;
    // Takes the first dLon after m_bodies as text, up to its comma, so the comparison below covers
    // every printed digit. The moments agree because 12:00 at -4 is 16:00 at zone 0.
    const auto lagna = [](const std::string& json) {
        const std::size_t bodies = json.find("\"m_bodies\"");
        const std::size_t at = json.find("\"dLon\": ", bodies);
        return json.substr(at, json.find(',', at) - at);
    };
    EXPECT_EQ(lagna(unsignedZone.out), lagna(universal.out));

    // Madrid: a western longitude with a zone east of Greenwich, kept through its file.
    const fs::path madrid = Scratch() / "madrid.ast";
    // The plus sign matters: at 3w42 an unsigned 1 would be read as -1. The older fields alone
    // cannot tell the two apart, so the file carries an extension block for it.
    ASSERT_EQ(RunQzchart({"new", "--date", "1990-01-15", "--time", "12:00", "--lat", "40n25", "--lon", "3w42",
                          "--zone", "+1", "-o", madrid.string()})
                  .status,
              0);
    const Outcome loaded = RunQzchart({"json", madrid.string()});
    ASSERT_EQ(loaded.status, 0) << loaded.err;
    EXPECT_EQ(loaded.err, "");
    EXPECT_TRUE(Contains(loaded.out, "\"bWest\": 1,\n    \"bSouth\": 0,\n    \"fZone\": 1\n"));
    EXPECT_TRUE(Contains(loaded.out, "\"dZone\": 1,"));
    const std::string bytes = Slurp(madrid);
    ASSERT_GT(bytes.size(), 24u);
    // The block is the last 24 bytes of this file and opens with an 8-byte mark. In the literal
    // the hex escape ends at Q, which is no hexadecimal digit.
    EXPECT_EQ(bytes.substr(bytes.size() - 24, 8), "\x89QZX\r\n\x1A\n");

    // Cut short, the block is ignored with one line of warning; the chart loads, its zone read the
    // older way.
    const fs::path cut = Scratch() / "madrid-cut.ast";
    // Losing one byte leaves the mark in place, so the block is recognised but counted as damaged,
    // with 23 of 24 bytes. The plus sign is lost with it, and the 1 at a western longitude is read
    // as -1.
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() - 1);
    const Outcome damaged = RunQzchart({"json", cut.string()});
    EXPECT_EQ(damaged.status, 0);
    EXPECT_EQ(damaged.err,
              "qzchart: warning: \"" + cut.string() +
                  "\": the extension block after the chart's fields is damaged (it is cut short: 23 "
                  "of its 24 bytes are there); it was ignored and the chart's fields loaded\n");
    EXPECT_TRUE(Contains(damaged.out, "\"dZone\": -1,"));
}

TEST(CliJson, BytesAfterTheFieldsWarnAndTheChartLoads) {
    const fs::path file = Scratch() / "tail.ast";
    ASSERT_EQ(RunQzchart({"new", "--date", "1990-07-15", "-o", file.string()}).status, 0);
    // Read before the bytes are added, as the measure for the record afterwards.
    const Outcome clean = RunQzchart({"json", file.string()});
    // Five bytes that do not begin with the block's mark, so the warning says they are no
    // extension block, where the shortened block of the Madrid chart is called damaged.
    std::ofstream(file, std::ios::binary | std::ios::app) << "hello";
    for (const std::string command : {"json", "report"}) {
        std::vector<std::string> args = {command};
        if (command == "report") args.push_back("basic");
        args.push_back(file.string());
        const Outcome o = RunQzchart(args);
        EXPECT_EQ(o.status, 0) << command;
        EXPECT_EQ(o.err,
                  "qzchart: warning: \"" + file.string() +
                      "\": the 5 bytes after the chart's fields are no extension block; they were ignored\n")
            << command;
        if (command == "json") {
            EXPECT_EQ(o.out, clean.out);
        }
    }
}

TEST(CliJson, NonFiniteNumbersAreNullAndNoChartFileBringsOne) {
    // A record whose birth zone is not a number (no file can bring one) prints null, never "nan".
    qz::chart::CQZDoc doc;
    doc.m_natalPlace.fZone = std::numeric_limits<float>::quiet_NaN();
    const std::string json = qz::cli::ChartJson(doc);
    EXPECT_TRUE(Contains(json, "\"fZone\": null\n")) << json.substr(0, 600);
    // Searches the whole record, so a number worked out from the zone must not print as nan
    // either.
    EXPECT_FALSE(Contains(json, "nan"));

    // A chart file from elsewhere whose birth zone is not a number is refused.
    const fs::path file = Scratch() / "nan.ast";
    // Empty names make the offset of the zone easy to count: each leaves a single length byte.
    ASSERT_EQ(RunQzchart({"new", "--name", "", "--second-name", "", "-o", file.string()}).status, 0);
    std::string bytes = Slurp(file);
    // Texts: empty name and second name, "Vladivostok"; the zone follows 12 int32 and 7 bytes.
    const std::size_t zone = 1 + 1 + 12 + 48 + 7;
    // A quiet NaN as a 32-bit float, 0x7FC00000, with its lowest byte first as the file stores it.
    // It goes to byte 1 + 1 + 12 + 48 + 7 = 69. Three texts, twelve numbers and seven bytes come
    // before it, 22 fields in all, which makes the zone field 23.
    const unsigned char nan[4] = {0x00, 0x00, 0xC0, 0x7F};
    bytes.replace(zone, 4, reinterpret_cast<const char*>(nan), 4);
    // The replacement has the length of the original, so all other fields keep their places and
    // the zone is the one fault in the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    const Outcome o = RunQzchart({"json", file.string()});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "qzchart: cannot load \"" + file.string() +
                         "\": field 23 (m_natalPlace.fZone) at byte " + std::to_string(zone) +
                         ": 'nan' is not a number\n");
}

TEST(CliFiles, DevicesFifosAndFilesThatMayNotBeReplaced) {
    const fs::path dir = Scratch() / "files";
    fs::create_directories(dir);
    const std::string readOnly = (dir / "read-only.ast").string();
    std::ofstream(readOnly) << "old";
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const fs::path fifo = dir / "fifo.ast";
    // Nothing ever writes to this FIFO, so a plain open for reading would wait without end.
    // qzchart has to look at the type of the file first.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path sparse = dir / "sparse.ast";
    std::ofstream(sparse).close();
    // Sets the length without writing data, so on a file system with sparse files it takes almost
    // no space. 64 shifted by 30 is 68719476736, the size the message names; the ull suffix keeps
    // the shift from overflowing an int.
    fs::resize_file(sparse, 64ull << 30);
    // 251 letters and .ast make 255 bytes, the longest name that common Linux file systems take.
    // Saving must work although no longer name, such as this one with a suffix, could be created
    // beside it.
    const std::string longName = (dir / (std::string(251, 'l') + ".ast")).string();

    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;  // the whole of standard error
    };
    const Case cases[] = {
        {{"report", "basic", "--new", "-o", "/dev/null"}, 0, ""},
        {{"new", "-o", "/dev/null"}, 0, ""},
        {{"new", "-o", "/dev/full"}, 1, "qzchart: cannot save \"/dev/full\": No space left on device\n"},
        {{"report", "dasa", "--new", "-o", "/dev/full"},
         1,
         "qzchart: cannot save \"/dev/full\": No space left on device\n"},
        {{"new", "-o", readOnly},
         1,
         "qzchart: cannot save \"" + readOnly + "\": the file is read-only (mode 0444)\n"},
        {{"report", "basic", "--new", "-o", ""}, 2, "qzchart: -o: empty file name (see qzchart --help)\n"},
        {{"new", "-o", ""}, 2, "qzchart: -o: empty file name (see qzchart --help)\n"},
        {{"json", ""}, 2, "qzchart: json: FILE.ast: empty file name (see qzchart --help)\n"},
        {{"json", fifo.string()},
         1,
         "qzchart: cannot read \"" + fifo.string() + "\": is a FIFO, not a regular file\n"},
        {{"report", "basic", sparse.string()},
         1,
         "qzchart: cannot read \"" + sparse.string() +
             "\": 68719476736 bytes, more than the 1048576 of any chart file\n"},
        {{"new", "-o", longName}, 0, ""},
    };
    for (const Case& c : cases) {
        // timeout turns a run that hangs on a FIFO into a wrong status (124) after 20 seconds, so
        // the test fails where it would otherwise stand still.
        std::string line = "timeout 20 " + ShellQuote(QZCHART_PATH);
        for (const auto& a : c.args) {
            line += ' ';
            line += ShellQuote(a);
        }
        // Standard output is thrown away since the cases check the status and the errors alone.
        // The paths are quoted for the shell; the empty file names would vanish without that.
        const Outcome o = RunShell(line + " >/dev/null");
        EXPECT_EQ(o.status, c.status) << line << "\n" << o.err;
        EXPECT_EQ(o.err, c.err) << line;
    }
    // Saving to a device must write into it. Putting a new file in its place, as may be done for a
    // regular file, would have left something here that is no longer a character device.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(Slurp(readOnly), "old");
    EXPECT_GT(fs::file_size(longName), 100u);

    // A FIFO as -o takes the report, as it would from any tool.
    const fs::path pipe = dir / "report.fifo";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Opening a FIFO for writing waits for a reader, so cat starts first, in the background. The
    // status is stored before wait, which would overwrite it, and wait makes sure that cat has
    // finished the copy before the test reads it.
    const Outcome piped =
        RunShell("cat " + ShellQuote(pipe.string()) + " >" + ShellQuote((dir / "through").string()) +
                 " & timeout 20 " + ShellQuote(QZCHART_PATH) + " report basic --new --date 1990-07-15 -o " +
                 ShellQuote(pipe.string()) + "; status=$?; wait; exit $status");
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_TRUE(Contains(Slurp(dir / "through"), "\r\nName: Current Event"));
    EXPECT_TRUE(fs::is_fifo(pipe));
    // /dev/stdout is written through too, be it a pipe or a file the shell opened.
    const fs::path viaFile = dir / "via-file.txt", viaPipe = dir / "via-pipe.txt";
    const std::string report = " report basic --new --date 1990-07-15 --time 12:00 -o /dev/stdout";
    EXPECT_EQ(RunShell(ShellQuote(QZCHART_PATH) + report + " >" + ShellQuote(viaFile.string())).status, 0);
    // A pipeline returns the status of its last command, here cat. A failure of qzchart itself
    // would show in the comparison of the two files below.
    EXPECT_EQ(RunShell(ShellQuote(QZCHART_PATH) + report + " | cat >" + ShellQuote(viaPipe.string())).status,
              0);
    EXPECT_TRUE(Contains(Slurp(viaFile), "\r\nName: Current Event"));
    EXPECT_EQ(Slurp(viaPipe), Slurp(viaFile));
    // Standard output that cannot be written is an error too.
    const Outcome full = RunShell(ShellQuote(QZCHART_PATH) + " report basic --new >/dev/full");
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "qzchart: cannot write the standard output: No space left on device\n");
}

TEST(CliTexts, TextsArePrintedWholeAndErrorsStayOneLine) {
    const fs::path file = Scratch() / "escape.ast";
    ASSERT_EQ(
        RunQzchart({"new", "--name", "Ann\x1B[31m", "--second-name", "O'Neil & <Co>", "-o", file.string()})
            .status,
        0);
    const Outcome html = RunQzchart({"report", "chart-html", file.string()});
    ASSERT_EQ(html.status, 0) << html.err;
    // The escape character becomes the replacement character U+FFFD while the harmless [31m after
    // it stays as text. Apostrophe, ampersand and angle brackets become entities, so the name
    // cannot be read as markup.
    EXPECT_TRUE(Contains(html.out, "Ann&#xFFFD;[31m O&#39;Neil &amp; &lt;Co&gt;<br>"));
    const std::string end = "</table></td></tr>\r\n</table>";  // the end of the page
    // The last occurrence of the closing tags must sit exactly at the end of the page: nothing may
    // follow them.
    EXPECT_EQ(html.out.rfind(end), html.out.size() - end.size());
    EXPECT_FALSE(Contains(html.out, "\x1B"));

    // The account declares the code page it is written in.
    const fs::path account = Scratch() / "account.html";
    // The same report is made twice, because the encoding depends on where it goes: UTF-8 on
    // standard output, windows-1251 in a file named with -o.
    const Outcome printed = RunQzchart({"report", "account-html", file.string()});
    ASSERT_EQ(RunQzchart({"report", "account-html", file.string(), "-o", account.string()}).status, 0);
    EXPECT_TRUE(Contains(printed.out, "charset=utf-8\">"));
    EXPECT_FALSE(Contains(printed.out, "windows-1251"));
    EXPECT_TRUE(Contains(Slurp(account), "charset=windows-1251\">"));

    // Control characters in a file name or a value are shown escaped, in one line.
    const std::string odd = (Scratch() / "a\x1B[2J\nb\x9B.ast").string();
    const Outcome missing = RunQzchart({"json", odd});
    EXPECT_EQ(missing.status, 1);
    // The doubled backslashes stand for the visible characters of the message: the escape byte
    // appears as the four characters \x1B and the line break as \n.
    EXPECT_EQ(missing.err, "qzchart: cannot read \"" + (Scratch() / "a\\x1B[2J\\nb\\x9B.ast").string() +
                               "\": No such file or directory\n");
    // C2 9B is the UTF-8 form of the control character U+009B, so it is shown by its code point.
    // The lone byte 9B in the file name above is no valid UTF-8 and is shown as a byte.
    const Outcome value = RunQzchart({"json", "--new", "--time", "1\x07\xC2\x9B"});
    EXPECT_EQ(value.err,
              "qzchart: --time: expected HH:MM or HH:MM:SS (got '1\\x07\\u009B') (see qzchart --help)\n");

    // A text with a NUL is no chart text: the file is refused.
    std::string bytes = Slurp(file);
    // Byte 0 holds the length of the name, so byte 2 is its second character. That is why the
    // message speaks of character 2 of a field that begins at byte 0.
    bytes[2] = '\0';
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    const Outcome nul = RunQzchart({"report", "chart-html", file.string()});
    EXPECT_EQ(nul.status, 1);
    EXPECT_EQ(nul.err,
              "qzchart: cannot load \"" + file.string() +
                  "\": field 1 (m_strName) at byte 0: a NUL character at character 2, which no chart "
                  "text holds\n");
    EXPECT_EQ(nul.out, "");
}

TEST(CliFiles, APngIsNoChartFile) {
    const fs::path png = Scratch() / "picture.png";
    // The low resolution keeps the picture small and the run short; any valid PNG would serve.
    ASSERT_EQ(RunQzchart({"render", "--new", "--page", "0", "--dpi", "20", "-o", png.string()}).status, 0);
    const std::string image = Slurp(png);
    const Outcome o = RunQzchart({"json", png.string()});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(
        o.err.rfind("qzchart: cannot load \"" + png.string() + "\": field 1 (m_strName) at byte 0: ", 0), 0u)
        << o.err;
    EXPECT_EQ(o.err.find('\n'), o.err.size() - 1);
    EXPECT_EQ(Slurp(png), image);
}

// The value of a member of one of the record's objects, as the JSON prints it ("m_natal", "dZone").
std::string Member(const std::string& json, const std::string& object, const std::string& key) {
    // With an empty object name the search covers the whole record. Otherwise it starts at the
    // object's opening brace and does not stop at its closing one, so the key has to be one that
    // the object holds.
    const std::size_t start = object.empty() ? 0 : json.find("\"" + object + "\": {");
    if (start == std::string::npos) return "(no " + object + ")";
    const std::size_t at = json.find("\"" + key + "\": ", start);
    if (at == std::string::npos) return "(no " + key + ")";
    // Skips the key with its two quotes, the colon and the space, 4 characters in all: for dZone
    // the value begins 5 + 4 = 9 characters after the match.
    const std::size_t from = at + key.size() + 4;
    // A text runs to its closing quote (the JSON escapes the quotes inside); a number to a comma.
    if (json[from] == '"') {
        // A backslash is skipped along with the character after it, so an escaped quote does not
        // end the text. The result keeps its outer quotes, which is why the expected places in the
        // cases below are written with them.
        std::size_t end = from + 1;
        while (end < json.size() && json[end] != '"') end += json[end] == '\\' ? 2 : 1;
        return json.substr(from, end + 1 - from);
    }
    // The last member of an object has no comma after it, so a line break or a closing brace ends
    // the number as well.
    return json.substr(from, json.find_first_of(",\n}", from) - from);
}

// qzchart's --city for historical offsets: the effective zone of the chart (dZone) is the time zone
// database's offset for that local moment, to the second, and zone + DST flag say the same.
TEST(CliAtlas, CityGivesTheHistoricalOffset) {
    struct Case {
        const char* city;
        const char* date;
        const char* time;
        const char* place;  // the place text (JSON)
        int total;          // seconds east: the database's offset, or the place's own local mean time
        const char* fZone;
        int dst, lmt;
    };
    // Lets the offsets be read as hours. Kolkata in 1943 is 6 * H + 1800, zone 5.5 plus an hour of
    // daylight saving. Amsterdam in 1937 is 19 * 60 + 32 = 1172 seconds, and 1172 / 3600 gives its
    // zone 0.32556. Moscow in 1850 takes 4 minutes a degree and 4 seconds a minute of arc: 37°37'
    // is 8880 + 148 = 9028 seconds.
    constexpr int H = 3600;
    // clang-format off
    const Case cases[] = {
        {"London",         "1941-06-15", "12:00", "\"London, England, United Kingdom\"",       2 * H,           "1",     1, 0},
        {"New York",       "1990-07-04", "12:00", "\"New York City, New York, United States\"", -4 * H,         "-5",    1, 0},
        {"Los Angeles",    "1975-08-01", "12:00", "\"Los Angeles, California, United States\"", -7 * H,         "-8",    1, 0},
        {"Moscow",         "1961-07-01", "12:00", "\"Moscow, Russia\"",                        3 * H,           "3",     0, 0},
        {"Moscow",         "1985-07-01", "12:00", "\"Moscow, Russia\"",                        4 * H,           "3",     1, 0},
        {"Kolkata",        "1943-05-01", "12:00", "\"Kolkata, West Bengal, India\"",           6 * H + 1800,    "5.5",   1, 0},
        {"Kathmandu",      "1985-06-01", "12:00", "\"Kathmandu, Bagmati Province, Nepal\"",    5 * H + 1800,    "5.5",   0, 0},
        {"Kathmandu",      "1986-06-01", "12:00", "\"Kathmandu, Bagmati Province, Nepal\"",    5 * H + 2700,    "5.75",  0, 0},
        {"Amsterdam",      "1937-01-15", "12:00", "\"Amsterdam, North Holland, Netherlands\"", 19 * 60 + 32,    "0.32555556297302246", 0, 0},
        {"Tokyo",          "1950-07-01", "12:00", "\"Tokyo, Japan\"",                          10 * H,          "9",     1, 0},
        {"Vladivostok",    "2012-01-15", "12:00", "\"Vladivostok, Primorye, Russia\"",         11 * H,          "11",    0, 0},
        {"Vladivostok",    "2016-07-01", "12:00", "\"Vladivostok, Primorye, Russia\"",         10 * H,          "10",    0, 0},
        {"Honolulu",       "1940-06-01", "12:00", "\"Honolulu, Hawaii, United States\"",       -10 * H - 1800,  "-10.5", 0, 0},
        // Before Moscow's zone: local mean time of the place's own longitude, 37°37' E.
        {"Moscow",         "1850-01-01", "12:00", "\"Moscow, Russia\"",                        2 * H + 30 * 60 + 28, "2.5077776908874512", 0, 1},
        // Russian queries give the Russian names.
        {"Москва",         "1985-01-15", "12:00", "\"Москва, Российская Федерация\"",          3 * H,           "3",     0, 0},
        {"Санкт-Петербург", "1991-07-01", "12:00", "\"Санкт-Петербург, Российская Федерация\"", 3 * H,          "2",     1, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::string what = std::string(c.city) + " " + c.date;
        const Outcome o = RunQzchart({"json", "--new", "--city", c.city, "--date", c.date, "--time", c.time});
        ASSERT_EQ(o.status, 0) << what << ": " << o.err;
        EXPECT_EQ(o.err, "") << what;
        EXPECT_EQ(Member(o.out, "", "m_strPlace"), c.place) << what;
        // -1 marks a place that is not a row of the built-in table, even for cities such as Moscow
        // and Vladivostok that have a row there.
        EXPECT_EQ(Member(o.out, "m_natalPlace", "nPlaceIndex"), "-1") << what;
        EXPECT_EQ(Member(o.out, "m_natalPlace", "fZone"), c.fZone) << what;
        EXPECT_EQ(Member(o.out, "m_natal", "nDst"), std::to_string(c.dst)) << what;
        EXPECT_EQ(Member(o.out, "m_natal", "nLmt"), std::to_string(c.lmt)) << what;
        const double dZone = std::stod(Member(o.out, "m_natal", "dZone"));
        EXPECT_EQ(std::lround(dZone * 3600.0), c.total) << what;
        // Rounding alone would accept an error of nearly half a second. The small bound allows
        // just for the zone being kept as a float, which cannot hold 1172 / 3600 exactly.
        EXPECT_LT(std::fabs(dZone * 3600.0 - c.total), 0.004) << what;
    }
}

TEST(CliAtlas, GapsRepeatsAndOverrides) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* dZone;  // of the birth moment, "" when refused
        const char* err;    // the whole of standard error
    };
    const std::string london = "London";
    // 01:30 on 25 October 2020 came twice in London. Without a flag the summer reading is taken,
    // dZone 1, and --no-dst picks the later one, 0; both agree with the database, so no note is
    // printed. In July the same flag contradicts it and gives a note. --zone +3 keeps the summer
    // hour, so dZone is 4. Local mean time at 0°07' W is 7 * 4 = 28 seconds behind, -28 / 3600 =
    // -0.00778.
    const Case cases[] = {
        {{"--city", london, "--date", "2020-03-29", "--time", "01:30"},
         2,
         "",
         "qzchart: --time: 01:30:00 on 29 March 2020 did not exist in Europe/London: the clocks went from "
         "00:59:59 "
         "(GMT) straight to 02:00:00 (BST)\n"},
        {{"--city", london, "--date", "2020-10-25", "--time", "01:30"}, 0, "1", ""},
        {{"--city", london, "--date", "2020-10-25", "--time", "01:30", "--no-dst"}, 0, "0", ""},
        {{"--city", london, "--date", "1990-07-04", "--time", "12:00", "--no-dst"},
         0,
         "0",
         "qzchart: note: --no-dst wins over the time zone database (Europe/London: UTC+01:00, British Summer "
         "Time, "
         "on 4 July 1990): the chart keeps zone 0 and no zone name for this place\n"},
        {{"--city", london, "--date", "1990-07-04", "--time", "12:00", "--zone", "+3"},
         0,
         "4",
         "qzchart: note: --zone wins over the time zone database (Europe/London: UTC+01:00, British Summer "
         "Time, "
         "on 4 July 1990): the chart keeps zone +3 with daylight saving and no zone name for this place\n"},
        {{"--city", london, "--date", "1840-07-04", "--lmt"}, 0, "-0.0077777777777777776", ""},
        {{"--city", london, "--date", "1990-07-04", "--lmt"},
         0,
         "-0.0077777777777777776",
         "qzchart: note: --lmt wins over the time zone database (Europe/London: UTC+01:00, British Summer "
         "Time, on 4 "
         "July 1990): the chart keeps local mean time and no zone name for this place\n"},
        {{"--transit-city", "Tokyo", "--transit-date", "1950-07-01"}, 0, "10", ""},
        {{"--city", "qqqxxzz"}, 2, "", "qzchart: --city: no place of the atlas matches 'qqqxxzz'\n"},
        {{"--city", london, "--place", "Москва"},
         2,
         "",
         "qzchart: --city: give the place by --city or by --place, not both\n"},
        {{"--tz", "Europe/Nowhere"}, 2, "", "qzchart: --tz: unknown time zone \"Europe/Nowhere\"\n"},
        {{"--tz", "Europe/London;rm"},
         2,
         "",
         "qzchart: --tz: expected a time zone name such as Europe/Moscow (got 'Europe/London;rm') (see "
         "qzchart --help)\n"},
        {{"--city", "   "},
         2,
         "",
         "qzchart: --city: expected a place name (got '   ') (see qzchart --help)\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"json", "--new"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string what;
        for (const std::string& a : c.args) what += " " + a;
        const Outcome o = RunQzchart(args);
        EXPECT_EQ(o.status, c.status) << what << ": " << o.err;
        // Compares the whole of standard error, so a case without an expected text also shows that
        // no note was printed. Notes come with status 0 and leave the record on standard output
        // alone.
        EXPECT_EQ(o.err, c.err) << what;
        if (c.status == 0) {
            // Looks at the first argument to choose the object to check, so a case about the
            // transit has to begin with --transit-city.
            const bool transit = c.args[0] == "--transit-city";
            EXPECT_EQ(Member(o.out, transit ? "m_transit" : "m_natal", "dZone"), c.dZone) << what;
        } else {
            EXPECT_EQ(o.out, "") << what;
        }
    }
}

// A chart from the atlas keeps its place id and zone name; one without them saves as it always did.
TEST(CliAtlas, ChartFilesKeepTheLinkAndOldChartsTheirBytes) {
    const fs::path linked = Scratch() / "linked.ast", plain = Scratch() / "plain.ast";
    // The birth falls in July and the transit in December at the same place. One zone name must
    // therefore give two offsets, 1 and 0, which a stored number could not.
    ASSERT_EQ(RunQzchart({"new", "--city", "London", "--date", "1990-07-04", "--time", "12:00",
                          "--transit-date", "1990-12-25", "-o", linked.string()})
                  .status,
              0);
    const std::string bytes = Slurp(linked);
    // The mark that opens the extension block. Finding it shows that the file carries the block,
    // and its absence in the plain chart below shows that nothing was added there.
    const std::string magic = "\x89QZX\r\n\x1A\n";
    ASSERT_NE(bytes.find(magic), std::string::npos);
    EXPECT_NE(bytes.find("Europe/London"), std::string::npos);
    const Outcome fromFile = RunQzchart({"json", linked.string()});
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    EXPECT_EQ(fromFile.err, "");
    EXPECT_EQ(Member(fromFile.out, "m_natal", "dZone"), "1");
    EXPECT_EQ(Member(fromFile.out, "m_transit", "dZone"), "0");
    // The typed fields hold the place for every reader.
    EXPECT_EQ(Member(fromFile.out, "m_natalPlace", "nLatDeg"), "51");
    EXPECT_EQ(Member(fromFile.out, "m_natalPlace", "bWest"), "1");

    // Without atlas options nothing follows the fields, as before the atlas.
    ASSERT_EQ(RunQzchart({"new", "--place", "Москва", "--date", "1990-07-04", "-o", plain.string()}).status,
              0);
    EXPECT_EQ(Slurp(plain).find(magic), std::string::npos);

    // The atlas is needed only for --city; a missing one is a file error.
    const Outcome missing =
        RunQzchart({"json", "--new", "--city", "London"}, "QZ_ATLAS=/nonexistent/places.db");
    // Status 1, as for other files that cannot be opened. --tz alone succeeds with the same
    // setting, since a zone name is looked up without the atlas.
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err,
              "qzchart: cannot open the atlas \"/nonexistent/places.db\": no atlas database there\n");
    EXPECT_EQ(
        RunQzchart({"json", "--new", "--tz", "Europe/London"}, "QZ_ATLAS=/nonexistent/places.db").status, 0);
}

TEST(CliAtlas, PlacesTableAndJson) {
    const Outcome table = RunQzchart({"places", "london", "--limit", "3"});
    ASSERT_EQ(table.status, 0) << table.err;
    std::istringstream lines(table.out);
    std::string header, first;
    std::getline(lines, header);
    std::getline(lines, first);
    // The columns are as wide as the longest value among the rows printed, so this text depends on
    // --limit 3: another limit can change the spacing.
    EXPECT_EQ(header, "name    region   country  latitude  longitude  zone              population");
    EXPECT_EQ(first, "London  England  GB       51.50853   -0.12574  Europe/London        8961989");
    // The header and three rows.
    EXPECT_EQ(std::count(table.out.begin(), table.out.end(), '\n'), 4);

    const Outcome json = RunQzchart({"places", "Москва", "--json", "--limit", "2"});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.out.substr(0, 2), "[\n");
    EXPECT_TRUE(
        Contains(json.out,
                 "  {\"name\": \"Moscow\", \"region\": \"Moscow\", \"country\": \"RU\", \"lat\": 55.75204, "
                 "\"lon\": 37.61781, \"tz\": \"Europe/Moscow\", \"population\": 10381222},\n"))
        << json.out;
    // Two rows between the opening and the closing bracket, each on its own line.
    EXPECT_EQ(std::count(json.out.begin(), json.out.end(), '\n'), 4);

    // Words after the first join the query; --country narrows it.
    const Outcome words = RunQzchart({"places", "sao", "paulo", "--json", "--limit=1"});
    EXPECT_TRUE(
        Contains(words.out, "\"name\": \"São Paulo\", \"region\": \"São Paulo\", \"country\": \"BR\""))
        << words.out;
    // The code is given in lower case and still matches CA. With the country set, the London of
    // Ontario comes first.
    const Outcome canada = RunQzchart({"places", "London", "--country", "ca", "--json", "--limit", "1"});
    EXPECT_TRUE(Contains(canada.out, "\"region\": \"Ontario\", \"country\": \"CA\"")) << canada.out;
    // Finding nothing is no error. The JSON is an empty list, so a program can read it as usual;
    // the table prints nothing, not even its header, and the note goes to standard error.
    const Outcome none = RunQzchart({"places", "qqqxxzz", "--json"});
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "[]\n");
    const Outcome noneTable = RunQzchart({"places", "qqqxxzz"});
    EXPECT_EQ(noneTable.out, "");
    EXPECT_EQ(noneTable.err, "qzchart: note: no place of the atlas matches 'qqqxxzz'\n");

    struct Bad {
        std::vector<std::string> args;
        const char* err;
    };
    const Bad bad[] = {
        {{"places"}, "qzchart: places: missing QUERY (see qzchart --help)\n"},
        {{"places", "x", "--limit", "0"},
         "qzchart: places: --limit: expected a whole number 1..1000 (got '0') (see qzchart --help)\n"},
        {{"places", "x", "--country", "GBR"},
         "qzchart: places: --country: expected a two-letter country code such as GB (got 'GBR') (see qzchart "
         "--help)\n"},
        {{"places", "x", "--json=1"}, "qzchart: places: --json: takes no value (see qzchart --help)\n"},
        {{"places", "x", "--city", "y"}, "qzchart: unknown option '--city' (see qzchart --help)\n"},
    };
    for (const Bad& b : bad) {
        const Outcome o = RunQzchart(b.args);
        EXPECT_EQ(o.status, 2) << b.err;
        EXPECT_EQ(o.err, b.err);
    }
}

}  // namespace

// The commands that draw nothing start without Qt: the dynamic loader's own log of the libraries it
// opens names none of Qt's. Only render runs the program that does (qzchart-render). Nor do they load
// the shared C++ runtime or date/tz while no zone is looked up: those come with the zone module.
TEST(CliStartup, CommandsThatDrawNothingLoadNoQt) {
    const fs::path chart = Scratch() / "startup.ast";
    // Made before the loader's log is switched on, so a failure here shows qzchart's own message.
    ASSERT_EQ(RunQzchart({"new", "-o", chart.string()}).status, 0);
    const std::vector<std::vector<std::string>> commands = {
        {"--help"},
        {"json", "--new"},
        {"report", "basic", "--new"},
        {"new", "-o", chart.string()},
        {"events", "--new", "--from", "2024-01-01", "--to", "2024-01-02", "--kind", "sign"},
        {"places", "london"},
        {}};
    // Set in the test's own process, which the programs it starts inherit. With libs, the loader
    // of glibc writes the libraries it searches for to standard error. The checks up to the
    // unsetenv do not leave the test early, so the variable cannot stay set and spoil the exact
    // error texts of later tests.
    ASSERT_EQ(::setenv("LD_DEBUG", "libs", 1), 0);
    for (const auto& args : commands) {
        const Outcome o = RunQzchart(args);
        EXPECT_EQ(o.status, 0) << (args.empty() ? "" : args[0]);
        EXPECT_TRUE(Contains(o.err, "libc.so")) << "no loader log";  // the log is there at all
        EXPECT_FALSE(Contains(o.err, "libQt6")) << (args.empty() ? "" : args[0]);
        EXPECT_FALSE(Contains(o.err, "libstdc++")) << (args.empty() ? "" : args[0]);
        EXPECT_FALSE(Contains(o.err, "libdate-tz")) << (args.empty() ? "" : args[0]);
        EXPECT_FALSE(Contains(o.err, "qz-zones.so")) << (args.empty() ? "" : args[0]);
    }
    // A zone name, given or from the atlas, opens the module.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"json", "--new", "--tz", "Europe/London"},
          {"json", "--new", "--city", "London"}}) {
        const Outcome o = RunQzchart(args);
        EXPECT_EQ(o.status, 0) << args[2];
        // The module and the library it needs appear together in the log, which shows that the
        // absence checked above is a matter of use and not of a name spelled wrongly.
        EXPECT_TRUE(Contains(o.err, "qz-zones.so")) << args[2];
        EXPECT_TRUE(Contains(o.err, "libdate-tz")) << args[2];
    }
    // Control for the checks above: here the log does name a Qt library, so the search for libQt6
    // can find one.
    const Outcome drawn =
        RunQzchart({"render", chart.string(), "--page", "0", "-o", (Scratch() / "p.svg").string()});
    ::unsetenv("LD_DEBUG");
    EXPECT_EQ(drawn.status, 0) << drawn.err;
    EXPECT_TRUE(Contains(drawn.err, "libQt6Gui"));
}

// The zone module is taken from beside the program (the build tree) or from the installed library
// folder relative to it, and from nowhere else: not the current folder, not LD_LIBRARY_PATH. Without
// it the charts with a numeric zone still work and a zone name gives one line naming the module.
TEST(CliStartup, TheZoneModuleComesFromBesideTheProgramOrItsInstalledFolder) {
    const fs::path bin = Scratch() / "lone" / "bin", elsewhere = Scratch() / "elsewhere";
    fs::create_directories(bin);
    fs::create_directories(elsewhere);
    const fs::path program = bin / "qzchart";
    // A lone copy has no module beside it, unlike the program in the build tree. Later steps add
    // the module to one place at a time.
    fs::copy_file(QZCHART_PATH, program, fs::copy_options::overwrite_existing);
    fs::copy_file(QZ_ZONES_MODULE_PATH, elsewhere / "qz-zones.so", fs::copy_options::overwrite_existing);
    const std::string summer = " --new --date 1990-07-15 --time 12:00";
    const auto run = [&](const std::string& args) {
        // The run starts in the folder that holds a working module and also names that folder in
        // LD_LIBRARY_PATH. A loader that looked in either would find it, and the first zone lookup
        // below would wrongly succeed.
        std::string command = "cd " + ShellQuote(elsewhere.string()) + " && LD_LIBRARY_PATH=. ";
        command += ShellQuote(program.string());
        command += " json";
        command += args;
        return RunShell(command);
    };

    EXPECT_EQ(run(" --new").status, 0);
    const Outcome missing = run(summer + " --tz Europe/London");
    EXPECT_EQ(missing.status, 2);
    const std::string start = "qzchart: --tz: cannot load the time zone module qz-zones.so: ";
    // Compares the beginning alone, since the reason after it comes from the system. The checks
    // that follow ask for its "No such file" and for a single line.
    EXPECT_EQ(missing.err.substr(0, start.size()), start) << missing.err;
    EXPECT_TRUE(Contains(missing.err, "No such file")) << missing.err;
    EXPECT_EQ(std::count(missing.err.begin(), missing.err.end(), '\n'), 1) << missing.err;
    EXPECT_EQ(missing.out, "");

    // The installed layout: <prefix>/bin/qzchart and the module in <prefix>/<libdir>/qz.
    const fs::path installed = bin / QZ_ZONES_FROM_BINDIR / "qz-zones.so";
    fs::create_directories(installed.parent_path());
    fs::copy_file(QZ_ZONES_MODULE_PATH, installed, fs::copy_options::overwrite_existing);
    const Outcome found = run(summer + " --tz Europe/London");
    EXPECT_EQ(found.status, 0) << found.err;
    // British Summer Time: zone 0 plus the daylight saving flag gives 1, so the module was not
    // just loaded but used.
    EXPECT_EQ(Member(found.out, "m_natal", "dZone"), "1");
    EXPECT_EQ(Member(found.out, "m_natal", "nDst"), "1");
    // A file beside the program that is no module is the fault reported, not passed over.
    qz::testing::WriteFile(bin / "qz-zones.so", "not a library");
    // The working module is still in the installed folder. That the run fails shows that the place
    // beside the program is tried first and that a file found there ends the search.
    const Outcome broken = run(summer + " --tz Europe/London");
    EXPECT_EQ(broken.status, 2);
    EXPECT_TRUE(Contains(broken.err, start + (bin / "qz-zones.so").string())) << broken.err;
}
