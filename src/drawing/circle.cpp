// The circle chart page and the wheel primitives.
#include "drawing/circle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "astro/angles.h"
#include "chart/compute.h"
#include "chart/names.h"
#include "drawing/pages.h"
#include "drawing/tables.h"
#include "drawing/text_metrics.h"

namespace qz::drawing {

namespace {

constexpr Color kLightYellow = Rgb(255, 255, 220);  // wheel and panel fill
constexpr Color kLabelYellow = Rgb(255, 255, 150);  // body label circles
constexpr Color kGrey = Rgb(150, 150, 150);
constexpr Color kNavy = Rgb(0, 0, 127);
constexpr Color kMaroon = Rgb(127, 0, 0);
constexpr Color kRed = Rgb(255, 0, 0);
constexpr Color kBlue = Rgb(0, 0, 255);

Color BodyColour(int n) {
    const chart::Rgb c = chart::kBodies[static_cast<std::size_t>(n)].colour;
    return Rgb(c.r, c.g, c.b);
}

int BodyNature(int n) {
    return chart::kBodies[static_cast<std::size_t>(n)].nature;
}

void Circle(Canvas& dc, int cx, int cy, int r) {
    dc.Ellipse(cx - r, cy + r, cx + r, cy - r);
}

// Text centred on one line in the box (x +- w, y +- h).
void CentredText(Canvas& dc, const std::string& text, Point at, int w, int h) {
    dc.DrawText(text, Rect{at.x - w, at.y + h, at.x + w, at.y - h}, kTextCentred);
}

// Colours of the house numbers 1..12: kendras red, trikonas 5 and 9 orange, dusthanas 6, 8, 12 blue,
// houses 2, 3 and 11 green.
constexpr std::array<Color, 12> kHouseColours = {
    Rgb(255, 0, 0),   Rgb(0, 210, 0), Rgb(0, 210, 0), Rgb(255, 0, 0),  // 1 2 3 4
    Rgb(255, 127, 0), Rgb(0, 0, 255), Rgb(255, 0, 0), Rgb(0, 0, 255),  // 5 6 7 8
    Rgb(255, 127, 0), Rgb(255, 0, 0), Rgb(0, 210, 0), Rgb(0, 0, 255),  // 9 10 11 12
};

// Sign label colours of the small wheels by element, Aries onwards: fire, earth, air, water.
constexpr std::array<Color, 4> kElementColours = {Rgb(255, 0, 0), Rgb(63, 63, 63), Rgb(0, 191, 0),
                                                  Rgb(0, 0, 255)};

// Nakshatra code colours by gana: Rakshasa, Manushya, Deva.
constexpr std::array<Color, 3> kGanaColours = {Rgb(150, 150, 250), Rgb(150, 200, 150), Rgb(250, 150, 150)};

// The element groups of the natal wheel: hatch pen, centre-longitude offset, symbol type of the signs
// at offset, offset + 120 and offset + 240.
struct ElementGroup {
    Color pen;
    int offset;
    std::array<int, 3> types;
};
constexpr std::array<ElementGroup, 4> kElementGroups = {{
    // hatch pen, offset, symbol types; the signs
    {Rgb(0, 127, 255), -15, {1, 1, 1}},   // Pisces, Cancer, Scorpio
    {Rgb(255, 127, 127), 15, {4, 2, 2}},  // Aries, Leo, Sagittarius
    {Rgb(127, 127, 127), 45, {3, 3, 3}},  // Taurus, Virgo, Capricorn
    {Rgb(63, 191, 63), 75, {4, 2, 4}},    // Gemini, Libra, Aquarius
}};

// A body's label circle: its radius and its centre's distance outside the wheel's circle; labels
// spread along their ring keep this gap between their circles (outlines included).
constexpr int kLabelRadius = 35;
constexpr int kLabelOffset = 66;
constexpr int kLabelGap = 6;

// The transit wheel's left edge and the transit panel's corner on the circle page. The panel's
// weekday line, 60 units above it, stays below the wheel's lowest labels (401 under its centre).
constexpr int kTransitWheelLeft = 1270;
constexpr int kTransitPanelX = 1190;
constexpr int kTransitPanelY = -2000;

// Beyond this radius an aspect circle is a straight line to well under a page unit over the wheel, and
// its integer centre would no longer be representable.
constexpr double kMaxAspectRadius = 1e6;

}  // namespace

void DrawRadialLine(Canvas& dc, int R, int cx, int cy, int h, double lon) {
    const Point from = PolarPoint(cx, cy, R - h, lon);
    const Point to = PolarPoint(cx, cy, R, lon);
    dc.MoveTo(from.x, from.y);
    dc.LineTo(to.x, to.y);
}

void DrawBodyMarker(Canvas& dc, int n, int R, int cx, int cy, double lon) {
    DrawBodyMarker(dc, n, R, cx, cy, lon, lon);
}

void DrawBodyMarker(Canvas& dc, int n, int R, int cx, int cy, double lon, double labelLon) {
    const Color colour = BodyColour(n);
    dc.SetTextColor(colour);
    CanvasState state(dc);
    state.SetBkColor(kLabelYellow);
    state.SetBrush(SolidBrush(colour));
    DrawRadialLine(dc, R, cx, cy, 100, lon);
    const Point dot = PolarPoint(cx, cy, R, lon);
    const Point q = PolarPoint(cx, cy, R + kLabelOffset, labelLon);
    if (labelLon != lon) {
        // The leader runs from the dot to the label's centre; both cover its ends.
        CanvasState leader(dc);
        leader.SetPen(SolidPen(2, colour));
        dc.MoveTo(dot.x, dot.y);
        dc.LineTo(q.x, q.y);
    }
    Circle(dc, dot.x, dot.y, 16);
    dc.SetBrush(SolidBrush(kLabelYellow));
    Circle(dc, q.x, q.y, kLabelRadius);
    CentredText(dc, chart::BodyCode(n), q, 25, 20);
}

std::vector<double> SpreadLabels(const std::vector<double>& lons, double separationDeg) {
    const std::size_t n = lons.size();
    std::vector<double> labels(lons);
    if (n < 2) return labels;
    const double s = std::min(separationDeg, 360.0 / static_cast<double>(n));

    // The markers in order round the wheel, starting after the widest gap between neighbours, with
    // their longitudes unwrapped so they only grow; equal longitudes keep the order of their index.
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    std::vector<double> at(n);
    for (std::size_t i = 0; i < n; ++i) at[i] = astro::NormalizeDegrees(lons[i]);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return at[a] < at[b]; });
    std::size_t start = 0;
    double widest = -1.0;
    for (std::size_t k = 0; k < n; ++k) {
        const double next = k + 1 < n ? at[order[k + 1]] : at[order[0]] + 360.0;
        if (next - at[order[k]] > widest) widest = next - at[order[k]], start = (k + 1) % n;
    }
    std::rotate(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(start), order.end());
    std::vector<double> a(n);
    for (std::size_t k = 0; k < n; ++k) {
        a[k] = at[order[k]];
        if (k > 0 && a[k] < a[k - 1]) a[k] += 360.0;
    }

    // Runs of neighbouring labels, each spaced s apart about the mean of its markers' longitudes (the
    // placement nearest to the markers); runs that come closer than s to each other merge, also
    // across the start.
    struct Run {
        std::size_t first, count;
        double sum;
        double Centre() const { return sum / static_cast<double>(count); }
        double Low(double s) const { return Centre() - (static_cast<double>(count) - 1.0) * s / 2.0; }
        double High(double s) const { return Centre() + (static_cast<double>(count) - 1.0) * s / 2.0; }
    };
    std::vector<Run> runs;
    for (std::size_t k = 0; k < n; ++k) runs.push_back({k, 1, a[k]});
    for (bool merged = true; merged && runs.size() > 1;) {
        merged = false;
        for (std::size_t r = 0; r + 1 < runs.size(); ++r) {
            if (runs[r + 1].Low(s) - runs[r].High(s) < s - 1e-9) {
                runs[r].count += runs[r + 1].count;
                runs[r].sum += runs[r + 1].sum;
                runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(r) + 1);
                merged = true;
                break;
            }
        }
        if (merged || runs.size() < 2) continue;
        // The last run against the first one a turn on: the first run moves to the end.
        if (runs.front().Low(s) + 360.0 - runs.back().High(s) < s - 1e-9) {
            Run first = runs.front();
            runs.erase(runs.begin());
            for (std::size_t k = first.first; k < first.first + first.count; ++k) a[k] += 360.0;
            first.sum += 360.0 * static_cast<double>(first.count);
            // Renumber so the moved markers follow the last run's.
            std::rotate(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(first.count), a.end());
            std::rotate(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(first.count), order.end());
            for (Run& r : runs) r.first -= first.count;
            first.first = n - first.count;
            runs.push_back(first);
            merged = true;
        }
    }
    for (const Run& r : runs) {
        for (std::size_t j = 0; j < r.count; ++j) {
            const std::size_t k = r.first + j;
            const double placed = r.count == 1 ? a[k] : r.Low(s) + static_cast<double>(j) * s;
            // A label that stays over its marker keeps the marker's longitude exactly.
            labels[order[k]] = r.count == 1 ? lons[order[k]] : astro::NormalizeDegrees(placed);
        }
    }
    return labels;
}

