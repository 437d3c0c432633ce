// The square chart: its grid, the place of each sign's cell, the body lines of one to ten bodies, the
// Lagna's double diagonal, the arudha and special-lagna lines, and the square chart page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/qzdoc.h"
#include "drawing/square.h"
#include "recording_canvas.h"

namespace qz::drawing {
namespace {

using testing::Call;
using testing::Op;
using testing::RecordingCanvas;

constexpr Color kNavy = Rgb(0, 0, 127);
constexpr Color kGreen = Rgb(0, 127, 0);
constexpr Color kMaroon = Rgb(127, 0, 0);
constexpr Color kLightYellow = Rgb(255, 255, 220);
constexpr int kNoSign = 200;  // a sign value no cell has: keeps a body out of every cell

// A record with nothing in any cell of chart entry e: bodies, special lagnas and arudhas all moved out.
chart::CQZDoc EmptyChart(int e) {
    chart::CQZDoc doc;
    for (int n = 0; n < chart::kSignedBodies; ++n) doc.m_bodies[n].aCharts[e].nSign = kNoSign;
    for (auto& house : doc.m_houses) house.aTally[e][7] = kNoSign;
    return doc;
}

// Puts bodies into sign `sign` of entry e with the given ranks and sets the house tally to match. The
// Lagna's sign must already be set (it is the first body when listed).
void PutBodies(chart::CQZDoc& doc, int e, int sign, const std::vector<int>& bodies,
               const std::vector<int>& ranks) {
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        doc.m_bodies[bodies[i]].aCharts[e].nSign = static_cast<std::uint8_t>(sign);
        doc.m_bodies[bodies[i]].aCharts[e].nOrder = static_cast<std::uint8_t>(ranks[i]);
    }
    const int asc = doc.m_bodies[0].aCharts[e].nSign;
    doc.m_houses[(sign - asc + 24) % 12].aTally[e][0] = static_cast<std::uint8_t>(bodies.size());
}

std::vector<Call> TextsIn(const RecordingCanvas& dc, Color color) {
    std::vector<Call> out;
    for (const Call& c : dc.Of(Op::DrawText))
        if (c.textColor == color) out.push_back(c);
    return out;
}

TEST(SquareChart, EachSignHasItsCellClockwiseFromPiscesAndCellsAreDrawnFromPisces) {
    // The arudha of house h in sign h puts each house's label into the cell of sign h.
    const int e = 1, left = 50, top = -50, b = 240, m = b / 5;
    chart::CQZDoc doc = EmptyChart(e);
    doc.m_bodies[0].aCharts[e].nSign = 0;
    for (int h = 0; h < 12; ++h) doc.m_houses[h].aTally[e][7] = static_cast<std::uint8_t>(h);
    RecordingCanvas dc;
    DrawSquareChart(dc, doc, left, top, b, e, "");

    struct Case {
        const char* label;
        int column, row;
    };
    // Pisces first, then Aries .. Aquarius, each with the cell the grid gives it.
    const Case expected[] = {{"UL", 0, 0}, {"AL", 1, 0}, {"A2", 2, 0},  {"A3", 3, 0},
                             {"A4", 3, 1}, {"A5", 3, 2}, {"A6", 3, 3},  {"A7", 2, 3},
                             {"A8", 1, 3}, {"A9", 0, 3}, {"A10", 0, 2}, {"A11", 0, 1}};
    const std::vector<Call> lines = TextsIn(dc, kGreen);
    ASSERT_EQ(lines.size(), std::size(expected));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(expected[i].label);
        const int a = left + expected[i].column * b, t = top - expected[i].row * b;
        EXPECT_EQ(lines[i].text, expected[i].label);
        EXPECT_EQ(lines[i].rect, (Rect{a + 10, t - 4 * m, a + b - 10, t - 5 * m}));
        EXPECT_EQ(lines[i].format, kTextLeft | kTextVCentre | kTextSingleLine);
        EXPECT_EQ(lines[i].bkColor, kLightYellow);
    }
    for (int s = 0; s < 12; ++s)
        EXPECT_EQ(SquareCellOf(s), (GridCell{expected[(s + 1) % 12].column, expected[(s + 1) % 12].row}));
}

