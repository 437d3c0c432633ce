// qzchart batch as a user runs it: rows in, rows out in order, the same bytes on any number of threads,
// failed rows marked and reported, JSON lines both ways, and the split run under GNU parallel.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../common/run_program.h"

namespace {

namespace fs = std::filesystem;

using qz::testing::Lines;
using qz::testing::Outcome;
using qz::testing::RunShell;
using qz::testing::Scratch;
using qz::testing::ShellQuote;
using qz::testing::Slurp;
using qz::testing::WriteFile;

Outcome Batch(const std::string& args, const std::string& input) {
    return RunShell(std::string("'") + QZCHART_PATH + "' batch " + args, input);
}

std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells(1);
    for (const char c : line) {
        if (c == ',') {
            cells.emplace_back();
        } else {
            cells.back() += c;
        }
    }
    return cells;
}

// Rows of random births (a fixed generator): dates over four centuries, places in both hemispheres,
// zones of both kinds, daylight saving now and then.
std::string RandomRows(int count) {
    std::string csv = "name,date,time,lat,lon,zone,dst,bc\n";
    unsigned long long s = 12345;
    const auto next = [&s](int n) {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((s >> 33) % static_cast<unsigned long long>(n));
    };
    for (int i = 0; i < count; ++i) {
        char row[160];
        std::snprintf(row, sizeof row, "P%d,%04d-%02d-%02d,%02d:%02d:%02d,%d%c%02d,%d%c%02d,%s%d,%s,%s\n", i,
                      1800 + next(400), 1 + next(12), 1 + next(28), next(24), next(60), next(60), next(70),
                      "ns"[next(2)], next(60), next(180), "ew"[next(2)], next(60), next(2) ? "+" : "",
                      next(12), next(4) == 0 ? "1" : "", next(50) == 0 ? "true" : "");
        csv += row;
    }
    return csv;
}

TEST(Batch, RowsOutInOrderWithFailedRowsMarked) {
    const std::string input =
        "name,date,time,lat,lon,zone,dst\n"
        "Ann,1990-07-15,13:45,55n45,37e37,3,\n"
        "Bob,1985-13-01,06:30,55n45,37e37,3,1\n"
        "\"Smith, J\",2001-01-01,00:00,40n43,74w00,5,yes\n"
        "Eve,2001-01-01,00:00,40n43\n"
        "Max,2001-01-01,00:00,40x43,74w00,5,\n"
        "Zed,1970-01-01,12:00,0n00,0e00,0,maybe\n";
    const Outcome o = Batch("--threads 3", input);
    EXPECT_EQ(o.status, 1) << o.err;
    const std::vector<std::string> lines = Lines(o.out);
    ASSERT_EQ(lines.size(), 7u) << o.out;
    const std::vector<std::string> header = Cells(lines[0]);
    ASSERT_GE(header.size(), 3u + 13u * 7u);
    EXPECT_EQ(header[0], "row");
    EXPECT_EQ(header[1], "status");
    EXPECT_EQ(header[2], "name");
    EXPECT_EQ(header[3], "lagna_lon");
    EXPECT_EQ(header.back(), "dasa_balance");
    const char* status[] = {"ok", "failed", "ok", "failed", "failed", "failed"};
    for (int r = 0; r < 6; ++r) {
        SCOPED_TRACE(lines[r + 1]);
        EXPECT_EQ(lines[r + 1].rfind(std::to_string(r + 1) + "," + status[r] + ",", 0), 0u);
    }
    EXPECT_EQ(Cells(lines[1]).size(), header.size());
    EXPECT_EQ(Cells(lines[2]).size(), header.size());
    EXPECT_EQ(lines[3].rfind("3,ok,\"Smith, J\",", 0), 0u);
    // One line a failed row, with the row and the option's message, then the count.
    EXPECT_EQ(o.err,
              "qzchart: batch: row 2: --date: month 13 is outside 1..12\n"
              "qzchart: batch: row 4: expected 7 cells (got 4)\n"
              "qzchart: batch: row 5: --lat: expected degrees, n or s, two digits of minutes, as 55n45 (got "
              "'40x43')\n"
              "qzchart: batch: row 6: --dst: expected 1, true, yes or 0, false, no (got 'maybe')\n"
              "qzchart: batch: 4 of 6 rows failed\n");
}