void DrawBodyMarkers(Canvas& dc, const std::vector<double>& lons, int R, int cx, int cy) {
    const double chord = 2.0 * kLabelRadius + kLabelGap;
    const double separation =
        2.0 * std::asin(chord / (2.0 * (R + kLabelOffset))) * (180.0 / std::numbers::pi);
    const std::vector<double> labels = SpreadLabels(lons, separation);
    for (int n = static_cast<int>(lons.size()) - 1; n >= 0; --n) {
        const auto i = static_cast<std::size_t>(n);
        DrawBodyMarker(dc, n, R, cx, cy, lons[i], labels[i]);
    }
}

void DrawHouseNumbers(Canvas& dc, int r, int cx, int cy, int ascSign1) {
    char text[16];
    for (int i = 1; i <= 12; ++i) {
        const Point at = ScreenPoint(cx, cy, r, i * 30.0 + ascSign1 * 30.0 + 105.0);
        dc.SetTextColor(kHouseColours[static_cast<std::size_t>(i - 1)]);
        std::snprintf(text, sizeof text, "%d", i);
        CentredText(dc, text, at, 25, 20);
    }
}

void DrawSignSymbol(Canvas& dc, int s, int x, int y, int type) {
    CanvasState state(dc);
    state.SetPen(SolidPen(3, kBlack));
    state.SetBrush(SolidBrush(type >= 5 ? kBlack : kWhite));
    switch (type >= 5 ? type - 4 : type) {
        case 1:
            dc.Polygon({{x - s, y - s}, {x + s, y - s}, {x, y + s}});
            break;
        case 2:
            dc.Polygon({{x - s, y - s}, {x + s, y - s}, {x + s, y}, {x, y}, {x, y + s}, {x - s, y + s}});
            break;
        case 3:
            dc.Ellipse(x - s, y + s, x + s, y - s);
            break;
        case 4:
            dc.Rectangle(x - s, y + s, x + s, y - s);
            break;
        default:
            break;
    }
}

