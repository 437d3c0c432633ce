// qzchart render FILE.ast|--new [FIELDS] --page N|all -o OUT.png|.pdf|.svg
// [--dpi D]
#include "cli/render_command.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

#include "chart/chartfile.h"
#include "chart/compute.h"
#include "chart/qzdoc.h"
#include "cli/options.h"
#include "drawing/pages.h"
#include "render/page_output.h"

namespace qz::cli {

namespace {

constexpr int kExitFile = 1;
constexpr int kExitUsage = 2;
constexpr double kDefaultDpi = 150.0;

enum class Format { Png, Pdf, Svg };

struct RenderRequest {
    std::string file;  // FILE.ast, or empty with --new
    bool fromFields = false;
    ChartOptions fields;
    std::optional<int> page;  // empty: all pages
    std::string out;
    Format format = Format::Png;
    double dpi = kDefaultDpi;
};

[[noreturn]] void Bad(const std::string& what) {
    throw UsageError("render: " + what);
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

const std::string& ValueOf(std::span<const std::string> args, std::size_t& i) {
    if (i + 1 >= args.size()) Bad(args[i] + ": missing value");
    return args[++i];
}

RenderRequest Parse(std::span<const std::string> args) {
    RenderRequest r;
    bool pageGiven = false;
    std::vector<std::string> fieldArgs = {"json", "--new"};
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--new") {
            r.fromFields = true;
        } else if (a == "--page") {
            const std::string& v = ValueOf(args, i);
            pageGiven = true;
            if (v == "all") {
                r.page.reset();
            } else {
                int n = -1;
                const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
                if (v.empty() || ec != std::errc() || p != v.data() + v.size() || n < 0 ||
                    n >= drawing::kDisplayModeCount) {
                    Bad("--page: expected 0..9 or all (got '" + v + "')");
                }
                r.page = n;
            }
        } else if (a == "-o" || a == "--output") {
            r.out = ValueOf(args, i);
        } else if (a == "--dpi") {
            const std::string& v = ValueOf(args, i);
            double d = 0;
            const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), d, std::chars_format::fixed);
            if (v.empty() || ec != std::errc() || p != v.data() + v.size() || !(d >= 10 && d <= 2400)) {
                Bad("--dpi: expected a number 10..2400 (got '" + v + "')");
            }
            r.dpi = d;
        } else {
            positional.push_back(a);
        }
    }
    if (r.fromFields) {
        // Everything else is a chart field, parsed exactly as json --new parses it.
        fieldArgs.insert(fieldArgs.end(), positional.begin(), positional.end());
        r.fields = ParseCommandLine(fieldArgs).fields;
    } else {
        if (positional.empty()) Bad("missing FILE.ast or --new");
        for (const std::string& p : positional) {
            if (p.rfind("-", 0) == 0) throw UsageError("unknown option '" + p + "'");
        }
        if (positional.size() > 1) throw UsageError("unexpected argument '" + positional[1] + "'");
        r.file = positional[0];
    }
    if (!pageGiven) Bad("missing --page N (0..9 or all)");
    if (r.out.empty()) Bad("missing -o OUT (.png, .pdf or .svg)");
    const std::string ext = Lower(std::filesystem::path(r.out).extension().string());
    if (ext == ".png") {
        r.format = Format::Png;
    } else if (ext == ".pdf") {
        r.format = Format::Pdf;
    } else if (ext == ".svg") {
        r.format = Format::Svg;
    } else {
        Bad("-o: OUT must end in .png, .pdf or .svg (got '" + r.out + "')");
    }
    return r;
}

// OUT-N.ext beside OUT, for one file per page.
std::string PageFileName(const std::string& out, int page) {
    const std::filesystem::path p(out);
    std::string name = p.stem().string();
    name.push_back('-');
    name.append(std::to_string(page));
    name.append(p.extension().string());
    return (p.parent_path() / name).string();
}

chart::FileResult SaveOne(const chart::CQZDoc& doc, const RenderRequest& r, int page,
                          const std::string& out) {
    switch (r.format) {
        case Format::Png:
            return render::SavePagePng(doc, page, out, r.dpi);
        case Format::Svg:
            return render::SavePageSvg(doc, page, out);
        case Format::Pdf: {
            const int pages[] = {page};
            return render::SavePagesPdf(doc, pages, out);
        }
    }
    return {};
}

int Fail(int status, const std::string& message) {
    std::fprintf(stderr, "qzchart: %s\n", message.c_str());
    return status;
}

}  // namespace

int RunRender(std::span<const std::string> args) {
    RenderRequest r;
    try {
        r = Parse(args);
    } catch (const UsageError& e) {
        return Fail(kExitUsage, std::string(e.what()) + " (see qzchart --help)");
    }

    chart::CQZDoc doc;
    if (const chart::FileResult loaded = ChartForCommand(r.fromFields, r.fields, r.file, doc); !loaded) {
        return Fail(kExitFile, loaded.message);
    }

    render::EnsureGuiApplication();
    if (r.page) {
        const chart::FileResult saved = SaveOne(doc, r, *r.page, r.out);
        return saved ? 0 : Fail(kExitFile, saved.message);
    }
    if (r.format == Format::Pdf) {
        std::vector<int> pages(drawing::kDisplayModeCount);
        for (int i = 0; i < drawing::kDisplayModeCount; ++i) pages[i] = i;
        const chart::FileResult saved = render::SavePagesPdf(doc, pages, r.out);
        return saved ? 0 : Fail(kExitFile, saved.message);
    }
    for (int page = 0; page < drawing::kDisplayModeCount; ++page) {
        const chart::FileResult saved = SaveOne(doc, r, page, PageFileName(r.out, page));
        if (!saved) return Fail(kExitFile, saved.message);
    }
    return 0;
}

}  // namespace qz::cli
