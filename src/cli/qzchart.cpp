// qzchart: the command-line face of the chart core. Makes chart files, prints a chart's whole record
// as JSON, its reports and a short summary of a new chart, and draws its pages.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "chart/chartfile.h"
#include "chart/compute.h"
#include "chart/cp1251.h"
#include "chart/names.h"
#include "chart/qzdoc.h"
#include "chart/translate.h"
#include "cli/batch.h"
#include "cli/events_command.h"
#include "cli/exit_status.h"
#include "cli/options.h"
#include "cli/places_command.h"
#include "cli/record_json.h"
#include "cli/renderer.h"
#include "cli/report_command.h"
#include "cli/translations.h"
#include "reports/html.h"

namespace {

using namespace qz::chart;
using namespace qz::cli;

// The whole text, whatever it holds: fputs would stop at a NUL.
void PrintUtf8(const std::string& cp1251) {
    const std::string utf8 = Cp1251ToUtf8(cp1251);
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
}

void PrintSummary(const CQZDoc& doc) {
    std::string s = doc.GetName() + " " + doc.GetSecondName() + "\n";
    s += ChartStatusLine(doc).substr(1) + "\n";  // the status line, without its leading space
    s += "Place: " + doc.GetPlace() + "\n";
    s += "Ayanamsa: " + doc.FormatAyanamsa() + "\n";
    for (int i = 0; i < kSpeedBodies; ++i) {
        const CBodyRecord& b = doc.m_bodies[i];
        char line[160];
        std::snprintf(line, sizeof line, "%-8s %-12s %2d\xB0%02d'%02d\"  %-18s %d%s\n", BodyName(i),
                      SignName(b.nSign), b.nDeg, b.nMin, static_cast<int>(b.dSec),
                      NakshatraName(b.nNakshatra), b.nPada + 1, b.bRetro ? "  R" : "");
        s += line;
    }
    PrintUtf8(s);
}

int Run(const CommandLine& cl, const std::vector<std::string>& args) {
    switch (cl.command) {
        case Command::Help:
            std::fputs(UsageText().c_str(), stdout);
            return 0;
        case Command::Summary: {
            CQZDoc doc;
            const FileResult r = ChartForCommand(cl, doc);
            if (!r) return Fail(kExitFile, r.message);
            PrintSummary(doc);
            return 0;
        }
        case Command::New: {
            CQZDoc doc;
            const FileResult r = ChartForCommand(cl, doc);
            if (!r) return Fail(kExitFile, r.message);
            const FileResult w = SaveChartFile(cl.file, doc);
            return w ? 0 : Fail(kExitFile, w.message);
        }
        case Command::Json: {
            CQZDoc doc;
            const FileResult r = ChartForCommand(cl, doc);
            if (!r) return Fail(kExitFile, r.message);
            Warn(r.warning);
            std::fputs(ChartJson(doc).c_str(), stdout);
            return 0;
        }
        case Command::Report: {
            // A bad command line is reported before any file is read.
            if (!IsReportKind(cl.kind)) {
                return Fail(kExitUsage, Args(QZ_TR("qzchart", "report: unknown KIND '%1' (one of %2)"),
                                             {cl.kind, ReportKinds()}));
            }
            CQZDoc doc;
            const FileResult r = ChartForCommand(cl, doc);
            if (!r) return Fail(kExitFile, r.message);
            Warn(r.warning);
            const std::optional<std::string> text = BuildReport(cl.kind, doc);
            if (cl.output.empty()) {
                // An HTML document says which code page it is written in: here UTF-8.
                PrintUtf8(qz::reports::DeclareCharset(*text, "utf-8"));
                return 0;
            }
            // The exact bytes the report window saves: code page 1251 with CR LF line ends.
            const FileResult w = WriteFileAtomically(cl.output, *text);
            return w ? 0 : Fail(kExitFile, w.message);
        }
        case Command::Batch:
            return RunBatch(cl);
        case Command::Render:
            // Drawing is the one command that needs Qt: a program of its own (qzchart-render).
            return RunRenderer(args);
        case Command::Events:
            return RunEvents(cl);
        case Command::Places:
            return RunPlaces(cl);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Messages and the help in the language of the locale variables; what qzchart writes for programs
    // (JSON, reports, chart files, pages) is the same in every language.
    UseEnvironmentLanguage();
    const std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine cl;
    try {
        cl = ParseCommandLine(args);
    } catch (const UsageError& e) {
        return Fail(kExitUsage, Args(QZ_TR("qzchart", "%1 (see qzchart --help)"), {e.what()}));
    }
    int status = 0;
    try {
        status = Run(cl, args);
    } catch (const UsageError& e) {
        // What the fields refuse only together with the atlas (a reading that did not exist), or what
        // only the chart shows (no solar return in the years a chart records).
        return Fail(kExitUsage, e.what());
    } catch (const std::bad_alloc&) {
        // Still one line, and no abort: nothing a chart needs comes near the memory there is.
        return Fail(kExitFile, QZ_TR("qzchart", "out of memory"));
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        return Fail(kExitFile,
                    Args(QZ_TR("qzchart", "cannot write the standard output: %1"), {std::strerror(errno)}));
    }
    return status;
}