void DrawAspectArc(Canvas& dc, int type, int R, int cx, int cy, double lonFrom, double lonTo) {
    static constexpr std::array<Pen, 4> kPens = {SolidPen(2, Rgb(30, 150, 30)), SolidPen(2, kNavy),
                                                 SolidPen(2, kRed), DottedPen(1, kBlack)};
    if (type < 0 || type > 3) return;
    CanvasState state(dc);
    state.SetPen(kPens[static_cast<std::size_t>(type)]);
    if (type != 3) {
        const Point tip = PolarPoint(cx, cy, R, lonTo);
        for (const double side : {1.5, -1.5}) {
            const Point barb = PolarPoint(cx, cy, R - 30, lonTo + side);
            dc.MoveTo(tip.x, tip.y);
            dc.LineTo(barb.x, barb.y);
        }
    }

    // p > q, p - q the shorter angular distance between the bodies, at most 180.
    double a = lonTo;
    if (a < lonFrom) a += 360.0;
    double p = a, q = lonFrom;
    if (a - lonFrom > 180.0) p = lonFrom, q = a;
    if (p < q) p += 360.0;
    const double h = (p - q) / 2.0;

    const Point start = PolarPoint(cx, cy, R, q);
    dc.MoveTo(start.x, start.y);
    const double hRad = h * (std::numbers::pi / 180.0);
    const double radius = R * std::tan(hRad);
    if (h == 90.0 || !(radius <= kMaxAspectRadius)) {
        const Point end = PolarPoint(cx, cy, R, p);
        dc.LineTo(end.x, end.y);
        return;
    }
    // The circle crossing the wheel at right angles in both points: its centre lies on the bisector
    // at R / cos h, and the arc facing the wheel centre runs clockwise from the first point.
    const Point centre = ScreenPoint(cx, cy, R / std::cos(hRad), q + 150.0 + h);
    dc.AngleArc(centre.x, centre.y, static_cast<int>(radius), q + 60.0, -2.0 * (90.0 - h));
}

