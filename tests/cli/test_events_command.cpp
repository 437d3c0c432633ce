// qzchart events and --solar-return as a user runs them: a fixed chart's events as lines and as JSON,
// the moments against known ones, and the errors of the command line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../common/run_program.h"

namespace {

namespace fs = std::filesystem;

using qz::testing::Lines;
using qz::testing::Outcome;
using qz::testing::Scratch;

Outcome Qzchart(const std::string& args) {
    return qz::testing::RunShell(std::string("'") + QZCHART_PATH + "' " + args);
}

// Born 5 March 1975 14:07:09 at Kazan (zone 3); the transit place is the birth place.
const std::string kChart = "--new --date 1975-03-05 --time 14:07:09 --place Казань";

TEST(CliEvents, LinesOfAFixedChart) {
    const Outcome o =
        Qzchart("events " + kChart + " --from 2024-03-10T06:00 --to 2024-03-10T18:00 --body moon");
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");
    // The clock reading at Kazan (zone 3), the UTC instant, what happened; in time order.
    const std::vector<std::string> lines = Lines(o.out);
    ASSERT_FALSE(lines.empty());
    const std::regex line(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d  \d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ  Moon .+)");
    for (const std::string& l : lines) EXPECT_TRUE(std::regex_match(l, line)) << l;
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
    // The new moon of 10 March 2024 came at 09:00 UTC: the first tithi begins then (the classic series,
    // within a few minutes).
    const auto newMoon = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("Moon reaches tithi 1 (Shukla Pratipat)") != std::string::npos;
    });
    ASSERT_NE(newMoon, lines.end());
    EXPECT_EQ(*newMoon, "2024-03-10T12:01:34  2024-03-10T09:01:34Z  Moon reaches tithi 1 (Shukla Pratipat)");
}

