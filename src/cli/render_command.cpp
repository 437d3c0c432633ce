// qzchart render FILE.ast|--new [FIELDS] --page N|all -o OUT.png|.pdf|.svg [--dpi D]
#include "cli/render_command.h"

#include <QtGlobal>
#include <filesystem>
#include <vector>

#include "chart/chartfile.h"
#include "chart/qzdoc.h"
#include "cli/exit_status.h"
#include "drawing/pages.h"
#include "render/page_output.h"

namespace qz::cli {

static_assert(kPageCount == drawing::kDisplayModeCount, "render --page takes every display mode");

namespace {

// OUT-N.ext beside OUT, for one file per page.
std::string PageFileName(const std::string& out, int page) {
    const std::filesystem::path p(out);
    std::string name = p.stem().string();
    name.push_back('-');
    name.append(std::to_string(page));
    name.append(p.extension().string());
    return (p.parent_path() / name).string();
}

chart::FileResult SaveOne(const chart::CQZDoc& doc, const CommandLine& cl, int page, const std::string& out) {
    switch (cl.format) {
        case PageFormat::Png:
            return render::SavePagePng(doc, page, out, cl.dpi);
        case PageFormat::Svg:
            return render::SavePageSvg(doc, page, out);
        case PageFormat::Pdf: {
            const int pages[] = {page};
            return render::SavePagesPdf(doc, pages, out);
        }
    }
    return {};
}

// Qt's own messages (font and platform notes, painter warnings) are not the command's: its errors are
// the one line it prints itself. A fatal one still ends the program, in one line.
void QtMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) Fail(kExitFile, "Qt: " + message.toStdString());
}

}  // namespace

int RunRender(const CommandLine& cl) {
    // A bad command line is reported before any file is read.
    if (cl.format == PageFormat::Png) {
        if (const std::string problem = render::PngSizeProblem(cl.dpi); !problem.empty()) {
            return Fail(kExitUsage, "render: --dpi: " + problem);
        }
    }
    qInstallMessageHandler(QtMessage);
    chart::CQZDoc doc;
    const chart::FileResult loaded = ChartForCommand(cl, doc);
    if (!loaded) return Fail(kExitFile, loaded.message);
    Warn(loaded.warning);

    render::EnsureGuiApplication();
    if (*cl.page != kAllPages) {
        const chart::FileResult saved = SaveOne(doc, cl, *cl.page, cl.output);
        return saved ? 0 : Fail(kExitFile, saved.message);
    }
    if (cl.format == PageFormat::Pdf) {
        std::vector<int> pages(kPageCount);
        for (int i = 0; i < kPageCount; ++i) pages[i] = i;
        const chart::FileResult saved = render::SavePagesPdf(doc, pages, cl.output);
        return saved ? 0 : Fail(kExitFile, saved.message);
    }
    for (int page = 0; page < kPageCount; ++page) {
        const chart::FileResult saved = SaveOne(doc, cl, page, PageFileName(cl.output, page));
        if (!saved) return Fail(kExitFile, saved.message);
    }
    return 0;
}

}  // namespace qz::cli