TEST(SquareChart, GridFillsBorderAndCentreText) {
    const int e = 9, left = 1020, top = -50, b = 240;
    const chart::CQZDoc doc = EmptyChart(e);
    RecordingCanvas dc;
    const Pen pagePen = SolidPen(2, kNavy);
    dc.SetPen(pagePen);
    DrawSquareChart(dc, doc, left, top, b, e, "\nD - 9\n\nNAVAMSA");

    const std::vector<Call> rects = dc.Of(Op::Rectangle);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].rect, (Rect{left, top, left + 4 * b, top - 4 * b}));
    EXPECT_EQ(rects[0].brush, SolidBrush(kLightYellow));
    EXPECT_EQ(rects[0].pen, SolidPen(1, kWhite));
    EXPECT_EQ(rects[1].rect, (Rect{left + b, top - b, left + 3 * b, top - 3 * b}));
    EXPECT_EQ(rects[1].brush, SolidBrush(kWhite));

    const int r = left + 4 * b, btm = top - 4 * b;
    const std::pair<Point, Point> segments[] = {
        {{left, top}, {r, top}},
        {{r, top}, {r, btm}},
        {{r, btm}, {left, btm}},
        {{left, btm}, {left, top}},
        {{left, top - b}, {r, top - b}},
        {{left, top - 3 * b}, {r, top - 3 * b}},
        {{left, top - 2 * b}, {left + b, top - 2 * b}},
        {{left + 3 * b, top - 2 * b}, {r, top - 2 * b}},
        {{left + b, top}, {left + b, btm}},
        {{left + 3 * b, top}, {left + 3 * b, btm}},
        {{left + 2 * b, top}, {left + 2 * b, top - b}},
        {{left + 2 * b, top - 3 * b}, {left + 2 * b, btm}},
    };
    for (const auto& [p, q] : segments)
        EXPECT_TRUE(dc.HasLine(p, q)) << p.x << "," << p.y << " - " << q.x << "," << q.y;
    // Nothing else is lined: no Lagna in any cell, so no diagonals.
    for (const Call& c : dc.Of(Op::LineTo)) EXPECT_EQ(c.pen, SolidPen(2, kBlack));
    EXPECT_EQ(dc.Of(Op::LineTo).size(), std::size(segments));

    const std::vector<Call> centre = dc.Texts("\nD - 9\n\nNAVAMSA");
    ASSERT_EQ(centre.size(), 1u);
    EXPECT_EQ(centre[0].rect, (Rect{left + b + 10, top - b - 10, left + 3 * b - 10, top - 3 * b}));
    EXPECT_EQ(centre[0].format, kTextCentre | kTextWordBreak);
    EXPECT_EQ(centre[0].textColor, kBlack);

    EXPECT_EQ(dc.pen(), pagePen);
    EXPECT_EQ(dc.brush(), kInitialBrush);
    EXPECT_EQ(dc.bkColor(), kWhite);
}

