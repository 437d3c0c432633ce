// qzchart render: every page of a chart file to PNG, PDF and SVG without a display, and the exit
// status of bad command lines.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../common/small_fs.h"
#include "drawing/pages.h"
#include "render/page_output.h"

namespace {

namespace fs = std::filesystem;

// Runs qzchart with the arguments, without a display; returns its exit status.
int Qzchart(const std::string& args) {
    // The env -u options remove any display or Qt platform setting inherited from the caller, so
    // the program has to manage by itself on a desktop and on a build machine alike. The arguments
    // reach the shell unquoted and are split at spaces.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                                std::string(QZCHART_PATH) + " " + args + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // std::system gives a wait status, not an exit code, so it has to be decoded. The -1 for a run
    // that did not exit normally matches none of the codes 0, 1 and 2 the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A run's decoded exit status, -1 as in Qzchart, and the full text of its standard error.
struct Outcome {
    int status;
    std::string err;
};

// The same, keeping what it printed on standard error.
Outcome QzchartErr(const std::string& args, const fs::path& errFile, const fs::path& outFile = "/dev/null") {
    // The shell empties errFile before the program starts, so calls in one test can share the same
    // file without seeing earlier messages.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                                std::string(QZCHART_PATH) + " " + args + " >" + outFile.string() + " 2>" +
                                errFile.string();
    const int status = std::system(command.c_str());
    std::ifstream in(errFile, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, s.str()};
}

class RenderCommand : public ::testing::Test {
  protected:
    // The tests also use Qt images and qz::render functions in their own process, so the Qt
    // application is set up here once, before the first test.
    static void SetUpTestSuite() { qz::render::EnsureGuiApplication(); }
    void SetUp() override {
        // A folder of this process's own: ctest runs the tests of this suite side by side.
        dir_ = fs::temp_directory_path() / ("qz_test_render_command_" + std::to_string(::getpid()));
        // Process ids come round again, and files left by an earlier run would upset the checks
        // that a failed render leaves no output.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        chart_ = (dir_ / "chart.ast").string();
        // The chart comes from the program's own "new" command. A failure here is fatal, so the
        // test body does not run against a missing chart.
        ASSERT_EQ(Qzchart("new --name Ann --date 1990-05-17 --time 08:30 -o " + chart_), 0);
    }
    // remove_all deletes symbolic links themselves and not what they point to, so the links to
    // devices made below are harmless here.
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
    std::string chart_;
};

// A file that cannot be opened gives an empty string, so a missing output shows up as a failed
// search or comparison in the caller.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(RenderCommand, AllPagesGiveOnePngPerPageAtTheGivenDpi) {
    ASSERT_EQ(Qzchart("render " + chart_ + " --page all --dpi 30 -o " + (dir_ / "p.png").string()), 0);
    for (int page = 0; page < qz::drawing::kDisplayModeCount; ++page) {
        // With --page all the page number goes before the ending: p.png becomes p-0.png, p-1.png
        // and so on.
        const QImage image(QString::fromStdString((dir_ / ("p-" + std::to_string(page) + ".png")).string()));
        ASSERT_FALSE(image.isNull()) << "page " << page;
        EXPECT_EQ(image.size(), qz::render::PageSizeAt(30)) << "page " << page;
    }
    // 150 dpi without --dpi.
    ASSERT_EQ(Qzchart("render " + chart_ + " --page 1 -o " + (dir_ / "square.png").string()), 0);
    // A page is 198 by 297 mm: 198 / 25.4 * 150 = 1169.3 and 297 / 25.4 * 150 = 1753.9, rounded to
    // whole pixels.
    EXPECT_EQ(QImage(QString::fromStdString((dir_ / "square.png").string())).size(), QSize(1169, 1754));
}

TEST_F(RenderCommand, AllPagesGiveOneTenPagePdfAndSvgFilesPerPage) {
    ASSERT_EQ(Qzchart("render " + chart_ + " --page all -o " + (dir_ / "all.pdf").string()), 0);
    const std::string pdf = ReadAll(dir_ / "all.pdf");
    int pages = 0;
    // The search text also matches "/Type /Pages", the page tree's own node, so a match counts
    // only when the twelve characters there differ from that.
    for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos;
         at = pdf.find("/Type /Page", at + 1))
        pages += pdf.compare(at, 12, "/Type /Pages") != 0;
    EXPECT_EQ(pages, qz::drawing::kDisplayModeCount);

    ASSERT_EQ(Qzchart("render --new --name Bob --page all -o " + (dir_ / "s.svg").string()), 0);
    for (int page = 0; page < qz::drawing::kDisplayModeCount; ++page) {
        const std::string svg = ReadAll(dir_ / ("s-" + std::to_string(page) + ".svg"));
        EXPECT_NE(svg.find("width=\"198mm\""), std::string::npos) << "page " << page;
    }
    // --new takes the chart fields as json --new does: the name appears on the circle page.
    EXPECT_NE(ReadAll(dir_ / "s-0.svg").find(">Bob<"), std::string::npos);
}

