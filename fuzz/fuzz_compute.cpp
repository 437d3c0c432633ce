// libFuzzer target of load, compute, report and draw: any bytes either fail to load or give a chart
// whose every value lies within what a chart can hold, and that chart computes, reports and draws. The
// same bytes are also read without the checks, so that the computation, the reports and the pages stay
// defined for a record holding anything at all (a zone of 1e30, a year of -2147483648): built with
// -fsanitize=float-cast-overflow among the others, every conversion of a number is checked.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

#include "chart/archive.h"
#include "chart/chartfile.h"
#include "chart/compute.h"
#include "chart/format.h"
#include "chart/qzdoc.h"
#include "drawing/canvas.h"
#include "drawing/pages.h"
#include "reports/astakavarga_report.h"
#include "reports/basic.h"
#include "reports/compatibility.h"
#include "reports/dasa.h"
#include "reports/html.h"
#include "reports/interpretation.h"
#include "reports/readings.h"
#include "reports/socionics.h"
#include "reports/transit.h"

namespace {

using namespace qz;
using namespace qz::chart;

void Check(bool ok) {
    if (!ok) std::abort();
}

// Draws nothing; adds up what it is given so that no call is optimised away.
class NullCanvas : public drawing::Canvas {
  public:
    drawing::Pen SetPen(const drawing::Pen& pen) override { return Swap(pen_, pen); }
    drawing::Brush SetBrush(const drawing::Brush& brush) override { return Swap(brush_, brush); }
    drawing::Font SetFont(const drawing::Font& font) override { return Swap(font_, font); }
    drawing::Color SetTextColor(drawing::Color color) override { return Swap(text_, color); }
    drawing::Color SetBkColor(drawing::Color color) override { return Swap(bk_, color); }
    void Rectangle(int left, int top, int right, int bottom) override { sum_ += left + top + right + bottom; }
    void Ellipse(int left, int top, int right, int bottom) override { sum_ += left + top + right + bottom; }
    void Polygon(const std::vector<drawing::Point>& points) override { sum_ += points.size(); }
    void MoveTo(int x, int y) override { sum_ += x + y; }
    void LineTo(int x, int y) override { sum_ += x + y; }
    void AngleArc(int cx, int cy, int r, double startDeg, double sweepDeg) override {
        sum_ += cx + cy + r + (std::isfinite(startDeg + sweepDeg) ? 1 : 0);
    }
    void Arc(int cx, int cy, int r, drawing::Point from, drawing::Point to) override {
        sum_ += cx + cy + r + from.x + to.y;
    }
    void TextOut(int x, int y, const std::string& text) override { sum_ += x + y + text.size(); }
    void DrawText(const std::string& text, const drawing::Rect& rect, unsigned format) override {
        sum_ += text.size() + rect.left + format;
    }
    unsigned long long Sum() const { return sum_; }

  private:
    template <class T>
    static T Swap(T& slot, const T& value) {
        T old = slot;
        slot = value;
        return old;
    }
    drawing::Pen pen_;
    drawing::Brush brush_;
    drawing::Font font_;
    drawing::Color text_, bk_;
    unsigned long long sum_ = 0;
};

// Everything the program makes of a chart: the computation, every report and every page.
std::size_t ComputeReportDraw(CQZDoc& doc) {
    ComputeChart(doc);
    std::size_t n = 0;
    n += reports::BasicInfoReport(doc).size();
    n += reports::DasaReport(doc).size();
    n += reports::AstakavargaReport(doc).size();
    n += reports::TransitReport(doc).size();
    n += reports::CompatibilityReport(doc).size();
    n += reports::LagnaMoonSunReading(doc, reports::PlainUpper).size();
    n += reports::PlanetsReading(doc, reports::Plain).size();
    n += reports::HousesReading(doc, reports::HtmlH3).size();
    n += reports::SocionicsReport(doc).size();
    n += reports::AstroSocionicReport(doc).size();
    n += reports::ChartHtmlPage(doc).size();
    n += reports::HtmlAccount(doc).size();
    n += ChartStatusLine(doc).size() + doc.FormatCreated().size() + doc.FormatPeriod().size();
    NullCanvas canvas;
    for (int mode = 0; mode < drawing::kDisplayModeCount; ++mode) drawing::DrawView(canvas, doc, mode);
    ComputeTransit(doc);
    return n + static_cast<std::size_t>(canvas.Sum() & 1);
}

// Whatever loads holds only values a chart can hold: saved and read again it loads the same.
void Checked(const std::uint8_t* data, std::size_t size) {
    CQZDoc doc;
    try {
        LoadChartInput(std::span(data, size), doc);
    } catch (const ArchiveError&) {
        return;
    }
    Check(doc.m_natal.nMonth >= 1 && doc.m_natal.nMonth <= 12 && std::isfinite(doc.m_natalPlace.fZone) &&
          doc.m_nAyanamsaType >= 0 && doc.m_nAyanamsaType <= 10 &&
          doc.m_strName.find('\0') == std::string::npos);
    CQZDoc again;
    LoadChartInput(StoreChart(doc), again);
    Check(StoreChart(again) == StoreChart(doc));
    Check(ComputeReportDraw(doc) > 0);
}

void Unchecked(const std::uint8_t* data, std::size_t size) {
    CQZDoc doc;
    try {
        LoadChartInputUnchecked(std::span(data, size), doc);
    } catch (const ArchiveError&) {
        return;
    }
    ComputeReportDraw(doc);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // An empty library: each reading gives its one error line, so that the time goes to what the chart
    // decides (which sections, in which order) rather than to copying texts (fuzz_library reads those).
    const std::filesystem::path none =
        std::filesystem::temp_directory_path() / ("qz_fuzz_no_library_" + std::to_string(::getpid()));
    ::setenv("QZ_INT_DIR", none.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Checked(data, size);
    Unchecked(data, size);
    return 0;
}