TEST(Batch, TheSameBytesOnAnyNumberOfThreads) {
    const std::string input = RandomRows(3000);
    const Outcome one = Batch("--threads 1", input);
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(Lines(one.out).size(), 3001u);
    for (const char* threads : {"2", "7", "16"}) {
        const Outcome many = Batch(std::string("- -o - --threads ") + threads, input);
        ASSERT_EQ(many.status, 0) << many.err;
        EXPECT_TRUE(many.out == one.out) << threads << " threads";
    }
    // A file given as IN and OUT: the same bytes, and no temporary file left beside it.
    WriteFile(Scratch() / "births.csv", input);
    const fs::path out = Scratch() / "charts.csv";
    // Appended piece by piece: GCC 12 warns falsely on chained operator+ of strings.
    std::string args = "'";
    args += (Scratch() / "births.csv").string();
    args += "' -o '";
    args += out.string();
    args += "'";
    const Outcome file = Batch(args, "");
    ASSERT_EQ(file.status, 0) << file.err;
    EXPECT_TRUE(Slurp(out) == one.out);
    for (const auto& e : fs::directory_iterator(Scratch()))
        EXPECT_EQ(e.path().filename().string().find(".part-"), std::string::npos) << e.path();
}

TEST(Batch, SwitchesColumnsAndTheirErrors) {
    // Switch cells: 1, true, yes (any case) set a switch; 0, false, no or empty leave it off.
    const std::string rows =
        "date,time,dst,lmt\n"
        "2000-06-01,12:00,1,\n2000-06-01,12:00,TRUE,0\n2000-06-01,12:00,Yes,false\n2000-06-01,12:00,,no\n"
        "2000-06-01,12:00,0,No\n";
    const Outcome o = Batch("--columns m_natal.nDst,m_natal.nLmt,m_natal.nYear,ayanamsa", rows);
    ASSERT_EQ(o.status, 0) << o.err;
    const std::vector<std::string> lines = Lines(o.out);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "row,status,m_natal.nDst,m_natal.nLmt,m_natal.nYear,ayanamsa");
    const char* expected[] = {"1,ok,1,0,2000,", "2,ok,1,0,2000,", "3,ok,1,0,2000,", "4,ok,0,0,2000,",
                              "5,ok,0,0,2000,"};
    for (int r = 0; r < 5; ++r) EXPECT_EQ(lines[r + 1].rfind(expected[r], 0), 0u) << lines[r + 1];

    // A record path reaches any member; an unknown column stops the batch before any row (status 2).
    const Outcome path =
        Batch("--columns m_bodies.2.aCharts.9.nSign,m_houses.0.aTally.1.0,m_strPlace", "date\n2000-01-01\n");
    ASSERT_EQ(path.status, 0) << path.err;
    EXPECT_EQ(Lines(path.out).size(), 2u);
    EXPECT_EQ(Cells(Lines(path.out)[1]).back(), "Vladivostok");
    for (const char* bad :
         {"m_bodies.20.dLon", "m_bodies.2.nothing", "sun_lon,m_dAyanamsa.0", "m_bodies.x.dLon"}) {
        const Outcome b = Batch(std::string("--columns ") + bad, "date\n2000-01-01\n");
        EXPECT_EQ(b.status, 2) << bad;
        EXPECT_TRUE(b.out.empty()) << bad;
        EXPECT_NE(b.err.find("--columns: unknown column"), std::string::npos) << b.err;
    }
    const Outcome header = Batch("", "date,colour\n2000-01-01,red\n");
    EXPECT_EQ(header.status, 2);
    EXPECT_EQ(header.err.rfind("qzchart: batch: unknown column 'colour'", 0), 0u) << header.err;
    EXPECT_EQ(Batch("--threads 0", "").status, 2);
    EXPECT_EQ(Batch("--format xml", "").status, 2);
}

// The record without its creation stamp (the present moment), and without layout.
std::string Normalized(const std::string& json) {
    std::string s;
    for (const char c : json)
        if (c != ' ' && c != '\n') s += c;
    const std::size_t stamp = s.find("\"m_tCreated\":");
    if (stamp != std::string::npos) s.erase(stamp, s.find(',', stamp) + 1 - stamp);
    return s;
}