TEST_F(RenderCommand, BadCommandLinesAndFilesFail) {
    const std::string out = " -o " + (dir_ / "x.png").string();
    // Status 2 stands for a command line that is refused, 1 for a well-formed one whose chart
    // cannot be read or whose page cannot be written. Pages count from 0, and 10 is already out of
    // range.
    const std::pair<std::string, int> cases[] = {
        {"render " + chart_ + " --page 10" + out, 2},
        {"render " + chart_ + " --page one" + out, 2},
        {"render " + chart_ + out, 2},  // no --page
        {"render " + chart_ + " --page 0 -o " + (dir_ / "x.jpg").string(), 2},
        {"render " + chart_ + " --page 0 --dpi 0" + out, 2},
        {"render --page 0" + out, 2},  // no chart
        {"render --new --bogus --page 0" + out, 2},
        {"render " + (dir_ / "missing.ast").string() + " --page 0" + out, 1},
        {"render " + chart_ + " --page 0 -o " + (dir_ / "no" / "x.png").string(), 1},
    };
    for (const auto& [args, status] : cases) EXPECT_EQ(Qzchart(args), status) << args;
    EXPECT_FALSE(fs::exists(dir_ / "x.png"));
}

TEST_F(RenderCommand, AWriteThatFailsIsAnErrorAndTheOldFileStays) {
    qz::testing::SmallFs small(1024);
    // Where the small file system cannot be mounted the whole test is skipped, the device checks
    // at its end included.
    if (!small.Mounted()) GTEST_SKIP() << small.Why();
    for (const char* ext : {"png", "pdf", "svg"}) {
        std::ofstream(small.Dir() / (std::string("page.") + ext)) << "the old page";
        std::ofstream(small.Dir() / (std::string("all-3.") + ext)) << "the old page";
    }
    // The old pages must be written before this, while there is still room for them.
    small.Fill();
    for (const std::string ext : {"png", "pdf", "svg"}) {
        for (const std::string page : {"0", "all"}) {
            const fs::path out = small.Dir() / ((page == "0" ? "page." : "all.") + ext);
            // The file a failure names: the page file itself, or the first of a set.
            const fs::path named = page == "0" || ext == "pdf" ? out : small.Dir() / ("all-0." + ext);
            // Standard error goes to dir_, outside the full file system, or the message under test
            // could not be stored.
            const Outcome r = QzchartErr(
                "render " + chart_ + " --page " + page + " --dpi 30 -o " + out.string(), dir_ / "err");
            EXPECT_EQ(r.status, 1) << ext << " " << page;
            EXPECT_EQ(r.err, "qzchart: cannot save \"" + named.string() + "\": No space left on device\n")
                << ext << " " << page;
        }
        EXPECT_EQ(ReadAll(small.Dir() / ("page." + ext)), "the old page") << ext;
        EXPECT_EQ(ReadAll(small.Dir() / ("all-3." + ext)), "the old page") << ext;
    }
    // Directory order is not fixed, hence the sort. Finding just the six files made above shows
    // that no partial page or temporary file stayed behind.
    std::vector<std::string> names = small.Entries();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"all-3.pdf", "all-3.png", "all-3.svg", "page.pdf", "page.png",
                                               "page.svg"}));
    // A device is written through: /dev/full says it is full, /dev/null takes everything (named by a
    // link, since the page's kind comes from the name's ending).
    fs::create_symlink("/dev/full", dir_ / "full.png");
    fs::create_symlink("/dev/null", dir_ / "null.pdf");
    const Outcome full =
        QzchartErr("render " + chart_ + " --page 1 -o " + (dir_ / "full.png").string(), dir_ / "err");
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err,
              "qzchart: cannot save \"" + (dir_ / "full.png").string() + "\": No space left on device\n");
    EXPECT_EQ(Qzchart("render " + chart_ + " --page all -o " + (dir_ / "null.pdf").string()), 0);
    // Saving by renaming a new file into place would have replaced the link or the device with a
    // regular file.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "null.pdf"));
}

TEST_F(RenderCommand, APngOfTooManyPixelsIsABadCommandLine) {
    const fs::path out = dir_ / "huge.png";
    // At 2400 dpi the page would be about 18709 by 28063 pixels, some 525 million. The command has
    // to refuse it with status 2 before creating the file.
    const Outcome r =
        QzchartErr("render " + chart_ + " --page 0 --dpi 2400 -o " + out.string(), dir_ / "err");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "qzchart: render: --dpi: " + qz::render::PngSizeProblem(2400) + "\n");
    EXPECT_FALSE(fs::exists(out));
    // PDF and SVG pages do not depend on it.
    EXPECT_EQ(Qzchart("render " + chart_ + " --page 0 --dpi 2400 -o " + (dir_ / "page.svg").string()), 0);
    // The help says how far PNG goes.
    const Outcome help = QzchartErr("--help", dir_ / "err", dir_ / "help");
    EXPECT_EQ(help.status, 0);
    const std::string text = ReadAll(dir_ / "help");
    // The limit is taken from MaxPngDpi(), so the help text has to follow when that limit changes.
    EXPECT_NE(text.find("a PNG page at most " + std::to_string(qz::render::MaxPngDpi()) + " dpi"),
              std::string::npos)
        << text;
}

}  // namespace