TEST(SquareCell, BodyLinesForOneToTenBodies) {
    // Bodies 0 .. count-1 ranked in reverse, in the Lagna's sign; cell side 235 makes m = 47 odd, so the
    // two-line bands fall on half units and show the truncation toward zero.
    const int e = 3, a = 100, t = -50, b = 235, sign = 4;
    struct Band {
        const char* text;
        int y1, y2;
    };
    struct Case {
        int count;
        std::vector<Band> lines;
    };
    const Case cases[] = {
        {1, {{"Lagna", -144, -191}}},
        {2, {{"Sun", -120, -167}, {"Lagna", -167, -214}}},
        {3, {{"Moon", -97, -144}, {"Sun", -144, -191}, {"Lagna", -191, -238}}},
        {4, {{"Ma Mo Su", -120, -167}, {"La", -167, -214}}},
        {5, {{"Me Ma Mo", -120, -167}, {"Su La", -167, -214}}},
        {6, {{"Ju Me Ma", -120, -167}, {"Mo Su La", -167, -214}}},
        {7, {{"Ve Ju Me", -97, -144}, {"Ma Mo Su", -144, -191}, {"La", -191, -238}}},
        {8, {{"Sa Ve Ju", -97, -144}, {"Me Ma Mo", -144, -191}, {"Su La", -191, -238}}},
        {9, {{"Ra Sa Ve", -97, -144}, {"Ju Me Ma", -144, -191}, {"Mo Su La", -191, -238}}},
        {10, {}},  // more than the cell holds: no body lines
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        chart::CQZDoc doc = EmptyChart(e);
        doc.m_bodies[0].aCharts[e].nSign = sign;
        std::vector<int> bodies, ranks;
        for (int n = 0; n < c.count; ++n) {
            bodies.push_back(n);
            ranks.push_back(c.count - 1 - n);
        }
        PutBodies(doc, e, sign, bodies, ranks);
        RecordingCanvas dc;
        DrawSquareCell(dc, doc, a, t, b, sign, e);

        const std::vector<Call> lines = TextsIn(dc, kNavy);
        ASSERT_EQ(lines.size(), c.lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].text, c.lines[i].text);
            EXPECT_EQ(lines[i].rect, (Rect{a, c.lines[i].y1, a + b, c.lines[i].y2}));
            EXPECT_EQ(lines[i].format, kTextCentred);
            EXPECT_EQ(lines[i].bkColor, kLightYellow);
        }
        EXPECT_EQ(dc.bkColor(), kWhite);
    }
}

TEST(SquareCell, EmptySignDrawsNoBodyLines) {
    const int e = 1;
    chart::CQZDoc doc = EmptyChart(e);
    doc.m_bodies[0].aCharts[e].nSign = 0;
    PutBodies(doc, e, 0, {0}, {0});
    RecordingCanvas dc;
    DrawSquareCell(dc, doc, 0, 0, 240, 5, e);
    EXPECT_TRUE(TextsIn(dc, kNavy).empty());
    EXPECT_TRUE(dc.Of(Op::LineTo).empty());
}

TEST(SquareCell, LagnaSignCarriesTheDoubleDiagonalWithTheGridPen) {
    const int e = 1, left = 50, top = -50, b = 240, m = b / 5;
    chart::CQZDoc doc = EmptyChart(e);
    doc.m_bodies[0].aCharts[e].nSign = 7;  // Scorpio: cell (1, 3)
    PutBodies(doc, e, 7, {0}, {0});
    RecordingCanvas dc;
    DrawSquareChart(dc, doc, left, top, b, e, "");

    const int a = left + 1 * b, t = top - 3 * b;
    EXPECT_TRUE(dc.HasLine({a, t - m}, {a + m, t}));
    EXPECT_TRUE(dc.HasLine({a, t - m + 10}, {a + m - 10, t}));
    int diagonals = 0;
    for (const Call& c : dc.Of(Op::LineTo))
        if (c.from.x != c.at.x && c.from.y != c.at.y) {
            ++diagonals;
            EXPECT_EQ(c.pen, SolidPen(2, kBlack));
        }
    EXPECT_EQ(diagonals, 2);
    // The Lagna alone in its sign still writes its name in the middle band.
    const std::vector<Call> lines = dc.Texts("Lagna");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rect, (Rect{a, t - 2 * m, a + b, t - 3 * m}));
}

