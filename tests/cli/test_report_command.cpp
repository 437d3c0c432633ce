// qzchart report: every kind prints on the terminal as UTF-8 and is written byte for byte with -o.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    // The shell's exit status, as `std::system` reports it, or -1 if the shell did not end by
    // exiting; 127 means it could not find the program.
    int status;
    std::string out, err;
};

std::string Slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Runs the program through the shell with both output streams sent to files, then reads them back.
// `args` goes into the command line as it is, so a caller must quote a word that holds spaces. The
// folder is named by process id alone, so calls within one process must follow one another.
Outcome Qzchart(const std::string& args) {
    const fs::path dir = fs::temp_directory_path() / ("qz_report_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string cmd = std::string("QZ_INT_DIR='") + QZ_SOURCE_DIR + "/INT' '" + QZCHART_PATH + "' " + args;
    // With /dev/null as input, a program that reads it gets end of file at once instead of waiting
    // on the terminal.
    cmd += " >'" + (dir / "out").string() + "' 2>'" + (dir / "err").string() + "' </dev/null";
    const int raw = std::system(cmd.c_str());
    // Both files are read here because the next line deletes their folder.
    Outcome r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(dir / "out"), Slurp(dir / "err")};
    fs::remove_all(dir);
    return r;
}

const std::string kChart = "--new --date 1985-07-04 --time 06:30 --gender 2 --type 5";

TEST(CliReport, EveryKindOnAFixedChart) {
    // clang-format off
    const struct { const char* kind; const char* firstLine; } cases[] = {
        {"basic", "BASIC CHART INFO"},
        {"dasa", "VIMSOTTARI DASA"},
        {"astakavarga", "ASTAKAVARGA OF THE CHART"},
        {"transit", "CURRENT TRANSITS"},
        {"compatibility", "COMPATIBILITY ANALYSIS"},
        {"lagna-moon-sun", "LAGNA IN GEMINI"},
        {"planets", "MARS IN GEMINI"},
        {"houses", "THE 1ST HOUSE"},
        {"socionics", "EFNJ Actor"},
        {"astro-socionic", "ASTRO SOCIONIC"},
        {"account-html", "<!-- QZ account frame"},
        {"chart-html", ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        const Outcome r = Qzchart(std::string("report ") + c.kind + " " + kChart);
        EXPECT_EQ(r.status, 0) << c.kind << ": " << r.err;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(r.out.rfind(c.firstLine, 0), 0u) << c.kind << ": " << r.out.substr(0, 80);
        // These texts are looked for in the report itself, so one that carries them fails even
        // with status 0.
        EXPECT_EQ(r.out.find("Can't open file"), std::string::npos) << c.kind;
        EXPECT_EQ(r.out.find("Can't find section"), std::string::npos) << c.kind;
    }
}

TEST(CliReport, OutputFileHoldsTheReportBytes) {
    // Kept outside the folder that `Qzchart` deletes, so the file outlives the call.
    const fs::path file =
        fs::temp_directory_path() / ("qz_report_bytes_" + std::to_string(::getpid()) + ".txt");
    const Outcome r = Qzchart("report basic " + kChart + " -o '" + file.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.empty());
    const std::string bytes = Slurp(file);
    fs::remove(file);
    EXPECT_EQ(bytes.rfind("BASIC CHART INFO\r\n\r\nName: Current Event\r\n", 0), 0u);
    EXPECT_NE(bytes.find('\xB0'), std::string::npos);      // the degree sign of code page 1251
    // The UTF-8 form also contains the byte B0, so the check above would pass for either encoding;
    // this one tells them apart.
    EXPECT_EQ(bytes.find("\xC2\xB0"), std::string::npos);  // not its UTF-8 form
    // On the terminal the same text comes as UTF-8.
    EXPECT_NE(Qzchart("report basic " + kChart).out.find("\xC2\xB0"), std::string::npos);
}

// In these cases status 2 goes with a faulty command line and 1 with a path that cannot be read or
// written.
TEST(CliReport, Errors) {
    // clang-format off
    const struct { const char* args; int status; const char* message; } cases[] = {
        {"report", 2, "report: missing KIND"},
        {"report nonsense --new", 2, "unknown KIND 'nonsense'"},
        {"report basic", 2, "missing FILE.ast or --new"},
        {"report basic /no/such/file.ast", 1, "/no/such/file.ast"},
        {"report basic --new --date 1985-13-01", 2, "--date"},
        {"report basic --new -o /no/such/folder/out.txt", 1, "/no/such/folder/out.txt"},
    };
    // clang-format on
    for (const auto& c : cases) {
        const Outcome r = Qzchart(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
        // One newline means the error is a single line, with no usage text after it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args;
    }
}

}  // namespace
