// qzchart render: every page of a chart file to PNG, PDF and SVG without a display, and the exit
// status of bad command lines.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "drawing/pages.h"
#include "render/page_output.h"

namespace {

namespace fs = std::filesystem;

// Runs qzchart with the arguments, without a display; returns its exit status.
int Qzchart(const std::string& args) {
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                                std::string(QZCHART_PATH) + " " + args + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class RenderCommand : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { qz::render::EnsureGuiApplication(); }
    void SetUp() override {
        // A folder of this process's own: ctest runs the tests of this suite side by side.
        dir_ = fs::temp_directory_path() / ("qz_test_render_command_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        chart_ = (dir_ / "chart.ast").string();
        ASSERT_EQ(Qzchart("new --name Ann --date 1990-05-17 --time 08:30 -o " + chart_), 0);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
    std::string chart_;
};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(RenderCommand, AllPagesGiveOnePngPerPageAtTheGivenDpi) {
    ASSERT_EQ(Qzchart("render " + chart_ + " --page all --dpi 30 -o " + (dir_ / "p.png").string()), 0);
    for (int page = 0; page < qz::drawing::kDisplayModeCount; ++page) {
        const QImage image(QString::fromStdString((dir_ / ("p-" + std::to_string(page) + ".png")).string()));
        ASSERT_FALSE(image.isNull()) << "page " << page;
        EXPECT_EQ(image.size(), qz::render::PageSizeAt(30)) << "page " << page;
    }
    // 150 dpi without --dpi.
    ASSERT_EQ(Qzchart("render " + chart_ + " --page 1 -o " + (dir_ / "square.png").string()), 0);
    EXPECT_EQ(QImage(QString::fromStdString((dir_ / "square.png").string())).size(), QSize(1169, 1754));
}

TEST_F(RenderCommand, AllPagesGiveOneTenPagePdfAndSvgFilesPerPage) {
    ASSERT_EQ(Qzchart("render " + chart_ + " --page all -o " + (dir_ / "all.pdf").string()), 0);
    const std::string pdf = ReadAll(dir_ / "all.pdf");
    int pages = 0;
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

}  // namespace
