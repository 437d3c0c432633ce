// The side panels: their rectangles and rows, the position row's columns and retrograde mark, the dasa
// dates, the transit panel's lunar texts (lunar day, tithi, Amavasya and Poornima, pada of the zodiac),
// the astakavarga mini charts and the karaka lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "chart/moment.h"
#include "chart/qzdoc.h"
#include "drawing/pages.h"
#include "drawing/tables.h"
#include "drawing/text_metrics.h"
#include "recording_canvas.h"

namespace qz::drawing {
namespace {

using testing::Call;
using testing::Op;
using testing::RecordingCanvas;

constexpr Color kLightYellow = Rgb(255, 255, 220);
constexpr Color kMaroon = Rgb(127, 0, 0);
constexpr Color kNavy = Rgb(0, 0, 127);
constexpr Color kRed = Rgb(255, 0, 0);
const Pen kPagePen = SolidPen(2, kNavy);

// The single TextOut at (x, y); fails the test when there is none or more than one.
Call TextAt(const RecordingCanvas& dc, int x, int y) {
    std::vector<Call> found;
    for (const Call& c : dc.Of(Op::TextOut))
        if (c.at == Point{x, y}) found.push_back(c);
    EXPECT_EQ(found.size(), 1u) << "texts at (" << x << ", " << y << ")";
    return found.empty() ? Call{} : found.front();
}

std::string Date(double mjd) {
    const chart::CalendarDate d = chart::MjdToCalendar(mjd);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d.day, d.month, d.year);
    return buf;
}

// A canvas with the circle page's state: navy pen, a brush, text colour and background the panels
// must not leave changed.
RecordingCanvas PageCanvas() {
    RecordingCanvas dc;
    dc.SetPen(kPagePen);
    dc.SetBrush(SolidBrush(Rgb(1, 2, 3)));
    dc.SetTextColor(Rgb(4, 5, 6));
    dc.SetBkColor(Rgb(7, 8, 9));
    dc.Clear();
    return dc;
}

TEST(Panels, EachIsALightYellowRectangleInThePagePenAndRestoresTheState) {
    const chart::CQZDoc doc;
    const int x = 100, y = -500;
    struct Case {
        const char* name;
        std::function<void(Canvas&)> draw;
        Rect rect;
    };
    const std::vector<Case> cases = {
        {"positions",
         [&](Canvas& dc) { DrawPositionsTable(dc, doc, x, y); },
         {x - 10, y + 10, x + 1120, y - 700}},
        {"upagrahas",
         [&](Canvas& dc) { DrawUpagrahaTable(dc, doc, x, y); },
         {x - 10, y + 10, x + 1120, y - 480}},
        {"special",
         [&](Canvas& dc) { DrawSpecialPointsTable(dc, doc, x, y); },
         {x - 10, y + 10, x + 1120, y - 1000}},
        {"dasa step 50",
         [&](Canvas& dc) { DrawDasaTable(dc, doc, x, y, 50); },
         {x - 10, y + 10, x + 470, y - 500}},
        {"dasa step 60",
         [&](Canvas& dc) { DrawDasaTable(dc, doc, x, y, 60); },
         {x - 10, y + 10, x + 470, y - 600}},
        {"transit", [&](Canvas& dc) { DrawTransitPanel(dc, doc, x, y); }, {x - 10, y + 10, x + 780, y - 850}},
        {"karakas", [&](Canvas& dc) { DrawKarakaPanel(dc, doc, x, y); }, {x - 10, y + 10, x + 762, y - 875}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingCanvas dc = PageCanvas();
        c.draw(dc);
        const std::vector<Call> rects = dc.Of(Op::Rectangle);
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_EQ(rects[0].rect, c.rect);
        EXPECT_EQ(rects[0].pen, kPagePen);
        EXPECT_EQ(rects[0].brush, SolidBrush(kLightYellow));
        // Every line of the panel is drawn with the page's pen too.
        for (const Call& line : dc.Of(Op::LineTo)) EXPECT_EQ(line.pen, kPagePen);
        EXPECT_EQ(dc.pen(), kPagePen);
        EXPECT_EQ(dc.brush(), SolidBrush(Rgb(1, 2, 3)));
        EXPECT_EQ(dc.textColor(), Rgb(4, 5, 6));
        EXPECT_EQ(dc.bkColor(), Rgb(7, 8, 9));
    }
}

// A Mars at Scorpio 12 05'30.5", retrograde, in house 8, navamsa Gemini, Anuradha pada 2.
chart::CQZDoc RetrogradeMars() {
    chart::CQZDoc doc;
    chart::CBodyRecord& mars = doc.m_bodies[chart::kBodyMars];
    mars.nSign = 7;
    mars.nDeg = 12;
    mars.nMin = 5;
    mars.dSec = 30.5;
    mars.nHouse = 7;
    mars.nNavSign = 2;
    mars.nNakshatra = 16;
    mars.nPada = 1;
    mars.bRetro = 1;
    return doc;
}

TEST(PositionsTable, HeaderSeparatorsAndTheColumnsOfARow) {
    const chart::CQZDoc doc = RetrogradeMars();
    const int x = 50, y = -1620;
    RecordingCanvas dc = PageCanvas();
    DrawPositionsTable(dc, doc, x, y);

    struct Column {
        int dx;
        const char* header;
        const char* mars;  // Mars is the fourth row (y - 200)
    };
    const Column columns[] = {
        {0, "Planet", "Mars"},
        {175, "Pl", "Ma"},
        {240, "Longitude",
         "Sco 12\xB0"
         "05'30.5\" R"},
        {560, "Hm", "H08"},
        {640, "Nav", "Gem"},
        {735, "Naksatra", "ANU"},
        {830, nullptr, "Z17(Sa)"},  // Anuradha, the 17th nakshatra, under Saturn
        {980, "Pada", "P2(Me)"},    // the lord of the navamsa sign Gemini
    };
    for (const Column& c : columns) {
        SCOPED_TRACE(c.dx);
        if (c.header != nullptr) {
            const Call header = TextAt(dc, x + c.dx, y);
            EXPECT_EQ(header.text, c.header);
            EXPECT_EQ(header.textColor, kMaroon);
        }
        const Call row = TextAt(dc, x + c.dx, y - 200);
        EXPECT_EQ(row.text, c.mars);
        EXPECT_EQ(row.textColor, kBlack);
    }

    // Rows of Lagna .. Pluto in their order; a body moving forwards has a blank where the "R" stands.
    const char* names[] = {"Lagna",  "Sun",  "Moon", "Mars",   "Mercury", "Jupiter", "Venus",
                           "Saturn", "Rahu", "Ketu", "Uranus", "Neptune", "Pluto"};
    for (int n = 0; n < 13; ++n) EXPECT_EQ(TextAt(dc, x, y - 50 * (n + 1)).text, names[n]);
    EXPECT_EQ(TextAt(dc, x + 240, y - 50).text,
              "Ari  0\xB0"
              "00'0.0\"  ");
    EXPECT_EQ(dc.Of(Op::TextOut).size(), 8u * 13u + 7u);  // thirteen rows and the header

    for (const int dy : {45, 195, 545}) EXPECT_TRUE(dc.HasLine({x - 10, y - dy}, {x + 1120, y - dy})) << dy;
    for (const Call& t : dc.Of(Op::TextOut)) EXPECT_EQ(t.bkColor, kLightYellow) << t.text;
}

TEST(PointTables, RowsOfUpagrahasSpecialLagnasAndSahams) {
    chart::CQZDoc doc;
    doc.m_points[14].nSign = 3;  // Ym.Ghantaka at Cancer 1 02'03.4"
    doc.m_points[14].nDeg = 1;
    doc.m_points[14].nMin = 2;
    doc.m_points[14].dSec = 3.4;
    const int x = 50, y = -2340;

    RecordingCanvas up;
    DrawUpagrahaTable(up, doc, x, y);
    EXPECT_EQ(TextAt(up, x, y).text, "Dhuma");
    EXPECT_EQ(TextAt(up, x + 175, y).text, "Dh");
    // The longest name is fitted to its column, on the row's baseline (see PositionNames below).
    ASSERT_EQ(up.Texts("Ym.Ghantaka").size(), 1u);
    EXPECT_EQ(up.Texts("Ym.Ghantaka")[0].at.x, x);
    // No retrograde column: the longitude ends with the format's own space.
    EXPECT_EQ(TextAt(up, x + 240, y - 400).text,
              "Can  1\xB0"
              "02'3.4\" ");
    EXPECT_EQ(up.Of(Op::TextOut).size(), 9u * 8u);
    EXPECT_TRUE(up.Of(Op::LineTo).empty());

    RecordingCanvas sp;
    DrawSpecialPointsTable(sp, doc, x, y);
    struct Row {
        int dy;
        const char* name;
        const char* code;
    };
    const Row rows[] = {
        {0, "Bhava L", "BL"},   {250, "Gulika", "Gk"}, {300, "Punya", "Pu"},
        {350, "Gaurava", "Gr"}, {950, "Vivaha", "Vi"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(TextAt(sp, x, y - r.dy).text, r.name);
        EXPECT_EQ(TextAt(sp, x + 175, y - r.dy).text, r.code);
    }
    EXPECT_EQ(TextAt(sp, x + 240, y).text,
              "Ari  0\xB0"
              "00'0.0\"  ");  // a body: with the blank "R"
    EXPECT_EQ(TextAt(sp, x + 240, y - 300).text,
              "Ari  0\xB0"
              "00'0.0\" ");  // a saham: without
    EXPECT_EQ(sp.Of(Op::TextOut).size(), 20u * 8u);
    EXPECT_TRUE(sp.HasLine({x - 10, y - 295}, {x + 1120, y - 295}));
}

// Each text of a position row ends at least a millimetre before the next text of its row starts (the
// last one before the table's right edge): the names in their column, narrower where they are long,
// and the widest value of every other column.
TEST(PositionTables, EveryTextStaysInItsColumn) {
    chart::CQZDoc doc;
    // The widest values: Gemini 29 59'59.9" retrograde, navamsa Gemini, Rohini under the Moon, the
    // fourth pada of a Moon-ruled navamsa.
    for (chart::CBodyRecord& b : doc.m_bodies) {
        b.nSign = 2, b.nDeg = 29, b.nMin = 59, b.dSec = 59.94, b.bRetro = 1;
        b.nNavSign = 2, b.nNakshatra = 3, b.nPada = 3;
    }
    for (chart::SpecialPoint& p : doc.m_points) {
        p.nSign = 2, p.nDeg = 29, p.nMin = 59, p.dSec = 59.94;
        p.nNavSign = 3, p.nNakshatra = 3, p.nPada = 3;
    }
    const int x = 40, y = -1000, right = x + 1120;
    struct Table {
        const char* name;
        std::function<void(Canvas&)> draw;
    };
    const Table tables[] = {
        {"positions", [&](Canvas& dc) { DrawPositionsTable(dc, doc, x, y); }},
        {"upagrahas", [&](Canvas& dc) { DrawUpagrahaTable(dc, doc, x, y); }},
        {"special points", [&](Canvas& dc) { DrawSpecialPointsTable(dc, doc, x, y); }},
    };
    const Font page = PageFont();
    int fitted = 0;
    for (const Table& t : tables) {
        SCOPED_TRACE(t.name);
        RecordingCanvas dc;
        t.draw(dc);
        // The texts of each row by their row's baseline, left to right.
        std::map<int, std::vector<Call>> rows;
        for (const Call& c : dc.Of(Op::TextOut))
            rows[c.at.y - FontAscent(c.font) + FontAscent(page)].push_back(c);
        for (auto& [row, texts] : rows) {
            SCOPED_TRACE(row);
            EXPECT_EQ((y - row) % 50, 0);
            std::sort(texts.begin(), texts.end(),
                      [](const Call& a, const Call& b) { return a.at.x < b.at.x; });
            for (std::size_t i = 0; i < texts.size(); ++i) {
                const Call& c = texts[i];
                SCOPED_TRACE(c.text);
                const int next = i + 1 < texts.size() ? texts[i + 1].at.x : right;
                EXPECT_LE(c.at.x + TextWidth(c.font, c.text), next - 10);
                // The system's own name, whole: narrower only where the page font is too wide for it.
                if (c.font == page) continue;
                ++fitted;
                EXPECT_EQ(c.at.x, x);
                EXPECT_EQ(c.font.face, page.face);
                EXPECT_GT(TextWidth(page, c.text), 165);
                EXPECT_GE(c.font.height, page.height / 2);
            }
        }
    }
    // Indrachapa, Arthaprahara and Ym.Ghantaka; Parivesha ("PariveshaPv" before) now fits as it is.
    EXPECT_EQ(fitted, 3);
}

TEST(DasaTable, NinePeriodsFromBeforeBirthCovering120Years) {
    chart::CQZDoc doc;
    doc.m_natal.dMjd = 51544.5;
    doc.m_dYearLength = 360.0;
    // Half-way through Bharani (Venus, 20 years): ten years of the first period lie before birth.
    doc.m_bodies[chart::kBodyMoon].dLon = 20.0;
    const double start = 51544.5 - 10 * 360.0;

    for (const int step : {50, 60}) {
        SCOPED_TRACE(step);
        const int x = 1500, y = -360;
        RecordingCanvas dc;
        DrawDasaTable(dc, doc, x, y, step);
        const Call title = TextAt(dc, x, y);
        EXPECT_EQ(title.text, "Vimsottari Dasa");
        EXPECT_EQ(title.textColor, kMaroon);
        EXPECT_TRUE(dc.HasLine({x - 10, y - 45}, {x + 470, y - 45}));

        const char* lords[] = {"Ve", "Su", "Mo", "Ma", "Ra", "Ju", "Sa", "Me", "Ke"};
        const int years[] = {20, 6, 10, 7, 18, 16, 19, 17, 7};
        double s = start;
        for (int i = 0; i < 9; ++i) {
            const int row = y - step * (i + 1);
            EXPECT_EQ(TextAt(dc, x, row).text, lords[i]);
            EXPECT_EQ(TextAt(dc, x + 65, row).text, Date(s));
            s += years[i] * 360.0;
            EXPECT_EQ(TextAt(dc, x + 250, row).text, " - " + Date(s));
        }
        EXPECT_EQ(TextAt(dc, x + 65, y - step).text, "22.02.1990");  // 3600 days before noon of 1 Jan 2000
        EXPECT_EQ(TextAt(dc, x + 250, y - 9 * step).text, " - " + Date(start + 120 * 360.0));
    }
}

// A transit with the Sun at sunLon and the Moon at moonLon; every other transit entry at 0 Aries.
chart::CQZDoc Transit(double sunLon, double moonLon) {
    chart::CQZDoc doc;
    doc.m_bodies[chart::kBodySun].aCharts[0].dLon = sunLon;
    doc.m_bodies[chart::kBodyMoon].aCharts[0].dLon = moonLon;
    return doc;
}

TEST(TransitPanel, LunarDayTithiAndPadaOfTheZodiac) {
    struct Case {
        double sun, moon;
        const char* nakshatra;
        const char* pada;
        const char* day;
        const char* tithi;
    };
    const Case cases[] = {
        // New moon: elongation just under 360.
        {0.0, 359.9, "Revati - Z27(Me) (99.2%)", "P4 - N108 (97.0%) Sound: \"CHI\"",
         "D30 - Q4 (quarter) (99.2%)", "T15 -  Amavasya"},
        // Just before the full moon.
        {10.25, 190.0, "Swati - Z15(Ra) (25.0%)", "P2 - N058 (0.0%) Sound: \"RAY\"",
         "D15 - Q2 (quarter) (97.9%)", "T15 -  Poornima"},
        // Just after it the dark half begins.
        {0.0, 180.6, "Chitra - Z14(Ma) (54.5%)", "P3 - N055 (18.0%) Sound: \"RA\"",
         "D16 - Q3 (quarter) (5.0%)", "T01 - Krishna Pratipat"},
        // Across 0 Aries: the Sun at 350, the Moon at 5, an elongation of 15.
        {350.0, 5.0, "Aswini - Z01(Ke) (37.5%)", "P2 - N002 (50.0%) Sound: \"CHAY\"",
         "D02 - Q1 (quarter) (25.0%)", "T02 - Shukla Dwiteeya"},
        {0.0, 167.0, "Hasta - Z13(Mo) (52.5%)", "P3 - N051 (10.0%) Sound: \"NA\"",
         "D14 - Q2 (quarter) (91.7%)", "T14 - Shukla Chaturdashi"},
    };
    const int x = 1210, y = -1970;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moon);
        RecordingCanvas dc;
        DrawTransitPanel(dc, Transit(c.sun, c.moon), x, y);
        EXPECT_EQ(TextAt(dc, x + 200, y - 650).text, c.nakshatra);
        EXPECT_EQ(TextAt(dc, x + 200, y - 700).text, c.pada);
        EXPECT_EQ(TextAt(dc, x + 200, y - 750).text, c.day);
        EXPECT_EQ(TextAt(dc, x + 200, y - 800).text, c.tithi);
    }
}

// Every text of the transit panel stays inside the panel, a millimetre from its right edge, for the
// Moon in every pada (at its start and just before its end, the "100.0%" that rounding gives) and every
// lunar day: the long pada lines are drawn narrower, on their row's baseline.
TEST(TransitPanel, EveryTextStaysInsideThePanel) {
    const int x = 1190, y = -1970;
    const Font page = PageFont();
    int fitted = 0;
    for (int q = 0; q < 108; ++q) {
        for (const double into : {0.0001, 0.99999}) {
            const double moon = (q + into) * 10.0 / 3.0;
            chart::CQZDoc doc = Transit(std::fmod(moon + 200.0 - q * 7.0, 360.0), moon);
            for (int n = 0; n < 10; ++n) {
                chart::ChartEntry& e = doc.m_bodies[n].aCharts[0];
                if (n != chart::kBodySun && n != chart::kBodyMoon) e.dLon = 89.99;  // Gemini 29 59.9'
                e.nSign = 2, e.nHouse = 11, e.nNakshatra = 3;
            }
            RecordingCanvas dc;
            DrawTransitPanel(dc, doc, x, y);
            for (const Call& c : dc.Of(Op::TextOut)) {
                if (c.at.y > y + 10) continue;  // the weekday line above the panel
                EXPECT_LE(c.at.x + TextWidth(c.font, c.text), x + 780 - 10) << c.text;
                if (c.font == page) continue;
                ++fitted;
                EXPECT_EQ(c.at.x, x + 200) << c.text;
                EXPECT_EQ(c.at.y - FontAscent(c.font) + FontAscent(page), y - 700) << c.text;
            }
        }
    }
    EXPECT_GT(fitted, 0);  // the longest sounds do not fit as they are
}

TEST(TransitPanel, BodyRowsLabelsSunTimesAndWeekday) {
    chart::CQZDoc doc;
    chart::ChartEntry& venus = doc.m_bodies[chart::kBodyVenus].aCharts[0];
    venus.dLon = 45.5;  // Taurus 15 30.0', Rohini, navamsa Taurus
    venus.nSign = 1;
    venus.nHouse = 4;
    venus.nNakshatra = 3;
    doc.m_bodies[chart::kBodyMoon].aCharts[1].nSign = 10;  // natal Moon in Aquarius: Taurus is its 4th
    doc.m_transit.nWeekday = 3;
    doc.m_transit.dZone = 6.0;
    doc.m_transitSun.dSunrise = 51544.0;
    doc.m_transitSun.dSunset = 51544.5;
    const int x = 1210, y = -1970;
    RecordingCanvas dc;
    DrawTransitPanel(dc, doc, x, y);

    const int row = y - 350;  // Venus, the seventh row
    struct Text {
        int dx, dy;
        const char* text;
        Color color;
    };
    const Text texts[] = {
        {0, 0, "Pl", kMaroon},
        {80, 0, "Longitude", kMaroon},
        {310, 0, "Naksatra", kMaroon},
        {600, 0, "Hm", kMaroon},
        {690, 0, "Tran", kMaroon},
        {0, -550, "Sunrise", kMaroon},
        {0, -800, "Tithi", kMaroon},
        {0, -500, "Ke", kBlack},
        {0, row - y, "Ve", kBlack},
        {80, row - y,
         "Tau 15\xB0"
         "30.0' ",
         kBlack},
        {310, row - y, "Z04(Mo)", kBlack},
        {460, row - y, "P2(Ve)", kBlack},
        {600, row - y, "H05", kBlack},
        {690, row - y, "T04 ", kBlack},
        {200, -550, "01.01.2000 06:00:00", kBlack},
        {200, -600, "01.01.2000 18:00:00", kBlack},
    };
    for (const Text& t : texts) {
        SCOPED_TRACE(t.text);
        const Call c = TextAt(dc, x + t.dx, y + t.dy);
        EXPECT_EQ(c.text, t.text);
        EXPECT_EQ(c.textColor, t.color);
        EXPECT_EQ(c.bkColor, kLightYellow);
    }
    // The weekday stands above the panel, on white.
    const Call label = TextAt(dc, x, y + 60);
    EXPECT_EQ(label.text, "Weekday:");
    EXPECT_EQ(label.textColor, kMaroon);
    EXPECT_EQ(label.bkColor, kWhite);
    const Call day = TextAt(dc, x + 170, y + 60);
    EXPECT_EQ(day.text, "Wednesday");
    EXPECT_EQ(day.textColor, kBlack);
    EXPECT_EQ(day.bkColor, kWhite);

    for (const int dy : {45, 195, 545}) EXPECT_TRUE(dc.HasLine({x - 10, y - dy}, {x + 780, y - dy})) << dy;
    EXPECT_TRUE(dc.HasLine({x + 190, y - 545}, {x + 190, y - 850}));
}

TEST(Astakavarga, MiniChartCellsColoursAndLines) {
    chart::CQZDoc doc;
    for (int k = 0; k < 9; ++k)
        for (int s = 0; s < 12; ++s)
            doc.m_bodies[k].aCharts[1].aBindu[s] = static_cast<std::uint8_t>(10 * k + s);
    doc.m_bodies[0].aCharts[1].nSign = 5;  // the Lagna's sign is never marked on the totals
    doc.m_bodies[3].aCharts[1].nSign = 7;  // Mars in Scorpio

    // Top-left corner of each sign's cell, from Pisces in the top-left corner clockwise.
    struct Cell {
        int sign, dx, dy, w, h;
    };
    const Cell cells[] = {
        {11, 0, 0, 62, 62},   {0, 62, 0, 63, 62},    {1, 125, 0, 63, 62},   {2, 188, 0, 62, 62},
        {3, 188, 62, 62, 63}, {4, 188, 125, 62, 63}, {5, 188, 188, 62, 62}, {6, 125, 188, 63, 62},
        {7, 62, 188, 63, 62}, {8, 0, 188, 62, 62},   {9, 0, 125, 62, 63},   {10, 0, 62, 62, 63},
    };
    const int left = 300, top = -400;
    for (const int k : {0, 3}) {
        SCOPED_TRACE(k);
        RecordingCanvas dc;
        DrawAstakavargaChart(dc, doc, left, top, k);
        const std::vector<Call> texts = dc.Of(Op::DrawText);
        ASSERT_EQ(texts.size(), 13u);
        for (const Cell& cell : cells) {
            const Call& t = texts[static_cast<std::size_t>(cell.sign)];
            EXPECT_EQ(t.text, std::to_string(10 * k + cell.sign));
            EXPECT_EQ(t.rect,
                      (Rect{left + cell.dx, top - cell.dy, left + cell.dx + cell.w, top - cell.dy - cell.h}))
                << cell.sign;
            EXPECT_EQ(t.textColor, k == 3 && cell.sign == 7 ? kRed : kNavy) << cell.sign;
        }
        EXPECT_EQ(texts[12].text, k == 0 ? "SAV" : "Ma");
        EXPECT_EQ(texts[12].textColor, kMaroon);
        EXPECT_EQ(texts[12].rect, (Rect{left + 62, top - 62, left + 188, top - 188}));

        const std::vector<Call> rects = dc.Of(Op::Rectangle);
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_EQ(rects[0].rect, (Rect{left, top, left + 250, top - 250}));
        EXPECT_EQ(rects[0].pen.color, kWhite);
        EXPECT_EQ(rects[0].brush, SolidBrush(kLightYellow));
        // The middle band is split only beside the centre block, which stays open.
        EXPECT_TRUE(dc.HasLine({left, top - 125}, {left + 62, top - 125}));
        EXPECT_TRUE(dc.HasLine({left + 125, top - 188}, {left + 125, top - 250}));
        EXPECT_TRUE(dc.HasLine({left + 62, top}, {left + 62, top - 250}));
        EXPECT_TRUE(dc.HasLine({left + 250, top}, {left + 250, top - 250}));
        for (const Call& line : dc.Of(Op::LineTo)) {
            EXPECT_EQ(line.pen.color, kBlack);
            const bool crossesCentre = (line.from.y == top - 125 && line.at.y == top - 125 &&
                                        std::min(line.from.x, line.at.x) < left + 188 &&
                                        std::max(line.from.x, line.at.x) > left + 62);
            EXPECT_FALSE(crossesCentre);
        }
    }
}

TEST(Astakavarga, PanelHeaderAndTheNineChartsInTheirPlaces) {
    const chart::CQZDoc doc;
    const int x = 1220, y = -1030;
    RecordingCanvas dc = PageCanvas();
    DrawAstakavargaPanel(dc, doc, x, y);
    const Call title = TextAt(dc, x, y);
    EXPECT_EQ(title.text, "Astakavarga for D - 1");
    EXPECT_EQ(title.textColor, kMaroon);
    const std::vector<Call> rects = dc.Of(Op::Rectangle);
    ASSERT_EQ(rects.size(), 10u);
    EXPECT_EQ(rects[0].rect, (Rect{x, y + 10, x + 760, y - 45}));
    EXPECT_EQ(rects[0].pen, SolidPen(1, kBlack));

    const char* centres[] = {"SAV", "Su", "Mo", "Ma", "Me", "Ju", "Ve", "Sa", "Ra"};
    const Point corners[] = {{x, y - 55},  {x + 250, y - 55},  {x + 510, y - 55},
                             {x, y - 315}, {x + 250, y - 315}, {x + 510, y - 315},
                             {x, y - 575}, {x + 250, y - 575}, {x + 510, y - 575}};
    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE(k);
        const Point p = corners[k];
        EXPECT_EQ(rects[static_cast<std::size_t>(k + 1)].rect, (Rect{p.x, p.y, p.x + 250, p.y - 250}));
        const std::vector<Call> centre = dc.Texts(centres[k]);
        ASSERT_EQ(centre.size(), 1u);
        EXPECT_EQ(centre[0].rect, (Rect{p.x + 62, p.y - 62, p.x + 188, p.y - 188}));
    }
    EXPECT_EQ(dc.pen(), kPagePen);
}