TEST(SquareCell, ArudhaAndSpecialLagnaLines) {
    const int e = 2, a = 100, t = -300, b = 240, m = b / 5, sign = 9;
    struct Case {
        std::vector<int> houses;    // arudhas falling in the sign
        std::vector<int> specials;  // special lagnas 0..5 (bodies 13..18) in the sign
        const char* arudhaLine;
        const char* specialLine;
    };
    const Case cases[] = {
        {{3, 9}, {}, "A4 A10", ""},
        {{11, 0}, {5, 0}, "AL UL", "BL Gk"},
        {{}, {1, 2, 3, 4}, "", "HL GL SL Md"},
        {{1, 2, 4, 5, 6, 7, 8, 10}, {}, "A2 A3 A5 A6 A7 A8 A9 A11", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arudhaLine);
        chart::CQZDoc doc = EmptyChart(e);
        doc.m_bodies[0].aCharts[e].nSign = 0;
        for (int h : c.houses) doc.m_houses[h].aTally[e][7] = sign;
        for (int k : c.specials) doc.m_bodies[chart::kBodyBhavaLagna + k].aCharts[e].nSign = sign;
        RecordingCanvas dc;
        DrawSquareCell(dc, doc, a, t, b, sign, e);

        const std::vector<Call> arudha = TextsIn(dc, kGreen);
        ASSERT_EQ(arudha.size(), 1u);
        EXPECT_EQ(arudha[0].text, c.arudhaLine);
        const std::vector<Call> special = TextsIn(dc, kMaroon);
        ASSERT_EQ(special.size(), 1u);
        EXPECT_EQ(special[0].text, c.specialLine);
        EXPECT_EQ(special[0].rect, (Rect{a + 10, t - 1, a + b - 10, t - m - 1}));
        EXPECT_EQ(special[0].format, kTextRight | kTextVCentre | kTextSingleLine);
        EXPECT_EQ(special[0].bkColor, kLightYellow);
        EXPECT_TRUE(TextsIn(dc, kNavy).empty());  // no bodies: only these lines
    }
}

TEST(SquarePage, NatalDataInTheD1CentreAndTheD9ChartBeside) {
    chart::CQZDoc doc;
    doc.NewDocumentAt(1173103629);
    RecordingCanvas dc;
    DrawSquarePage(dc, doc);

    const std::string lines[] = {
        doc.FormatChartNumber(),
        doc.m_strName,
        doc.m_strSecondName,
        doc.FormatNatalDate(),
        doc.m_strPlace,
        doc.FormatNatalPlace(),
        std::string("Week Day: ") + chart::CQZDoc::FormatWeekday(doc.m_natal.nWeekday)};
    EXPECT_EQ(lines[0], "CHART No. 1");
    EXPECT_EQ(lines[5], "43n08 131e54 Zone:10");
    EXPECT_EQ(lines[6].rfind("Week Day: ", 0), 0u);
    EXPECT_GT(lines[6].size(), std::string("Week Day: ").size());
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(lines[i]);
        bool found = false;
        const Rect rect{270, -320 - 60 * i, 750, -380 - 60 * i};
        for (const Call& c : dc.Texts(lines[i]))
            if (c.op == Op::DrawText && c.rect == rect) {
                found = true;
                EXPECT_EQ(c.format, kTextCentred);
                EXPECT_EQ(c.textColor, kBlack);
                EXPECT_EQ(c.bkColor, kWhite);
            }
        EXPECT_TRUE(found);
    }

    // The navamsa text fills the D-9 square's centre block; each square marks its own Lagna's cell.
    const std::string navamsa =
        "\nD - 9\n\nNAVAMSA\n\nMarriage and everything related to spouse(s), dharma, interaction with other "
        "people, basic skills, inner self";
    const std::vector<Call> centre = dc.Texts(navamsa);
    ASSERT_EQ(centre.size(), 1u);
    EXPECT_EQ(centre[0].rect, (Rect{1250, -300, 1710, -770}));
    const int m = 48;
    for (const auto& [left, e] : {std::pair{30, 1}, std::pair{1000, 9}}) {
        const GridCell cell = SquareCellOf(doc.m_bodies[0].aCharts[e].nSign);
        const int a = left + cell.column * 240, t = -50 - cell.row * 240;
        EXPECT_TRUE(dc.HasLine({a, t - m}, {a + m, t})) << "entry " << e;
    }
}

}  // namespace
}  // namespace qz::drawing
