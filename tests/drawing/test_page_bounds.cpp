// Every page keeps everything it draws inside the page: panels, lines, arcs, markers and every text
// (measured in the page font's widths), for ordinary charts, charts with many conjunct bodies, one
// with every body on one longitude and one with the longest texts its fields hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "chart/compute.h"
#include "chart/qzdoc.h"
#include "drawing/pages.h"
#include "drawing/text_metrics.h"
#include "recording_canvas.h"

namespace qz::drawing {
namespace {

using testing::Call;
using testing::Op;
using testing::RecordingCanvas;

// An extent in page units, y upwards: top >= bottom.
struct Extent {
    double left, top, right, bottom;
};

Extent Around(double x, double y, double pad) {
    return {x - pad, y + pad, x + pad, y - pad};
}

// Half the pen's width: a line's ink reaches that far beside it (the thinnest pen is one unit here).
double HalfPen(const Pen& pen) {
    return std::max(pen.width, 1) / 2.0;
}

// Points along an arc of the circle (cx, cy, r) from startDeg through sweepDeg, counter-clockwise for a
// positive sweep.
std::vector<Extent> ArcPoints(double cx, double cy, double r, double startDeg, double sweepDeg, double pad) {
    std::vector<Extent> points;
    constexpr int kSteps = 90;
    for (int i = 0; i <= kSteps; ++i) {
        const double a = (startDeg + sweepDeg * i / kSteps) * std::numbers::pi / 180.0;
        points.push_back(Around(cx + r * std::cos(a), cy + r * std::sin(a), pad));
    }
    return points;
}

// The lines a DrawText lays a text out in: one line as it stands, or broken at line feeds and, with
// word breaking, before the word that would cross the rectangle's right edge.
std::vector<std::string> Lines(const Call& c) {
    const int width = std::abs(c.rect.right - c.rect.left);
    std::string all;
    for (const char ch : c.text)
        if (ch != '\r') all += ch;
    if (c.format & kTextSingleLine) {
        std::replace(all.begin(), all.end(), '\n', ' ');
        return {all};
    }
    std::vector<std::string> lines;
    std::stringstream paragraphs(all);
    for (std::string paragraph; std::getline(paragraphs, paragraph);) {
        if (!(c.format & kTextWordBreak)) {
            lines.push_back(paragraph);
            continue;
        }
        std::stringstream words(paragraph);
        std::string current;
        for (std::string word; words >> word;) {
            const std::string candidate = current.empty() ? word : current + " " + word;
            if (!current.empty() && TextWidth(c.font, candidate) > width) {
                lines.push_back(current);
                current = word;
            } else {
                current = candidate;
            }
        }
        lines.push_back(current);
    }
    return lines;
}

// What one call puts on the page: a box round each of its parts.
std::vector<Extent> ExtentsOf(const Call& c) {
    const double pen = HalfPen(c.pen);
    switch (c.op) {
        case Op::Rectangle:
        case Op::Ellipse:
            return {{std::min(c.rect.left, c.rect.right) - pen, std::max(c.rect.top, c.rect.bottom) + pen,
                     std::max(c.rect.left, c.rect.right) + pen, std::min(c.rect.top, c.rect.bottom) - pen}};
        case Op::Polygon: {
            std::vector<Extent> out;
            for (const Point& p : c.points) out.push_back(Around(p.x, p.y, pen));
            return out;
        }
        case Op::LineTo:
            return {Around(c.from.x, c.from.y, pen), Around(c.at.x, c.at.y, pen)};
        case Op::AngleArc: {
            std::vector<Extent> out = ArcPoints(c.cx, c.cy, c.r, c.startDeg, c.sweepDeg, pen);
            out.push_back(Around(c.from.x, c.from.y, pen));
            return out;
        }
        case Op::Arc: {
            const double from = std::atan2(c.arcFrom.y - c.cy, c.arcFrom.x - c.cx) * 180.0 / std::numbers::pi;
            double sweep = std::atan2(c.arcTo.y - c.cy, c.arcTo.x - c.cx) * 180.0 / std::numbers::pi - from;
            while (sweep <= 0) sweep += 360.0;
            return ArcPoints(c.cx, c.cy, c.r, from, sweep, pen);
        }
        case Op::TextOut:
            if (c.text.empty()) return {};
            return {{static_cast<double>(c.at.x), static_cast<double>(c.at.y),
                     static_cast<double>(c.at.x + TextWidth(c.font, c.text)),
                     static_cast<double>(c.at.y - c.font.height)}};
        case Op::DrawText: {
            const double left = std::min(c.rect.left, c.rect.right);
            const double right = std::max(c.rect.left, c.rect.right);
            const double upper = std::max(c.rect.top, c.rect.bottom);
            const double lower = std::min(c.rect.top, c.rect.bottom);
            const std::vector<std::string> lines = Lines(c);
            const double height = c.font.height;
            double y = upper;
            if (c.format & kTextVCentre) y = (upper + lower) / 2.0 + height * lines.size() / 2.0;
            std::vector<Extent> out;
            for (const std::string& line : lines) {
                const double w = TextWidth(c.font, line);
                double x = left;
                if (c.format & kTextCentre) {
                    x = left + (right - left - w) / 2.0;
                } else if (c.format & kTextRight) {
                    x = right - w;
                }
                if (!line.empty()) out.push_back({x, y, x + w, y - height});
                y -= height;
            }
            return out;
        }
        default:
            return {};
    }
}

std::string Describe(const Call& c) {
    std::ostringstream os;
    os << "op " << static_cast<int>(c.op);
    if (!c.text.empty()) os << " text \"" << c.text << "\"";
    if (c.op == Op::Rectangle || c.op == Op::Ellipse || c.op == Op::DrawText)
        os << " rect (" << c.rect.left << ", " << c.rect.top << ", " << c.rect.right << ", " << c.rect.bottom
           << ")";
    if (c.op == Op::TextOut || c.op == Op::LineTo) os << " at (" << c.at.x << ", " << c.at.y << ")";
    return os.str();
}

// A chart computed for a birth (and transit) moment at the default place, Vladivostok.
chart::CQZDoc ChartOn(int year, int month, int day, int hour) {
    chart::CQZDoc doc;
    doc.NewDocumentAt(1'700'000'000);
    doc.m_natal.nYear = year;
    doc.m_natal.nMonth = month;
    doc.m_natal.nDay = day;
    doc.m_natal.nHour = hour;
    doc.m_natal.nMinute = 0;
    doc.m_natal.nSecond = 0;
    doc.m_transit = doc.m_natal;
    chart::ComputeChart(doc);
    return doc;
}

struct NamedChart {
    const char* name;
    chart::CQZDoc doc;
};

std::vector<NamedChart> Charts() {
    std::vector<NamedChart> charts;
    chart::CQZDoc now;
    now.NewDocumentAt(1'700'000'000);
    charts.push_back({"November 2023", now});
    // Sun, Moon, Mercury, Venus, Jupiter and Ketu within three degrees in Capricorn, Mars and Saturn
    // beside them.
    charts.push_back({"5 February 1962", ChartOn(1962, 2, 5, 12)});
    // Sun, Mercury, Venus and Mars within four degrees, Rahu four from Pluto.
    charts.push_back({"3 January 1994", ChartOn(1994, 1, 3, 12)});

    // Every body of every chart entry on one longitude, where the transit wheel's labels crowd the
    // page's right edge (210 degrees is the wheel's rightmost point).
    chart::CQZDoc stacked = now;
    for (chart::CBodyRecord& b : stacked.m_bodies) {
        b.dLon = 210.0;
        for (chart::ChartEntry& e : b.aCharts) e.dLon = 210.0;
    }
    charts.push_back({"every body at 210", stacked});
    // The same at the wheels' lowest point, over the transit panel's weekday line, and towards the
    // positions table's corner.
    for (const double lon : {120.0, 165.0}) {
        for (chart::CBodyRecord& b : stacked.m_bodies)
            for (chart::ChartEntry& e : b.aCharts) e.dLon = lon;
        charts.push_back({lon == 120.0 ? "every transit body at 120" : "every transit body at 165", stacked});
    }

    // The longest texts: names of thirty of the widest letters, a long place, the longest period.
    chart::CQZDoc texts = charts[1].doc;
    const std::string widest(30, '\x8A');  // the Cyrillic LJE, the widest letter of the code page
    texts.m_strName = widest;
    texts.m_strSecondName = "Alexander Sergeyevich Pushkin";
    texts.m_strPlace = "Petropavlovsk-Kamchatsky, Kamchatka Krai, Russian Federation, on Avacha Bay";
    texts.m_strTransitName = widest;
    texts.m_strTransitPlace = texts.m_strPlace;
    texts.m_dPeriodDays = 10'000'000;
    texts.m_nChartNumber = 1'000'000'000;
    texts.m_natal.nEra = 1;
    charts.push_back({"longest texts", texts});
    return charts;
}

TEST(PageBounds, EveryPageDrawsInsideThePage) {
    for (const NamedChart& chart : Charts()) {
        for (int mode = 0; mode < kDisplayModeCount; ++mode) {
            SCOPED_TRACE(std::string(chart.name) + ", page " + std::to_string(mode));
            RecordingCanvas dc;
            DrawView(dc, chart.doc, mode);
            ASSERT_FALSE(dc.calls.empty());
            int outside = 0;
            for (const Call& c : dc.calls) {
                for (const Extent& e : ExtentsOf(c)) {
                    const bool inside =
                        e.left >= 0 && e.right <= kPageWidth && e.top <= 0 && e.bottom >= -kPageHeight;
                    if (!inside && ++outside <= 5) ADD_FAILURE() << "outside the page: " << Describe(c);
                }
            }
            EXPECT_EQ(outside, 0);
        }
    }
}

// No body's label circle lies over a text of the circle page (the wheels' labels stand over their own
// rings, which hold no TextOut).
TEST(PageBounds, LabelsClearOfTheCirclePagesTexts) {
    for (const NamedChart& chart : Charts()) {
        SCOPED_TRACE(chart.name);
        RecordingCanvas dc;
        DrawView(dc, chart.doc, 0);
        for (const Call& label : dc.Of(Op::Ellipse)) {
            if (label.Radius() != 35 || label.brush.color != Rgb(255, 255, 150)) continue;
            const Point c = label.Centre();
            const double r = 35 + HalfPen(label.pen);
            for (const Call& text : dc.Of(Op::TextOut)) {
                for (const Extent& e : ExtentsOf(text)) {
                    const double dx = std::max({e.left - c.x, 0.0, c.x - e.right});
                    const double dy = std::max({e.bottom - c.y, 0.0, c.y - e.top});
                    EXPECT_GE(std::hypot(dx, dy), r)
                        << "a label at (" << c.x << ", " << c.y << ") over " << Describe(text);
                }
            }
        }
    }
}

}  // namespace
}  // namespace qz::drawing