void DrawCircleChart(Canvas& dc, const chart::CQZDoc& doc, int a, int left, int top) {
    const int J = a / 3;
    const int R0 = 2 * a;
    const int cx = left + 2 * a;
    const int cy = top - 2 * a;
    const Pen grey = SolidPen(1, kGrey);
    const Pen black = SolidPen(3, kBlack);
    const Brush yellow = SolidBrush(kLightYellow);

    const Pen pagePen = dc.SetPen(grey);
    const Brush pageBrush = dc.SetBrush(yellow);
    dc.SetTextColor(kGrey);
    dc.SetBkColor(kLightYellow);

    // Outer ring of the nakshatras (yellow) and the pada ring (white).
    Circle(dc, cx, cy, R0 + J + 24);
    dc.SetBrush(kInitialBrush);
    Circle(dc, cx, cy, R0 + 24);
    for (int k = 0; k < 108; ++k) DrawRadialLine(dc, R0 + 24, cx, cy, 24, k * 10.0 / 3.0);
    for (int q = 0; q < 27; ++q) {
        DrawRadialLine(dc, R0 + J + 24, cx, cy, J, q * 40.0 / 3.0);
        const chart::NakshatraRow& row = chart::kNakshatras[static_cast<std::size_t>(q)];
        dc.SetTextColor(kGanaColours[static_cast<std::size_t>(row.gana)]);
        const Point at = ScreenPoint(cx, cy, R0 + 24 + a / 6, q * 40.0 / 3.0 + 150.0 + 20.0 / 3.0);
        CentredText(dc, row.code, at, 40, 20);
    }

    // The sign ring.
    dc.SetTextColor(kGrey);
    dc.SetPen(black);
    dc.SetBrush(yellow);
    Circle(dc, cx, cy, R0);
    dc.SetBrush(kInitialBrush);
    Circle(dc, cx, cy, R0 - J);
    for (int i = 0; i < 12; ++i) DrawRadialLine(dc, R0, cx, cy, J, 30.0 * i);

    // Inner figure: the two diameters and four pairs of arcs of circles through points of the circle at
    // R0 - J - 10, each pair turned by half a turn about the centre.
    dc.SetPen(grey);
    const int inner = R0 - J;
    dc.MoveTo(cx - inner, cy);
    dc.LineTo(cx + inner, cy);
    dc.MoveTo(cx, cy + inner);
    dc.LineTo(cx, cy - inner);
    for (const double phi : {210.0, 240.0}) {
        const Point pt = ScreenPoint(cx, cy, R0 - J - 10, phi);
        const int dx = cx - pt.x;
        const int dy = cy - pt.y;
        const int d2 = dx * dx + dy * dy;
        const int offset = d2 / dy;
        const int r = static_cast<int>(dx * std::sqrt(static_cast<double>(d2)) / dy);
        const Point mirror{2 * cx - pt.x, pt.y};
        dc.Arc(cx, cy - offset, r, mirror, pt);
        const Point turned{2 * cx - pt.x, 2 * cy - pt.y};
        const Point turnedMirror{pt.x, 2 * cy - pt.y};
        dc.Arc(cx, cy + offset, r, turnedMirror, turned);
    }

    // Elements of the signs: hatching over each sign and its symbol.
    for (const ElementGroup& group : kElementGroups) {
        for (int m = 0; m < 3; ++m) {
            const int mu = 120 * m + group.offset;
            {
                CanvasState hatch(dc);
                hatch.SetPen(SolidPen(1, group.pen));
                for (int k = -14; k <= 14; ++k) DrawRadialLine(dc, R0 - 3, cx, cy, J - 6, mu + k);
            }
            const Point at = PolarPoint(cx, cy, R0 - a / 6, mu);
            DrawSignSymbol(dc, J / 5, at.x, at.y, group.types[static_cast<std::size_t>(m)]);
        }
    }

    // The diagram of the sign rulers.
    dc.SetPen(grey);
    dc.SetBrush(kInitialBrush);
    dc.SetTextColor(kGrey);
    dc.SetBkColor(kWhite);
    struct RulerSpot {
        int body;
        Point at;
    };
    const std::array<RulerSpot, 7> rulers = {{
        {chart::kBodySaturn, {cx, cy + 3 * J}},
        {chart::kBodyJupiter, {cx, cy + 2 * J}},
        {chart::kBodyMars, {cx, cy + J}},
        {chart::kBodyVenus, {cx, cy - J}},
        {chart::kBodyMercury, {cx, cy - 2 * J}},
        {chart::kBodyMoon, {cx - 3 * J / 2, cy - 7 * J / 2}},
        {chart::kBodySun, {cx + 3 * J / 2, cy - 7 * J / 2}},
    }};
    for (const RulerSpot& spot : rulers) {
        Circle(dc, spot.at.x, spot.at.y, 35);
        CentredText(dc, chart::BodyCode(spot.body), spot.at, 25, 20);
    }
    struct SignSpot {
        const char* text;
        Rect rect;  // as given: (left, y1, right, y2)
    };
    const std::array<SignSpot, 12> signs = {{
        {"Ari", {cx - 2 * J, cy + 10, cx - J, cy + 55}},
        {"Tau", {cx - 2 * J, cy - 55, cx - J, cy - 10}},
        {"Sco", {cx + J, cy + 10, cx + 2 * J, cy + 55}},
        {"Lib", {cx + J, cy - 55, cx + 2 * J, cy - 10}},
        {"Pis", {cx - 3 * J / 2, cy + 3 * J / 2, cx - J / 2, cy + 3 * J / 2 + 45}},
        {"Sag", {cx + J / 2, cy + 3 * J / 2, cx + 3 * J / 2, cy + 3 * J / 2 + 45}},
        {"Aqu", {cx - 3 * J / 2, cy + 10 * J / 3, cx - J / 2, cy + 10 * J / 3 + 45}},
        {"Cap", {cx + J / 2, cy + 10 * J / 3, cx + 3 * J / 2, cy + 10 * J / 3 + 45}},
        {"Gem", {cx - 3 * J / 2, cy - 3 * J / 2, cx - J / 2, cy - 3 * J / 2 - 45}},
        {"Vir", {cx + J / 2, cy - 3 * J / 2, cx + 3 * J / 2, cy - 3 * J / 2 - 45}},
        {"Can", {cx - J, cy - 3 * J, cx, cy - 3 * J - 45}},
        {"Leo", {cx, cy - 3 * J, cx + J, cy - 3 * J - 45}},
    }};
    for (const SignSpot& spot : signs) dc.DrawText(spot.text, spot.rect, kTextCentred);

    // House numbers with the page's pen, on white.
    dc.SetPen(pagePen);
    DrawHouseNumbers(dc, R0 - 3 * J / 2, cx, cy, doc.m_bodies[0].nSign + 1);

    // Aspects on the inner circle: sign aspects once per pair, then the full aspects of Sun .. Saturn.
    const int R = R0 - J;
    for (int i = 0; i < chart::kTallyBodies; ++i) {
        const chart::CBodyRecord& target = doc.m_bodies[i];
        for (int j = i + 1; j < chart::kTallyBodies; ++j)
            if (target.aAspect[j] == 3) DrawAspectArc(dc, 3, R, cx, cy, doc.m_bodies[j].dLon, target.dLon);
        for (int j = chart::kBodySun; j <= chart::kBodySaturn; ++j) {
            if (target.aAspect[j] != 1 && target.aAspect[j] != 4) continue;
            int type = BodyNature(j) == 1 ? 1 : 2;
            const int back = doc.m_bodies[j].aAspect[i];
            if (i >= chart::kBodySun && i <= chart::kBodySaturn && (back == 1 || back == 4) &&
                BodyNature(i) != BodyNature(j))
                type = 0;
            DrawAspectArc(dc, type, R, cx, cy, doc.m_bodies[j].dLon, target.dLon);
        }
    }

    // The title in the centre.
    dc.SetPen(black);
    dc.SetBrush(yellow);
    dc.SetTextColor(kBlack);
    dc.SetBkColor(kLightYellow);
    const Rect title{cx - J, cy - a / 6, cx + J, cy + a / 6};
    dc.Ellipse(title.left, title.top, title.right, title.bottom);
    dc.DrawText("R A S I", title, kTextCentred);

    // Bodies from Pluto down to the Lagna, so the Lagna lies on top.
    dc.SetBkColor(kWhite);
    dc.SetBrush(kInitialBrush);
    std::vector<double> lons;
    for (int n = 0; n <= chart::kBodyPluto; ++n) lons.push_back(doc.m_bodies[n].dLon);
    DrawBodyMarkers(dc, lons, R0, cx, cy);

    dc.SetPen(pagePen);
    dc.SetBrush(pageBrush);
}