TEST(Batch, JsonLinesInAndOut) {
    const std::string line = R"({"name": "Ann", "date": "1990-07-15", "time": "13:45", "lat": "55n45", )"
                             R"("lon": "37e37", "zone": 3, "dst": true, "notes": null})";
    const Outcome o = Batch("--format jsonl", line + "\n\n{\"date\": \"1990-07-15\", \"colour\": 1}\n");
    EXPECT_EQ(o.status, 1);
    const std::vector<std::string> lines = Lines(o.out);
    ASSERT_EQ(lines.size(), 2u) << o.out;
    EXPECT_EQ(lines[1], R"({"row": 2, "failed": "unknown key 'colour'"})");
    EXPECT_EQ(o.err, "qzchart: batch: row 2: unknown key 'colour'\nqzchart: batch: 1 of 2 rows failed\n");
    // The line is qzchart json's record of the same chart.
    const Outcome json = RunShell(std::string("'") + QZCHART_PATH +
                                      "' json --new --name Ann --date 1990-07-15 --time 13:45 --lat 55n45 "
                                      "--lon 37e37 --zone 3 --dst",
                                  "");
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(Normalized(lines[0]), Normalized(json.out));
    // JSON lines in, CSV out.
    const Outcome csv = Batch("--columns name,m_natal.nDst", line + "\n");
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(Lines(csv.out).back(), "1,ok,Ann,1");
}

// The atlas's city and the solar return as columns: the record qzchart json makes of the same options,
// and their messages for a row they refuse.
TEST(Batch, CityAndSolarReturnColumnsAreTheOptions) {
    const Outcome o = Batch("--format jsonl",
                            "name,date,time,city,solar-return\nAnn,1990-07-15,13:45,London,2020\n"
                            "Bob,1990-07-15,13:45,Nowhereville,\n");
    EXPECT_EQ(o.status, 1);
    const std::vector<std::string> lines = Lines(o.out);
    ASSERT_EQ(lines.size(), 2u) << o.out;
    const Outcome json = RunShell(std::string("'") + QZCHART_PATH +
                                      "' json --new --name Ann --date 1990-07-15 --time 13:45 --city London "
                                      "--solar-return 2020 2>/dev/null",
                                  "");
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(Normalized(lines[0]), Normalized(json.out));
    EXPECT_NE(o.err.find("row 2: --city: no place of the atlas matches 'Nowhereville'"), std::string::npos)
        << o.err;
}

TEST(Batch, AnOverlongRowFailsAndTheOthersGoOn) {
    const std::string input =
        "name,date\nA,2000-01-01\n" + std::string(1 << 21, 'x') + ",2000-01-01\nC,2000-01-01\n";
    const Outcome o = Batch("--columns name", input);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "row,status,name\n1,ok,A\n2,failed,\n3,ok,C\n");
}

// The README's form: GNU parallel cuts the input into blocks of rows, each with the header, and runs
// one qzchart batch a block; --chunk numbers the rows and keeps one header, so the joined output is one
// run's.
// Output to a FIFO (as to /dev/null or a terminal) goes through it: the FIFO stays, its reader gets the
// rows, and no file takes its place. (A reader left waiting on a FIFO that was renamed over gives up.)
TEST(Batch, AnOutputThatIsNoRegularFileIsWrittenThrough) {
    const fs::path fifo = Scratch() / "rows.fifo", got = Scratch() / "from-fifo.csv";
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string input = RandomRows(20);
    const Outcome direct = Batch("", input);
    ASSERT_EQ(direct.status, 0) << direct.err;
    const Outcome o =
        RunShell("timeout 20 cat " + ShellQuote(fifo.string()) + " >" + ShellQuote(got.string()) + " & '" +
                     QZCHART_PATH + "' batch -o " + ShellQuote(fifo.string()) + "; s=$?; wait; exit $s",
                 input);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(Slurp(got), direct.out);
    for (const auto& entry : fs::directory_iterator(Scratch()))
        EXPECT_EQ(entry.path().string().find(".part-"), std::string::npos) << entry.path();
}

TEST(Batch, SplitUnderGnuParallelEqualsOneRun) {
    if (std::system("command -v parallel >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "GNU parallel is not installed";
    const std::string input = RandomRows(2500);
    const Outcome one = Batch("", input);
    ASSERT_EQ(one.status, 0) << one.err;
    const Outcome split =
        RunShell(std::string("parallel --will-cite --pipe --header : -N 600 --keep-order -j 4 '") +
                     QZCHART_PATH + "' batch --threads 2 --chunk '{#},600'",
                 input);
    ASSERT_EQ(split.status, 0) << split.err;
    EXPECT_EQ(Lines(split.out).size(), 2501u);
    EXPECT_TRUE(split.out == one.out);
}

}  // namespace
