// The circle chart page and the wheel primitives: rings, body markers, house numbers, the aspect arcs
// and their rules, the inner figure, the small wheels (with the hora chart's two halves) and the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "chart/compute.h"
#include "chart/names.h"
#include "chart/qzdoc.h"
#include "drawing/circle.h"
#include "drawing/pages.h"
#include "recording_canvas.h"

namespace {

using namespace qz::drawing;
using qz::chart::CQZDoc;
using qz::drawing::testing::Call;
using qz::drawing::testing::Op;
using qz::drawing::testing::RecordingCanvas;

constexpr int kCx = 750, kCy = -750;  // centre of the page's natal wheel
constexpr double kDeg = std::numbers::pi / 180.0;

double Distance(Point p, int cx, int cy) {
    return std::hypot(p.x - cx, p.y - cy);
}

Point RectCentre(const Rect& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A chart with the given longitudes for bodies 0..12 and nothing else set.
CQZDoc ChartAt(const std::vector<double>& lons) {
    CQZDoc doc;
    for (std::size_t n = 0; n < lons.size(); ++n) doc.m_bodies[n].dLon = lons[n];
    return doc;
}

// Bodies 25 degrees apart from 10 (Lagna) to 310 (Pluto): no two in opposition, none within an
// arrowhead of another.
CQZDoc SpreadChart() {
    std::vector<double> lons;
    for (int n = 0; n < 13; ++n) lons.push_back(10.0 + 25.0 * n);
    return ChartAt(lons);
}

// Segments drawn between points at the two radii (within a unit of truncation), with a given pen.
int RadialSegments(const RecordingCanvas& dc, double r1, double r2, const Pen& pen, int cx = kCx,
                   int cy = kCy) {
    int count = 0;
    for (const Call& c : dc.Of(Op::LineTo)) {
        const double a = Distance(c.from, cx, cy), b = Distance(c.at, cx, cy);
        if (c.pen == pen && std::abs(a - r1) < 1.5 && std::abs(b - r2) < 1.5) ++count;
    }
    return count;
}

std::optional<Call> CircleOf(const RecordingCanvas& dc, int r, int cx = kCx, int cy = kCy) {
    for (const Call& c : dc.Of(Op::Ellipse))
        if (c.Centre() == Point{cx, cy} && c.Radius() == r) return c;
    return std::nullopt;
}

TEST(CircleChart, DrawsTheRingsOfPadasNakshatrasAndSigns) {
    RecordingCanvas dc;
    const CQZDoc doc = SpreadChart();
    DrawCircleChart(dc, doc, 300, 150, -150);

    struct Ring {
        int r;
        Color fill;
        Pen pen;
    };
    const Pen grey = SolidPen(1, Rgb(150, 150, 150));
    const Pen black = SolidPen(3, kBlack);
    for (const Ring& ring : {Ring{724, Rgb(255, 255, 220), grey}, Ring{624, kWhite, grey},
                             Ring{600, Rgb(255, 255, 220), black}, Ring{500, kWhite, black}}) {
        const auto c = CircleOf(dc, ring.r);
        ASSERT_TRUE(c) << ring.r;
        EXPECT_EQ(c->brush.color, ring.fill) << ring.r;
        EXPECT_EQ(c->pen, ring.pen) << ring.r;
    }
    EXPECT_EQ(RadialSegments(dc, 600, 624, grey), 108);  // every 3 deg 20 min
    EXPECT_EQ(RadialSegments(dc, 624, 724, grey), 27);
    // The sign boundaries, and the ticks of the thirteen bodies.
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(dc.HasLine(PolarPoint(kCx, kCy, 500, 30 * i), PolarPoint(kCx, kCy, 600, 30 * i))) << i;
    EXPECT_EQ(RadialSegments(dc, 500, 600, black), 12 + 13);
    EXPECT_TRUE(dc.HasLine(PolarPoint(kCx, kCy, 624, 40.0 / 3.0), PolarPoint(kCx, kCy, 724, 40.0 / 3.0)));

    // Nakshatra codes in the middle of their nakshatras at radius 674, coloured by gana.
    struct Code {
        const char* text;
        int q;
        Color colour;
    };
    for (const Code& code : {Code{"ASV", 0, Rgb(250, 150, 150)}, Code{"BHA", 1, Rgb(150, 200, 150)},
                             Code{"KRI", 2, Rgb(150, 150, 250)}}) {
        const auto texts = dc.Texts(code.text);
        ASSERT_EQ(texts.size(), 1u) << code.text;
        const Point at = PolarPoint(kCx, kCy, 674, code.q * 40.0 / 3.0 + 20.0 / 3.0);
        EXPECT_EQ(texts[0].rect, (Rect{at.x - 40, at.y + 20, at.x + 40, at.y - 20})) << code.text;
        EXPECT_EQ(texts[0].textColor, code.colour) << code.text;
        EXPECT_EQ(texts[0].bkColor, Rgb(255, 255, 220)) << code.text;
    }

    // The title, then the bodies from Pluto to the Lagna, whose label is the last thing drawn.
    EXPECT_EQ(dc.Texts("R A S I").size(), 1u);
    const auto texts = dc.Of(Op::DrawText);
    EXPECT_EQ(texts.back().text, "La");
    EXPECT_EQ(texts[texts.size() - 13].text, "Pl");

    // Everything the chart selected is dropped again.
    EXPECT_EQ(dc.pen(), Pen{});
    EXPECT_EQ(dc.brush(), kInitialBrush);
}

TEST(CircleChart, InnerFigureArcsFaceTheCentre) {
    RecordingCanvas dc;
    DrawCircleChart(dc, SpreadChart(), 300, 150, -150);
    EXPECT_TRUE(dc.HasLine({kCx - 500, kCy}, {kCx + 500, kCy}));
    EXPECT_TRUE(dc.HasLine({kCx, kCy + 500}, {kCx, kCy - 500}));

    const auto arcs = dc.Of(Op::Arc);
    ASSERT_EQ(arcs.size(), 4u);
    std::vector<int> nearest;  // where each arc crosses the vertical axis, relative to the centre
    for (const Call& a : arcs) {
        EXPECT_EQ(a.cx, kCx);
        const int crossing = a.cy > kCy ? a.cy - a.r : a.cy + a.r;
        nearest.push_back(crossing - kCy);
        // The counter-clockwise run from arcFrom to arcTo passes through the direction of the chart
        // centre, and both ends lie on the circle at radius 490.
        const double from = std::atan2(a.arcFrom.y - a.cy, a.arcFrom.x - a.cx);
        const double to = std::atan2(a.arcTo.y - a.cy, a.arcTo.x - a.cx);
        const double towards = std::atan2(kCy - a.cy, kCx - a.cx);
        const auto ccw = [](double x, double y) {
            return std::fmod(y - x + 4 * std::numbers::pi, 2 * std::numbers::pi);
        };
        EXPECT_LT(ccw(from, towards), ccw(from, to));
        EXPECT_NEAR(Distance(a.arcFrom, kCx, kCy), 490, 1.5);
        EXPECT_NEAR(Distance(a.arcTo, kCx, kCy), 490, 1.5);
        EXPECT_NEAR(std::hypot(a.arcFrom.x - a.cx, a.arcFrom.y - a.cy), a.r, 1.5);
    }
    std::sort(nearest.begin(), nearest.end());
    const std::vector<int> want = {-283, -131, 131, 283};
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(nearest[i], want[i], 1) << i;
}

TEST(BodyMarker, TickDotAndLabelCircle) {
    struct Case {
        int n;
        double lon;
        const char* label;
        Color colour;
    };
    const Pen callers = SolidPen(3, kBlack);
    for (const Case& c : {Case{3, 200.5, "Ma", Rgb(255, 0, 0)}, Case{0, 0.0, "La", Rgb(0, 0, 255)},
                          Case{12, 359.9, "Pl", Rgb(127, 127, 127)}}) {
        RecordingCanvas dc;
        dc.SetPen(callers);
        dc.SetBkColor(Rgb(1, 2, 3));
        dc.Clear();
        DrawBodyMarker(dc, c.n, 600, kCx, kCy, c.lon);

        EXPECT_TRUE(dc.HasLine(PolarPoint(kCx, kCy, 500, c.lon), PolarPoint(kCx, kCy, 600, c.lon)))
            << c.label;
        const auto ellipses = dc.Of(Op::Ellipse);
        ASSERT_EQ(ellipses.size(), 2u);
        EXPECT_EQ(ellipses[0].Centre(), PolarPoint(kCx, kCy, 600, c.lon));
        EXPECT_EQ(ellipses[0].Radius(), 16);
        EXPECT_EQ(ellipses[0].brush.color, c.colour);
        const Point q = PolarPoint(kCx, kCy, 666, c.lon);
        EXPECT_EQ(ellipses[1].Centre(), q);
        EXPECT_EQ(ellipses[1].Radius(), 35);
        EXPECT_EQ(ellipses[1].brush.color, Rgb(255, 255, 150));
        for (const Call& e : ellipses) {
            EXPECT_EQ(e.pen, callers);
        }

        const auto label = dc.Texts(c.label);
        ASSERT_EQ(label.size(), 1u);
        EXPECT_EQ(label[0].rect, (Rect{q.x - 25, q.y + 20, q.x + 25, q.y - 20}));
        EXPECT_EQ(label[0].format, kTextCentred);
        EXPECT_EQ(label[0].textColor, c.colour);
        EXPECT_EQ(label[0].bkColor, Rgb(255, 255, 150));

        EXPECT_EQ(dc.brush(), kInitialBrush);
        EXPECT_EQ(dc.bkColor(), Rgb(1, 2, 3));
        EXPECT_EQ(dc.pen(), callers);
    }
}

TEST(BodyMarker, LongitudesZeroOneTwentyAndThreeHundred) {
    struct Case {
        double lon;
        int dx, dy;  // sign of the dot's offset from the centre; 0: on the axis
    };
    for (const Case& c : {Case{0, -1, 1}, Case{120, 0, -1}, Case{300, 0, 1}}) {
        RecordingCanvas dc;
        DrawBodyMarker(dc, 1, 600, kCx, kCy, c.lon);
        const Point dot = dc.Of(Op::Ellipse)[0].Centre();
        if (c.dx == 0) {
            EXPECT_LE(std::abs(dot.x - kCx), 1) << c.lon;
            EXPECT_EQ(dot.y, kCy + 600 * c.dy) << c.lon;
        } else {
            EXPECT_EQ(dot, (Point{230, -450})) << c.lon;  // 750 - 519.6 truncated
        }
    }
}

TEST(HouseNumbers, HouseOneInTheMiddleOfTheAscendantSignAndColoured) {
    const Color red = Rgb(255, 0, 0), orange = Rgb(255, 127, 0), blue = Rgb(0, 0, 255),
                green = Rgb(0, 210, 0);
    const Color colours[12] = {red, green, green, red, orange, blue, red, blue, orange, red, green, blue};
    for (const int ascSign : {0, 4, 11}) {
        RecordingCanvas dc;
        DrawHouseNumbers(dc, 450, kCx, kCy, ascSign + 1);
        const auto texts = dc.Of(Op::DrawText);
        ASSERT_EQ(texts.size(), 12u);
        for (int house = 1; house <= 12; ++house) {
            const Call& t = texts[house - 1];
            EXPECT_EQ(t.text, std::to_string(house));
            // The middle of the house's sign, counted counter-clockwise from the ascendant's.
            const Point at = PolarPoint(kCx, kCy, 450, 30.0 * (ascSign + house - 1) + 15.0);
            EXPECT_NEAR(RectCentre(t.rect).x, at.x, 1) << ascSign << " " << house;
            EXPECT_NEAR(RectCentre(t.rect).y, at.y, 1) << ascSign << " " << house;
            EXPECT_EQ(t.rect.right - t.rect.left, 50);
            EXPECT_EQ(t.rect.top - t.rect.bottom, 40);
            EXPECT_EQ(t.textColor, colours[house - 1]) << house;
        }
    }
}

TEST(SignSymbol, OutlinesAndFills) {
    struct Case {
        int type;
        Op op;
        Color fill;
        std::vector<Point> points;  // the polygon's vertices, for the polygon shapes
    };
    const Case cases[] = {
        {1, Op::Polygon, kWhite, {{80, -20}, {120, -20}, {100, 20}}},
        {2, Op::Polygon, kWhite, {{80, -20}, {120, -20}, {120, 0}, {100, 0}, {100, 20}, {80, 20}}},
        {3, Op::Ellipse, kWhite, {}},
        {4, Op::Rectangle, kWhite, {}},
        {5, Op::Polygon, kBlack, {{80, -20}, {120, -20}, {100, 20}}},
        {7, Op::Ellipse, kBlack, {}},
        {8, Op::Rectangle, kBlack, {}},
    };
    for (const Case& c : cases) {
        RecordingCanvas dc;
        DrawSignSymbol(dc, 20, 100, 0, c.type);
        const auto shapes = dc.Of(c.op);
        ASSERT_EQ(shapes.size(), 1u) << c.type;
        EXPECT_EQ(shapes[0].pen, SolidPen(3, kBlack)) << c.type;
        EXPECT_EQ(shapes[0].brush.color, c.fill) << c.type;
        if (c.op == Op::Polygon) {
            EXPECT_EQ(shapes[0].points, c.points) << c.type;
        } else {
            EXPECT_EQ(shapes[0].Centre(), (Point{100, 0})) << c.type;
        }
        EXPECT_EQ(dc.pen(), Pen{});
        EXPECT_EQ(dc.brush(), kInitialBrush);
    }
}

// --- Labels spread along their ring ---------------------------------------------------------------

// The circular distance between two longitudes.
double Apart(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

TEST(SpreadLabels, OverlappingLabelsSpreadAboutTheirMarkers) {
    struct Case {
        const char* name;
        std::vector<double> lons;
        double separation;
        std::vector<double> want;
    };
    const Case cases[] = {
        {"apart already: untouched", {10, 100, 200, 355}, 10, {10, 100, 200, 355}},
        {"two on one point: either side, in body order", {50, 50}, 10, {45, 55}},
        {"a pair 4 apart: about their middle", {100, 104, 300}, 10, {97, 107, 300}},
        {"across 0 Aries", {359, 1}, 10, {355, 5}},
        // 0 and 8 crowd each other, then the pair crowds 16: one run about the mean, 8.
        {"a chain merges into one run", {0, 8, 16}, 10, {358, 8, 18}},
        {"three on a point between two free labels", {90, 180, 180, 180, 270}, 10, {90, 170, 180, 190, 270}},
        // Four labels cannot keep 100 degrees apart: a quarter each.
        {"more than the circle holds", {0, 0, 0, 0}, 100, {225, 315, 45, 135}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> got = SpreadLabels(c.lons, c.separation);
        ASSERT_EQ(got.size(), c.want.size());
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(Apart(got[i], c.want[i]), 0.0, 1e-9) << i;
    }
    EXPECT_TRUE(SpreadLabels({}, 10).empty());
    EXPECT_EQ(SpreadLabels({123.4}, 10), std::vector<double>{123.4});
}

TEST(SpreadLabels, RandomCrowdsKeepTheirOrderAndSeparation) {
    std::mt19937 random(18);
    std::uniform_real_distribution<double> anywhere(0.0, 360.0), near(-4.0, 4.0);
    for (int trial = 0; trial < 2000; ++trial) {
        const std::size_t n = 2 + static_cast<std::size_t>(trial % 12);
        // The small wheels' and the natal wheel's separations, and crowds that fill nearly the whole
        // circle, whose runs meet again across 0 Aries.
        const double separation = trial % 3 == 0 ? 11.6 : trial % 3 == 1 ? 6.4 : (300.0 + trial % 80) / n;
        // Two or three crowds, some bodies exactly on one point.
        std::vector<double> centres = {anywhere(random), anywhere(random), anywhere(random)};
        std::vector<double> lons;
        for (std::size_t i = 0; i < n; ++i) {
            const double at = centres[i % (2 + trial % 2)] + (i % 4 == 0 ? 0.0 : near(random));
            lons.push_back(std::fmod(at + 360.0, 360.0));
        }
        const std::vector<double> labels = SpreadLabels(lons, separation);
        ASSERT_EQ(labels.size(), n);
        const double step = std::min(separation, 360.0 / static_cast<double>(n));  // what the circle holds
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = i + 1; j < n; ++j)
                EXPECT_GE(Apart(labels[i], labels[j]), step - 1e-6) << "trial " << trial;
            // A label moves only as far as its crowd needs.
            EXPECT_LE(Apart(labels[i], lons[i]), step * n) << "trial " << trial;
            // A label that moved belongs to a run: another label stands exactly one step from it.
            if (labels[i] != lons[i]) {
                bool neighbour = false;
                for (std::size_t j = 0; j < n; ++j)
                    neighbour = neighbour || (j != i && std::fabs(Apart(labels[i], labels[j]) - step) < 1e-6);
                EXPECT_TRUE(neighbour) << "trial " << trial;
            }
        }
        // Round the circle the labels come in the markers' order (equal longitudes by body).
        std::vector<std::size_t> byMarker(n), byLabel(n);
        for (std::size_t i = 0; i < n; ++i) byMarker[i] = byLabel[i] = i;
        std::stable_sort(byMarker.begin(), byMarker.end(), [&](auto a, auto b) { return lons[a] < lons[b]; });
        std::sort(byLabel.begin(), byLabel.end(), [&](auto a, auto b) { return labels[a] < labels[b]; });
        const auto first = std::find(byLabel.begin(), byLabel.end(), byMarker[0]);
        std::rotate(byLabel.begin(), first, byLabel.end());
        EXPECT_EQ(byLabel, byMarker) << "trial " << trial;
    }
}

// A chart computed for noon of a day at the default place.
CQZDoc ComputedChart(int year, int month, int day) {
    CQZDoc doc;
    doc.NewDocumentAt(1'700'000'000);
    doc.m_natal.nYear = year;
    doc.m_natal.nMonth = month;
    doc.m_natal.nDay = day;
    doc.m_natal.nHour = 12;
    doc.m_natal.nMinute = doc.m_natal.nSecond = 0;
    doc.m_transit = doc.m_natal;
    qz::chart::ComputeChart(doc);
    return doc;
}

// The markers of bodies 0 .. lons.size() - 1 on the wheel (cx, cy, R) as drawn on dc: each dot and
// tick stays at its body's longitude, the label circles lie on their ring without touching one
// another, and a label away from its body is joined to the dot by a leader in the body's colour.
void ExpectSpreadMarkers(const RecordingCanvas& dc, const std::vector<double>& lons, int R, int cx, int cy) {
    std::vector<Call> dots, labels;
    for (const Call& e : dc.Of(Op::Ellipse)) {
        const double d = Distance(e.Centre(), cx, cy);
        if (e.Radius() == 16 && std::abs(d - R) < 1.5) dots.push_back(e);
        if (e.Radius() == 35 && e.brush.color == Rgb(255, 255, 150)) labels.push_back(e);
    }
    const std::size_t n = lons.size();
    ASSERT_EQ(dots.size(), n);
    ASSERT_EQ(labels.size(), n);
    std::size_t spread = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const int body = static_cast<int>(n - 1 - k);  // drawn from the highest body down
        const double lon = lons[static_cast<std::size_t>(body)];
        SCOPED_TRACE(std::string(qz::chart::BodyCode(body)));
        const Point dot = PolarPoint(cx, cy, R, lon);
        EXPECT_EQ(dots[k].Centre(), dot);
        EXPECT_TRUE(dc.HasLine(PolarPoint(cx, cy, R - 100, lon), dot));
        const Point q = labels[k].Centre();
        EXPECT_NEAR(Distance(q, cx, cy), R + 66, 1.5);
        const auto code = dc.Texts(qz::chart::BodyCode(body));
        EXPECT_TRUE(
            std::any_of(code.begin(), code.end(), [&](const Call& t) { return RectCentre(t.rect) == q; }));
        bool leader = false;
        for (const Call& line : dc.Of(Op::LineTo))
            leader = leader || (line.from == dot && line.at == q && line.pen.width == 2 &&
                                line.pen.color == dots[k].brush.color);
        if (q == PolarPoint(cx, cy, R + 66, lon)) {
            EXPECT_FALSE(leader);
        } else {
            EXPECT_TRUE(leader);
            ++spread;
        }
        for (std::size_t j = k + 1; j < n; ++j) {
            const Point other = labels[j].Centre();
            // Two circles of 35 with outlines of 3 clear of each other.
            EXPECT_GE(std::hypot(q.x - other.x, q.y - other.y), 73.0)
                << qz::chart::BodyCode(static_cast<int>(n - 1 - j));
        }
    }
    EXPECT_GT(spread, 0u) << "a crowd whose labels did not spread";
}

TEST(BodyMarkers, ConjunctBodiesLabelsSpreadWhileTheirMarkersStay) {
    // Sun, Moon, Mercury, Venus, Jupiter and Ketu within three degrees (5 February 1962); Sun, Mercury,
    // Venus and Mars within four and Rahu beside Pluto (3 January 1994); every body on one point.
    CQZDoc stacked = SpreadChart();
    for (int n = 0; n < 13; ++n) {
        stacked.m_bodies[n].dLon = 300.0;
        for (auto& e : stacked.m_bodies[n].aCharts) e.dLon = 300.0;
    }
    const std::pair<const char*, CQZDoc> charts[] = {
        {"1962", ComputedChart(1962, 2, 5)},
        {"1994", ComputedChart(1994, 1, 3)},
        {"stacked", stacked},
    };
    for (const auto& [name, doc] : charts) {
        SCOPED_TRACE(name);
        {
            SCOPED_TRACE("natal wheel");
            RecordingCanvas dc;
            DrawCircleChart(dc, doc, 300, 150, -150);
            std::vector<double> lons;
            for (int n = 0; n < 13; ++n) lons.push_back(doc.m_bodies[n].dLon);
            ExpectSpreadMarkers(dc, lons, 600, kCx, kCy);
        }
        for (const int e : {0, 1, 9}) {
            SCOPED_TRACE("small wheel of entry " + std::to_string(e));
            RecordingCanvas dc;
            DrawVargaWheel(dc, doc, 200, -200, 300, "W", e);
            std::vector<double> lons;
            for (int n = 0; n < 10; ++n) lons.push_back(doc.m_bodies[n].aCharts[e].dLon);
            // Only a crowded chart entry has labels to spread.
            if (std::string(name) == "stacked" || e != 9) ExpectSpreadMarkers(dc, lons, 300, 500, -500);
        }
    }
}

// --- Aspects ---------------------------------------------------------------------------------------

constexpr int kR = 500;

Point ArcEnd(const Call& a) {
    const double end = (a.startDeg + a.sweepDeg) * kDeg;
    return {static_cast<int>(a.cx + a.r * std::cos(end)), static_cast<int>(a.cy + a.r * std::sin(end))};
}

Point ArcMiddle(const Call& a) {
    const double mid = (a.startDeg + a.sweepDeg / 2) * kDeg;
    return {static_cast<int>(a.cx + a.r * std::cos(mid)), static_cast<int>(a.cy + a.r * std::sin(mid))};
}

TEST(AspectArc, RunsTheShortWayAndBowsTowardsTheCentre) {
    struct Case {
        double from, to, span;
    };
    const Case cases[] = {
        {350, 10, 20},                    // across Aries 0
        {10, 350, 20},                    // the same pair the other way
        {100, 40, 60},   {20, 199, 179},  // nearly opposite
        {300, 100, 160}, {0, 4, 4},
    };
    for (const Case& c : cases) {
        RecordingCanvas dc;
        DrawAspectArc(dc, 3, kR, kCx, kCy, c.from, c.to);
        const auto arcs = dc.Of(Op::AngleArc);
        ASSERT_EQ(arcs.size(), 1u) << c.from << " " << c.to;
        const Call& a = arcs[0];
        // It starts at one body and ends at the other, whichever way round.
        const Point pf = PolarPoint(kCx, kCy, kR, c.from), pt = PolarPoint(kCx, kCy, kR, c.to);
        const Point end = ArcEnd(a);
        const bool forward = a.from == pf && Distance(end, pt.x, pt.y) < 3;
        const bool backward = a.from == pt && Distance(end, pf.x, pf.y) < 3;
        EXPECT_TRUE(forward || backward) << c.from << " " << c.to;
        // The circle meets the wheel at right angles, the arc is the part inside the wheel.
        EXPECT_NEAR(std::abs(a.sweepDeg), 180.0 - c.span, 1e-9);
        EXPECT_NEAR(std::hypot(a.cx - kCx, a.cy - kCy), std::hypot(kR, a.r), 2.0) << c.from << " " << c.to;
        const double h = c.span / 2 * kDeg;
        EXPECT_NEAR(Distance(ArcMiddle(a), kCx, kCy), kR * (1 - std::sin(h)) / std::cos(h), 2.0)
            << c.from << " " << c.to;
    }
}

TEST(AspectArc, ExactOppositionIsAStraightDiameter) {
    for (const auto& [from, to] : {std::pair{30.0, 210.0}, std::pair{270.0, 90.0}}) {
        RecordingCanvas dc;
        DrawAspectArc(dc, 2, kR, kCx, kCy, from, to);
        EXPECT_TRUE(dc.Of(Op::AngleArc).empty());
        const auto lines = dc.Of(Op::LineTo);
        ASSERT_EQ(lines.size(), 3u);  // the arrowhead and the diameter
        const Point a = PolarPoint(kCx, kCy, kR, from), b = PolarPoint(kCx, kCy, kR, to);
        const Call& d = lines.back();
        const bool joins = (Distance(d.from, a.x, a.y) <= 1.5 && Distance(d.at, b.x, b.y) <= 1.5) ||
                           (Distance(d.from, b.x, b.y) <= 1.5 && Distance(d.at, a.x, a.y) <= 1.5);
        EXPECT_TRUE(joins) << from;
    }
}

TEST(AspectArc, ArrowheadMarksTheAspectedBodyAndPensFollowTheType) {
    struct Case {
        int type;
        Pen pen;
        bool arrow;
    };
    const Case cases[] = {
        {0, SolidPen(2, Rgb(30, 150, 30)), true},
        {1, SolidPen(2, Rgb(0, 0, 127)), true},
        {2, SolidPen(2, Rgb(255, 0, 0)), true},
        {3, DottedPen(1, kBlack), false},
    };
    for (const Case& c : cases) {
        RecordingCanvas dc;
        DrawAspectArc(dc, c.type, kR, kCx, kCy, 10, 100);
        const Point tip = PolarPoint(kCx, kCy, kR, 100);
        const bool left = dc.HasLine(tip, PolarPoint(kCx, kCy, kR - 30, 101.5));
        const bool right = dc.HasLine(tip, PolarPoint(kCx, kCy, kR - 30, 98.5));
        EXPECT_EQ(left, c.arrow) << c.type;
        EXPECT_EQ(right, c.arrow) << c.type;
        EXPECT_EQ(dc.Of(Op::LineTo).size(), c.arrow ? 2u : 0u) << c.type;
        for (const Call& call : dc.calls) {
            if (call.op == Op::LineTo || call.op == Op::AngleArc) {
                EXPECT_EQ(call.pen, c.pen) << c.type;
            }
        }
        EXPECT_EQ(dc.pen(), Pen{});
    }
}

// One aspect as the chart draws it: its pen type, the aspecting body and the aspected one (for a
// sign aspect, without an arrowhead, the lower and the higher body).
using Drawn = std::tuple<int, int, int>;

int BodyAt(const CQZDoc& doc, Point p, double r) {
    for (int n = 0; n < 10; ++n) {
        const Point b = PolarPoint(kCx, kCy, r, doc.m_bodies[n].dLon);
        if (Distance(p, b.x, b.y) < 3) return n;
    }
    return -1;
}

std::multiset<Drawn> AspectsDrawn(const RecordingCanvas& dc, const CQZDoc& doc) {
    const Pen pens[4] = {SolidPen(2, Rgb(30, 150, 30)), SolidPen(2, Rgb(0, 0, 127)),
                         SolidPen(2, Rgb(255, 0, 0)), DottedPen(1, kBlack)};
    std::multiset<Drawn> out;
    Point tip;  // where the last arrowhead started: each arc follows its own arrowhead
    for (const Call& c : dc.calls) {
        const int type = static_cast<int>(std::find(pens, pens + 4, c.pen) - pens);
        if (type == 4) continue;
        if (c.op == Op::LineTo) tip = c.from;
        if (c.op != Op::AngleArc) continue;
        int one = BodyAt(doc, c.from, kR), other = BodyAt(doc, ArcEnd(c), kR);
        if (type == 3) {
            out.insert({type, std::min(one, other), std::max(one, other)});
        } else {
            if (BodyAt(doc, tip, kR) == one) std::swap(one, other);
            out.insert({type, one, other});
        }
    }
    return out;
}

TEST(CircleChart, AspectRules) {
    struct Setting {
        int target, from, value;  // m_bodies[target].aAspect[from] = value
    };
    struct Case {
        const char* name;
        std::vector<Setting> settings;
        std::multiset<Drawn> want;
    };
    const Case cases[] = {
        {"from a malefic: navy", {{2, 1, 1}}, {{1, 1, 2}}},
        {"from a benefic: red", {{3, 5, 1}}, {{2, 5, 3}}},
        {"4 is a full aspect too", {{3, 7, 4}}, {{1, 7, 3}}},
        {"mutual benefic and malefic: green both ways", {{5, 1, 1}, {1, 5, 4}}, {{0, 1, 5}, {0, 5, 1}}},
        {"mutual malefics: navy both ways", {{3, 7, 1}, {7, 3, 1}}, {{1, 7, 3}, {1, 3, 7}}},
        {"mutual benefics: red both ways", {{5, 6, 1}, {6, 5, 1}}, {{2, 6, 5}, {2, 5, 6}}},
        // The Lagna's house class sits where an aspect from it would: a kendra (1) is no aspect.
        {"the Lagna is never green", {{0, 5, 1}, {5, 0, 1}}, {{2, 5, 0}}},
        {"the Lagna from a malefic", {{0, 7, 1}, {7, 0, 1}}, {{1, 7, 0}}},
        {"aspects from Rahu and Ketu are not drawn", {{1, 8, 1}, {2, 9, 1}}, {}},
        {"sign aspects once per pair, dotted", {{2, 8, 3}, {8, 2, 3}}, {{3, 2, 8}}},
        {"sign aspect with the Lagna", {{0, 4, 3}, {4, 0, 3}}, {{3, 0, 4}}},
        {"5 draws nothing", {{4, 6, 5}, {6, 4, 5}}, {}},
        {"conjunctions draw nothing", {{4, 6, 2}, {6, 4, 2}}, {}},
    };
    for (const Case& c : cases) {
        CQZDoc doc = SpreadChart();
        for (const Setting& s : c.settings) doc.m_bodies[s.target].aAspect[s.from] = s.value;
        RecordingCanvas dc;
        DrawCircleChart(dc, doc, 300, 150, -150);
        EXPECT_EQ(AspectsDrawn(dc, doc), c.want) << c.name;
    }
}

// --- Small wheels ----------------------------------------------------------------------------------

TEST(VargaWheel, HoraChartShowsOnlyItsTwoHalves) {
    CQZDoc doc = SpreadChart();
    for (int n = 0; n < 10; ++n) doc.m_bodies[n].aCharts[2].dLon = n % 2 ? 105.0 : 135.0;  // Cancer, Leo
    RecordingCanvas dc;
    DrawVargaWheel(dc, doc, 0, 0, 300, "D-2", 2);
    const int cx = 300, cy = -300;

    const Pen black = SolidPen(3, kBlack);
    EXPECT_TRUE(dc.HasLine(PolarPoint(cx, cy, 100, 120), PolarPoint(cx, cy, 300, 120)));
    EXPECT_TRUE(dc.HasLine(PolarPoint(cx, cy, 100, 300), PolarPoint(cx, cy, 300, 300)));
    EXPECT_EQ(RadialSegments(dc, 100, 300, black, cx, cy), 2);

    struct Label {
        const char* text;
        int x;
        Color colour, bk;
    };
    const Color yellow = Rgb(255, 255, 220);
    for (const Label& l :
         {Label{"Can", cx - 250, Rgb(0, 0, 255), yellow}, Label{"Mo", cx - 150, Rgb(0, 0, 255), kWhite},
          Label{"Leo", cx + 250, Rgb(255, 0, 0), yellow}, Label{"Su", cx + 150, Rgb(255, 0, 0), kWhite}}) {
        bool found = false;
        for (const Call& t : dc.Texts(l.text)) {
            if (t.rect != Rect{l.x - 37, cy + 20, l.x + 37, cy - 20}) continue;
            found = true;
            EXPECT_EQ(t.textColor, l.colour) << l.text;
            EXPECT_EQ(t.bkColor, l.bk) << l.text;
        }
        EXPECT_TRUE(found) << l.text;
    }
    for (const char* absent : {"1", "7", "12", "Ari", "Sco"}) EXPECT_TRUE(dc.Texts(absent).empty()) << absent;

    // Bodies stand at their hora longitudes (five stacked in each half, their labels spread along the
    // ring), the Lagna's label last.
    const auto labels = dc.Texts("Ma");
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_NEAR(Distance(RectCentre(labels[0].rect), cx, cy), 366, 1.5);
    EXPECT_TRUE(dc.HasLine(PolarPoint(cx, cy, 200, 105.0), PolarPoint(cx, cy, 300, 105.0)));
    EXPECT_EQ(dc.Of(Op::DrawText).back().text, "La");
    EXPECT_EQ(dc.bkColor(), kWhite);
    EXPECT_EQ(dc.pen(), Pen{});
    EXPECT_EQ(dc.brush(), kInitialBrush);
}

TEST(VargaWheel, RingsSignsAndHousesOfItsOwnChartEntry) {
    CQZDoc doc = SpreadChart();
    doc.m_bodies[0].nSign = 0;
    doc.m_bodies[0].aCharts[0].nSign = 4;  // the transit Lagna in Leo
    for (int n = 0; n < 10; ++n) doc.m_bodies[n].aCharts[0].dLon = 200.0 + n;
    RecordingCanvas dc;
    DrawVargaWheel(dc, doc, 1270, -1230, 300, "TRANSIT", 0);
    const int cx = 1570, cy = -1530;

    const Color yellow = Rgb(255, 255, 220);
    for (const auto& [r, fill] : {std::pair{300, yellow}, std::pair{200, kWhite}, std::pair{100, yellow}}) {
        const auto c = CircleOf(dc, r, cx, cy);
        ASSERT_TRUE(c) << r;
        EXPECT_EQ(c->brush.color, fill) << r;
    }
    EXPECT_EQ(RectCentre(dc.Texts("TRANSIT").at(0).rect), (Point{cx, cy}));
    EXPECT_EQ(RadialSegments(dc, 100, 300, SolidPen(3, kBlack), cx, cy), 12);

    // Sign labels at radius 250 in the middle of their signs, coloured by element.
    struct Sign {
        const char* text;
        int sign;
        Color colour;
    };
    for (const Sign& s : {Sign{"Ari", 0, Rgb(255, 0, 0)}, Sign{"Vir", 5, Rgb(63, 63, 63)},
                          Sign{"Aqu", 10, Rgb(0, 191, 0)}, Sign{"Pis", 11, Rgb(0, 0, 255)}}) {
        const auto t = dc.Texts(s.text);
        ASSERT_EQ(t.size(), 1u) << s.text;
        const Point at = PolarPoint(cx, cy, 250, 30.0 * s.sign + 15.0);
        EXPECT_EQ(t[0].rect, (Rect{at.x - 37, at.y + 20, at.x + 37, at.y - 20})) << s.text;
        EXPECT_EQ(t[0].textColor, s.colour) << s.text;
    }
    // House 1 in the middle of the transit Lagna's sign at radius 150, on white.
    const auto one = dc.Texts("1");
    ASSERT_EQ(one.size(), 1u);
    const Point leo = PolarPoint(cx, cy, 150, 135.0);
    EXPECT_NEAR(RectCentre(one[0].rect).x, leo.x, 1);
    EXPECT_NEAR(RectCentre(one[0].rect).y, leo.y, 1);
    EXPECT_EQ(one[0].bkColor, kWhite);
    // Bodies 9..0 only, at their transit longitudes on the outer circle (a degree apart: their labels
    // spread along the ring).
    EXPECT_TRUE(dc.Texts("Ur").empty());
    EXPECT_TRUE(dc.HasLine(PolarPoint(cx, cy, 200, 209.0), PolarPoint(cx, cy, 300, 209.0)));
    EXPECT_NEAR(Distance(RectCentre(dc.Texts("Ke").at(0).rect), cx, cy), 366, 1.5);
}

// --- The page --------------------------------------------------------------------------------------

TEST(CirclePage, DataLinesPanelsAndThePagePen) {
    CQZDoc doc;
    doc.NewDocumentAt(1173100029);  // 5 March 2007
    doc.m_natal.nEra = 1;           // a birth BC does not make the transit BC
    RecordingCanvas dc;
    DrawCirclePage(dc, doc);

    struct Line {
        Point at;
        std::string text;
        Color colour;
    };
    const Color maroon = Rgb(127, 0, 0);
    const Line lines[] = {
        {{1400, -50}, "Natal Chart Data", maroon},
        {{1500, -870}, "Transit Data", maroon},
        {{610, -1550}, "Sunset:", maroon},
        {{50, -50}, "CHART No. 1", kBlack},
        {{1400, -100}, "Current", kBlack},
        {{1400, -200}, doc.FormatNatalDate(), kBlack},
        {{1400, -300}, "43n08 131e54 Zone:10", kBlack},
        {{1500, -970}, doc.FormatTransitDate(), kBlack},
        {{1500, -1070}, "Interval: 30 days", kBlack},
        {{240, -1550}, CQZDoc::FormatMjd(doc.m_natalSun.dSunrise + doc.m_natal.dZone / 24), kBlack},
    };
    for (const Line& l : lines) {
        const auto t = dc.Texts(l.text);
        ASSERT_FALSE(t.empty()) << l.text;
        EXPECT_EQ(t[0].op, Op::TextOut) << l.text;
        EXPECT_EQ(t[0].at, l.at) << l.text;
        EXPECT_EQ(t[0].textColor, l.colour) << l.text;
        EXPECT_EQ(t[0].bkColor, kWhite) << l.text;
    }
    EXPECT_NE(doc.FormatNatalDate().find(" BC "), std::string::npos);
    EXPECT_EQ(doc.FormatTransitDate().find("BC"), std::string::npos);

    // The panels are placed and outlined with the page's navy pen.
    EXPECT_FALSE(dc.Texts("Vimsottari Dasa").empty());
    bool navyPanel = false;
    for (const Call& r : dc.Of(Op::Rectangle))
        navyPanel =
            navyPanel || (r.pen == SolidPen(2, Rgb(0, 0, 127)) && r.rect.left == 40 && r.rect.top == -1610);
    EXPECT_TRUE(navyPanel);
    EXPECT_EQ(dc.pen(), Pen{});
}

}  // namespace