void DrawVargaWheel(Canvas& dc, const chart::CQZDoc& doc, int left, int top, int c, const std::string& title,
                    int e) {
    const int f = c / 3;
    const int cx = left + c;
    const int cy = top - c;
    const Brush yellow = SolidBrush(kLightYellow);

    CanvasState state(dc);
    state.SetPen(SolidPen(3, kBlack));
    state.SetBrush(yellow);
    dc.SetTextColor(kBlack);
    dc.SetBkColor(kLightYellow);
    Circle(dc, cx, cy, c);
    dc.SetBrush(kInitialBrush);
    Circle(dc, cx, cy, c - f);
    dc.SetBrush(yellow);
    Circle(dc, cx, cy, c - 2 * f);
    CentredText(dc, title, {cx, cy}, 85, 20);

    if (e == 2) {
        // The hora chart has only two halves: the Moon's (Cancer) on the left, the Sun's (Leo) on the right.
        DrawRadialLine(dc, c, cx, cy, 2 * f, 120.0);
        DrawRadialLine(dc, c, cx, cy, 2 * f, 300.0);
        struct Half {
            const char* text;
            Color textColour, bk;
            int x;
        };
        const std::array<Half, 4> halves = {{
            {"Can", kBlue, kLightYellow, cx - (c - f / 2)},
            {"Mo", kBlue, kWhite, cx - (c - 3 * f / 2)},
            {"Leo", kRed, kLightYellow, cx + (c - f / 2)},
            {"Su", kRed, kWhite, cx + (c - 3 * f / 2)},
        }};
        for (const Half& half : halves) {
            dc.SetTextColor(half.textColour);
            dc.SetBkColor(half.bk);
            CentredText(dc, half.text, {half.x, cy}, 37, 20);
        }
    } else {
        for (int i = 0; i < 12; ++i) {
            DrawRadialLine(dc, c, cx, cy, 2 * f, 30.0 * i);
            dc.SetTextColor(kElementColours[static_cast<std::size_t>(i % 4)]);
            const Point at = ScreenPoint(cx, cy, c - f / 2, 30.0 * i + 165.0);
            CentredText(dc, chart::SignCode(i), at, 37, 20);
        }
        dc.SetBkColor(kWhite);
        DrawHouseNumbers(dc, c - 3 * f / 2, cx, cy, doc.m_bodies[0].aCharts[e].nSign + 1);
    }

    std::vector<double> lons;
    for (int n = 0; n <= chart::kBodyKetu; ++n) lons.push_back(doc.m_bodies[n].aCharts[e].dLon);
    DrawBodyMarkers(dc, lons, c, cx, cy);
}