TEST(CliEvents, JsonOfAFixedChart) {
    // Mercury's stations of 2024: it turned retrograde on 1 April at about 22:14 UTC.
    const Outcome o = Qzchart("events " + kChart +
                              " --from 2024-01-01 --to 2025-01-01 --body mercury --kind station --json");
    ASSERT_EQ(o.status, 0) << o.err;
    const std::vector<std::string> lines = Lines(o.out);
    ASSERT_EQ(lines.size(), 9u);  // [, seven stations, ]
    EXPECT_EQ(lines.front(), "[");
    EXPECT_EQ(lines.back(), "]");
    const std::regex object(
        R"x(  \{"kind": "station", "body": "Mercury", "index": ([01]), "jd_ut": ([0-9.]+), "utc": "([0-9T:-]+)Z", "local": "([0-9T:-]+)"\},?)x");
    int retrograde = 0;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, object)) << lines[i];
        // The two readings three hours apart, the Julian day that of the UTC instant.
        const int h = std::stoi(m[3].str().substr(11, 2)), hl = std::stoi(m[4].str().substr(11, 2));
        EXPECT_EQ((hl - h + 24) % 24, 3) << lines[i];
        const double jd = std::stod(m[2].str());
        const double hours = std::fmod(jd + 0.5, 1.0) * 24.0;
        EXPECT_NEAR(hours, h + std::stoi(m[3].str().substr(14, 2)) / 60.0, 1.0 / 60.0) << lines[i];
        if (m[1] == "0") ++retrograde;
        // The index alternates: 1 direct, 0 retrograde.
        EXPECT_EQ(m[1].str(), i % 2 == 1 ? "1" : "0");
    }
    EXPECT_EQ(retrograde, 3);
    EXPECT_NE(o.out.find(R"("index": 0, "jd_ut": 2460402.42)"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find(R"("utc": "2024-04-01T22:1)"), std::string::npos);
}

TEST(CliEvents, KindsBodiesAndVargas) {
    // Every kind but the vargas without --kind: a day of the Lagna's signs, nakshatras and padas.
    const Outcome all = Qzchart("events " + kChart + " --from 2024-06-01 --to 2024-06-02");
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_NE(all.out.find("Lagna enters "), std::string::npos);
    EXPECT_NE(all.out.find(" pada "), std::string::npos);
    EXPECT_EQ(all.out.find(" in D-"), std::string::npos);
    // The navamsa of the Moon over two days: a sign of D-9 about every six hours.
    const Outcome navamsa =
        Qzchart("events " + kChart + " --from 2024-06-01 --to 2024-06-03 --body moon --kind varga:9");
    ASSERT_EQ(navamsa.status, 0) << navamsa.err;
    const std::vector<std::string> lines = Lines(navamsa.out);
    EXPECT_GE(lines.size(), 7u);
    EXPECT_LE(lines.size(), 10u);
    for (const std::string& l : lines) EXPECT_NE(l.find(" in D-9"), std::string::npos) << l;
    // Dasa periods carry their lords; --body keeps those of one lord.
    const Outcome dasa =
        Qzchart("events " + kChart + " --from 2024-01-01 --to 2026-01-01 --kind dasa --body ketu");
    ASSERT_EQ(dasa.status, 0) << dasa.err;
    EXPECT_NE(dasa.out.find("Mars-Ketu bhukti begins"), std::string::npos) << dasa.out;
    for (const std::string& l : Lines(dasa.out)) EXPECT_NE(l.find("Ketu"), std::string::npos) << l;
    // BC moments: astronomical years.
    const Outcome bc =
        Qzchart("events --new --date 0500-03-21 --bc --from -0499-03-01 --to -0499-03-02 --body moon");
    ASSERT_EQ(bc.status, 0) << bc.err;
    EXPECT_EQ(bc.out.rfind("-0499-03-01T", 0), 0u) << bc.out;
}

TEST(CliEvents, AnAtlasPlacesClockFollowsItsZonesHistory) {
    // London's clocks went forward at 01:00 UTC on 31 March 2024: the readings are GMT before, BST after.
    const Outcome o = Qzchart(
        "events --new --city London --date 1990-07-04 --from 2024-03-30 --to 2024-04-02 --body moon --kind "
        "nakshatra");
    ASSERT_EQ(o.status, 0) << o.err;
    const std::vector<std::string> lines = Lines(o.out);
    ASSERT_EQ(lines.size(), 3u) << o.out;
    EXPECT_EQ(lines[0].substr(11, 8), lines[0].substr(32, 8));  // 30 March: GMT
    for (const std::string& l : {lines[1], lines[2]}) {
        EXPECT_EQ(std::stoi(l.substr(11, 2)), (std::stoi(l.substr(32, 2)) + 1) % 24) << l;  // BST
    }
    // --from and --to are read on that clock too: 18:27:56 BST on 31 March is 17:27:56 UTC.
    const Outcome from = Qzchart(
        "events --new --city London --date 1990-07-04 --from 2024-03-31T18:27:56 --to 2024-03-31T18:27:57 "
        "--body moon "
        "--kind nakshatra");
    EXPECT_EQ(from.out, "2024-03-31T18:27:56  2024-03-31T17:27:56Z  Moon enters Mula\n");
}

TEST(CliEvents, Errors) {
    struct Case {
        std::string args;
        std::string err;
    };
    const std::string range = " --from 2024-01-01 --to 2024-01-02";
    const Case cases[] = {
        {"events " + kChart, "qzchart: events: missing --from DATE"},
        {"events " + kChart + " --from 2024-01-01", "qzchart: events: missing --to DATE"},
        {"events " + range, "qzchart: events: missing FILE.ast or --new"},
        {"events " + kChart + " --from 2024-01-02 --to 2024-01-01",
         "qzchart: events: --to must come after --from"},
        {"events " + kChart + " --from 2024-02-30 --to 2024-03-01",
         "qzchart: events: --from: no such day in the calendar (Julian before 15 October 1582) (got "
         "'2024-02-30')"},
        {"events " + kChart + " --from 1582-10-10 --to 1582-11-01",
         "qzchart: events: --from: no such day in the calendar (Julian before 15 October 1582) (got "
         "'1582-10-10')"},
        {"events " + kChart + " --from 1.1.2024 --to 2024-03-01",
         "qzchart: events: --from: expected [-]YYYY-MM-DD[THH:MM[:SS]], years astronomical: 0 is 1 BC (got "
         "'1.1.2024')"},
        {"events " + kChart + range + " --kind moon",
         "qzchart: events: --kind: expected sign, nakshatra, pada, varga:N, station, dasa or tithi (got "
         "'moon')"},
        {"events " + kChart + range + " --kind varga:13",
         "qzchart: events: --kind: varga:N takes N of a divisional chart: 1 2 3 4 5 6 7 8 9 10 11 12 16 20 "
         "24 27 "
         "30 40 45 60 81 108 144 150 (got 'varga:13')"},
        {"events " + kChart + range + " --body earth",
         "qzchart: events: --body: expected one of lagna, sun, moon, mars, mercury, jupiter, venus, saturn, "
         "rahu, "
         "ketu, uranus, neptune, pluto (got 'earth')"},
        {"events " + kChart + range + " --json=yes", "qzchart: events: --json: takes no value"},
    };
    for (const Case& c : cases) {
        const Outcome o = Qzchart(c.args);
        EXPECT_EQ(o.status, 2) << c.args;
        EXPECT_EQ(o.out, "") << c.args;
        EXPECT_EQ(o.err, c.err + " (see qzchart --help)\n") << c.args;
    }
}

TEST(CliSolarReturn, OnNewChartsAndChartFiles) {
    const fs::path file = Scratch() / "kazan.ast";
    ASSERT_EQ(Qzchart("new " + kChart.substr(6) + " -o '" + file.string() + "'").status, 0);
    const auto transitOf = [](const std::string& json) {
        const std::size_t at = json.find("\"m_transit\": {");
        return json.substr(at, json.find('}', at) - at);
    };
    const Outcome fromFile = Qzchart("json '" + file.string() + "' --solar-return 2024");
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    const Outcome fromFields = Qzchart("json " + kChart + " --solar-return=2024");
    ASSERT_EQ(fromFields.status, 0) << fromFields.err;
    // 5 March 2024 03:40:13 at Kazan, on both paths.
    for (const std::string& out : {fromFile.out, fromFields.out}) {
        EXPECT_NE(out.find("\"m_strTransitName\": \"Varshaphal (Solar Return)\""), std::string::npos);
        const std::string t = transitOf(out);
        EXPECT_NE(t.find("\"nYear\": 2024,"), std::string::npos) << t;
        EXPECT_NE(t.find("\"nMonth\": 3,"), std::string::npos) << t;
        EXPECT_NE(t.find("\"nDay\": 5,"), std::string::npos) << t;
        EXPECT_NE(t.find("\"nHour\": 3,"), std::string::npos) << t;
        EXPECT_NE(t.find("\"nMinute\": 40,"), std::string::npos) << t;
    }
    // A year before the common era.
    const Outcome bc = Qzchart("json '" + file.string() + "' --solar-return 470BC");
    ASSERT_EQ(bc.status, 0) << bc.err;
    EXPECT_NE(transitOf(bc.out).find("\"nYear\": 470,"), std::string::npos);
    EXPECT_NE(transitOf(bc.out).find("\"nEra\": 1"), std::string::npos);
    // Every command that makes a chart takes it.
    const Outcome report = Qzchart("report transit '" + file.string() + "' --solar-return 2030");
    EXPECT_EQ(report.status, 0) << report.err;

    const Outcome both = Qzchart("json " + kChart + " --solar-return 2024 --transit-date 2024-01-01");
    EXPECT_EQ(both.status, 2);
    EXPECT_EQ(
        both.err,
        "qzchart: --solar-return sets the transit moment: leave out --transit-date and --transit-time (see "
        "qzchart --help)\n");
    const Outcome badYear = Qzchart("json " + kChart + " --solar-return 2024AD");
    EXPECT_EQ(badYear.status, 2);
    EXPECT_EQ(
        badYear.err,
        "qzchart: --solar-return: expected a year, or a year and BC (got '2024AD') (see qzchart --help)\n");
    // Born at the very end of 9998: the return of 9999 would fall in 10000.
    const Outcome late = Qzchart("json --new --date 9998-12-31 --time 23:59 --solar-return 9999");
    EXPECT_EQ(late.status, 2);
    EXPECT_EQ(late.err,
              "qzchart: --solar-return: the solar return of 9999 falls outside 9999 BC .. AD 9999\n");
}

}  // namespace