TEST(KarakaPanel, TwoLinesEndingInACommaAndTheKarakamsa) {
    chart::CQZDoc doc;
    const int karakas[chart::kKarakaCount] = {7, 2, 1, 3, 4, 5, 6, 8};
    for (int i = 0; i < chart::kKarakaCount; ++i) doc.m_aKaraka[i] = karakas[i];
    doc.m_bodies[chart::kBodySaturn].aCharts[9].nSign = 8;  // the Atmakaraka's navamsa: Sagittarius
    const int x = 1220, y = -1875;
    RecordingCanvas dc;
    DrawKarakaPanel(dc, doc, x, y);

    const Call title = TextAt(dc, x, y);
    EXPECT_EQ(title.text, "Chara Karakas:");
    EXPECT_EQ(title.textColor, kMaroon);
    EXPECT_EQ(TextAt(dc, x, y - 50).text, "AK - Sa, AmK - Mo, BK - Su, MK - Ma, ");
    EXPECT_EQ(TextAt(dc, x, y - 100).text, "PiK - Me, PK - Ju, GK - Ve, DK - Ra, ");
    const Call karakamsa = TextAt(dc, x, y - 200);
    EXPECT_EQ(karakamsa.text, "Karakamsa - Sagitarius");
    EXPECT_EQ(karakamsa.textColor, kBlack);
}

}  // namespace
}  // namespace qz::drawing