void DrawCirclePage(Canvas& dc, const chart::CQZDoc& doc) {
    CanvasState state(dc);
    state.SetPen(SolidPen(2, kNavy));

    DrawCircleChart(dc, doc, 300, 150, -150);
    // The transit wheel's labels reach 401 units from its centre: 1570 keeps them inside the page's
    // right edge, clear of the natal wheel and of the positions table's corner.
    DrawVargaWheel(dc, doc, kTransitWheelLeft, -1230, 300, "TRANSIT", 0);

    dc.SetTextColor(kMaroon);
    dc.TextOut(1400, -50, "Natal Chart Data");
    dc.TextOut(1500, -870, "Transit Data");
    dc.TextOut(50, -1450, "Weekday:");
    dc.TextOut(50, -1500, "Ayanamsa:");
    dc.TextOut(50, -1550, "Sunrise:");
    dc.TextOut(610, -1550, "Sunset:");

    // The engine only for a precise chart: a classic chart's page stays as it always was.
    const std::string engine = chart::EngineLabel(doc);
    if (!engine.empty()) dc.TextOut(610, -1450, "Ephemeris:");

    dc.SetTextColor(kBlack);
    if (!engine.empty()) dc.TextOut(800, -1450, engine);
    dc.TextOut(240, -1500, doc.FormatAyanamsa());
    dc.TextOut(240, -1450, chart::CQZDoc::FormatWeekday(doc.m_natal.nWeekday));
    dc.TextOut(240, -1550, chart::CQZDoc::FormatMjd(doc.m_natalSun.dSunrise + doc.m_natal.dZone / 24.0));
    dc.TextOut(760, -1550, chart::CQZDoc::FormatMjd(doc.m_natalSun.dSunset + doc.m_natal.dZone / 24.0));
    dc.TextOut(50, -50, doc.FormatChartNumber());
    dc.TextOut(50, -100, doc.FormatCreated());
    // The data lines end a millimetre inside the page; a long name or place is drawn narrower.
    const auto dataLine = [&](int x, int y, const std::string& text) {
        FittedTextOut(dc, PageFont(), x, y, text, kPageWidth - 10 - x);
    };
    dataLine(1400, -100, doc.m_strName);
    dataLine(1400, -150, doc.m_strSecondName);
    dataLine(1400, -200, doc.FormatNatalDate());
    dataLine(1400, -250, doc.m_strPlace);
    dataLine(1400, -300, doc.FormatNatalPlace());
    dataLine(1500, -920, doc.m_strTransitName);
    // The transit moment carries its own era.
    dataLine(1500, -970, doc.FormatTransitDate());
    dataLine(1500, -1020, doc.FormatTransitPlace());
    dataLine(1500, -1070, doc.FormatPeriod());

    DrawDasaTable(dc, doc, 1500, -360, 50);
    DrawPositionsTable(dc, doc, 50, -1620);
    DrawTransitPanel(dc, doc, kTransitPanelX, kTransitPanelY);
    DrawUpagrahaTable(dc, doc, 50, -2340);
}

}  // namespace qz::drawing
