// The square chart and the square chart page.
#include "drawing/square.h"

#include <array>

#include "astro/angles.h"
#include "chart/names.h"
#include "drawing/pages.h"
#include "drawing/tables.h"
#include "drawing/text_metrics.h"

namespace qz::drawing {

namespace {

constexpr Color kLightYellow = Rgb(255, 255, 220);
constexpr Color kNavy = Rgb(0, 0, 127);
constexpr Color kGreen = Rgb(0, 127, 0);
constexpr Color kMaroon = Rgb(127, 0, 0);

constexpr int kPisces = 11;

// Cell of each sign, Aries first: the signs run clockwise from Pisces in the top-left corner.
constexpr std::array<GridCell, 12> kCells = {{
    {1, 0},  // Aries
    {2, 0},  // Taurus
    {3, 0},  // Gemini
    {3, 1},  // Cancer
    {3, 2},  // Leo
    {3, 3},  // Virgo
    {2, 3},  // Libra
    {1, 3},  // Scorpio
    {0, 3},  // Sagittarius
    {0, 2},  // Capricorn
    {0, 1},  // Aquarius
    {0, 0},  // Pisces
}};

// Arudha labels by house.
constexpr std::array<const char*, 12> kArudhaLabels = {"AL", "A2", "A3", "A4",  "A5",  "A6",
                                                       "A7", "A8", "A9", "A10", "A11", "UL"};

constexpr int kSpecialLagnaCount = 6;  // Bhava, Hora, Ghati and Sri Lagna, Mandi, Gulika
constexpr int kLinesPerCell = 3;
constexpr int kMaxItems = 9;  // three lines of three abbreviations

constexpr const char* kNavamsaText =
    "\nD - 9\n\nNAVAMSA\n\nMarriage and everything related to spouse(s), dharma, interaction with other "
    "people, basic skills, inner self";

void AppendWord(std::string& line, const char* word) {
    if (!line.empty()) line += ' ';
    line += word;
}

// The three body lines of a cell: full names one per line for up to three bodies, otherwise
// abbreviations, three to a line, in the order of their rank within the sign.
std::array<std::string, kLinesPerCell> BodyLines(const chart::CQZDoc& doc, int d, int e, int count) {
    std::array<std::string, kLinesPerCell> lines;
    std::array<std::string, chart::kTallyBodies> items;  // room for every ranked body
    for (int n = 0; n < chart::kTallyBodies; ++n) {
        const chart::ChartEntry& entry = doc.m_bodies[n].aCharts[e];
        if (entry.nSign != d) continue;
        const int order = entry.nOrder;
        if (count < kLinesPerCell + 1) {
            if (order < kLinesPerCell) lines[order] = chart::BodyName(n);
        } else if (order < chart::kTallyBodies) {
            items[order] = chart::BodyCode(n);
        }
    }
    if (count >= kLinesPerCell + 1 && count <= kMaxItems) {
        for (int i = 0; i < count; ++i) {
            std::string& line = lines[i / 3];
            line += items[i];
            if (i % 3 != 2 && i != count - 1) line += ' ';
        }
    }
    return lines;
}

}  // namespace

GridCell SquareCellOf(int sign) {
    return kCells[static_cast<std::size_t>(astro::Wrap(sign, 12))];
}

void DrawSquareCell(Canvas& dc, const chart::CQZDoc& doc, int a, int t, int b, int d, int e) {
    const int m = b / 5;
    const int asc = doc.m_bodies[chart::kBodyLagna].aCharts[e].nSign;
    const int house = astro::Wrap(d - asc, 12);
    const int count = doc.m_houses[house].aTally[e][0];
    const std::array<std::string, kLinesPerCell> lines = BodyLines(doc, d, e, count);

    dc.SetBkColor(kLightYellow);

    if (d == asc) {
        dc.MoveTo(a, t - m);
        dc.LineTo(a + m, t);
        dc.MoveTo(a, t - m + 10);
        dc.LineTo(a + m - 10, t);
    }

    dc.SetTextColor(kNavy);
    const auto band = [&](const std::string& line, double y1, double y2) {
        dc.DrawText(line, Rect{a, static_cast<int>(y1), a + b, static_cast<int>(y2)}, kTextCentred);
    };
    switch (count) {
        case 1:
            band(lines[0], t - 2 * m, t - 3 * m);
            break;
        case 2:
        case 4:
        case 5:
        case 6:
            band(lines[0], t - 1.5 * m, t - 2.5 * m);
            band(lines[1], t - 2.5 * m, t - 3.5 * m);
            break;
        case 3:
        case 7:
        case 8:
        case 9:
            band(lines[0], t - m, t - 2 * m);
            band(lines[1], t - 2 * m, t - 3 * m);
            band(lines[2], t - 3 * m, t - 4 * m);
            break;
        default:  // an empty sign, or more bodies than the cell has room for
            break;
    }

    std::string arudhas;
    for (int h = 0; h < chart::kHouseCount; ++h)
        if (doc.m_houses[h].aTally[e][7] == d)
            AppendWord(arudhas, kArudhaLabels[static_cast<std::size_t>(h)]);
    dc.SetTextColor(kGreen);
    dc.DrawText(arudhas, Rect{a + 10, t - 4 * m, a + b - 10, t - 5 * m},
                kTextLeft | kTextVCentre | kTextSingleLine);

    std::string specials;
    for (int k = 0; k < kSpecialLagnaCount; ++k)
        if (doc.m_bodies[chart::kBodyBhavaLagna + k].aCharts[e].nSign == d)
            AppendWord(specials, chart::PointCode(k));
    dc.SetTextColor(kMaroon);
    dc.DrawText(specials, Rect{a + 10, t - 1, a + b - 10, t - m - 1},
                kTextRight | kTextVCentre | kTextSingleLine);

    dc.SetBkColor(kWhite);
}

void DrawSquareChart(Canvas& dc, const chart::CQZDoc& doc, int left, int top, int b, int e,
                     const std::string& text) {
    const Pen gridPen = SolidPen(2, kBlack);
    const Pen whitePen = SolidPen(1, kWhite);
    const Brush yellowBrush = SolidBrush(kLightYellow);
    const Brush whiteBrush = SolidBrush(kWhite);

    const Pen previousPen = dc.SetPen(whitePen);
    const Brush previousBrush = dc.SetBrush(yellowBrush);
    dc.Rectangle(left, top, left + 4 * b, top - 4 * b);
    dc.SetBrush(whiteBrush);
    dc.Rectangle(left + b, top - b, left + 3 * b, top - 3 * b);

    dc.SetPen(gridPen);
    const int right = left + 4 * b;
    const int bottom = top - 4 * b;
    const auto line = [&](int x1, int y1, int x2, int y2) {
        dc.MoveTo(x1, y1);
        dc.LineTo(x2, y2);
    };
    dc.MoveTo(left, top);
    dc.LineTo(right, top);
    dc.LineTo(right, bottom);
    dc.LineTo(left, bottom);
    dc.LineTo(left, top);
    line(left, top - b, right, top - b);
    line(left, top - 3 * b, right, top - 3 * b);
    line(left, top - 2 * b, left + b, top - 2 * b);
    line(left + 3 * b, top - 2 * b, right, top - 2 * b);
    line(left + b, top, left + b, bottom);
    line(left + 3 * b, top, left + 3 * b, bottom);
    line(left + 2 * b, top, left + 2 * b, top - b);
    line(left + 2 * b, top - 3 * b, left + 2 * b, bottom);

    dc.SetTextColor(kBlack);
    dc.DrawText(text, Rect{left + b + 10, top - b - 10, left + 3 * b - 10, top - 3 * b},
                kTextCentre | kTextWordBreak);

    for (int i = 0; i < 12; ++i) {
        const int sign = (kPisces + i) % 12;
        const GridCell cell = SquareCellOf(sign);
        DrawSquareCell(dc, doc, left + cell.column * b, top - cell.row * b, b, sign, e);
    }

    dc.SetPen(previousPen);
    dc.SetBrush(previousBrush);
}

void DrawSquarePage(Canvas& dc, const chart::CQZDoc& doc) {
    const std::string weekday = std::string("Week Day: ") + chart::WeekdayName(doc.m_natal.nWeekday);

    // Everything stands 2 mm inside the page's right edge and 3 mm inside its left.
    DrawSquareChart(dc, doc, 30, -50, 240, 1, std::string());
    DrawSquareChart(dc, doc, 1000, -50, 240, 9, kNavamsaText);

    // The natal data in the centre block of the D-1 square.
    dc.SetTextColor(kBlack);
    dc.SetBkColor(kWhite);
    const std::array<std::string, 7> natal = {
        doc.FormatChartNumber(), doc.m_strName, doc.m_strSecondName, doc.FormatNatalDate(), doc.m_strPlace,
        doc.FormatNatalPlace(),  weekday,
    };
    // Each line stays inside the block, a millimetre from its sides: a long name or place is drawn
    // narrower.
    for (std::size_t i = 0; i < natal.size(); ++i) {
        const int y1 = -320 - 60 * static_cast<int>(i);
        const Rect block{270, y1, 750, y1 - 60};
        const FittedText line = FitText(PageFont(), natal[i], block.right - block.left - 20);
        CanvasState state(dc);
        if (!(line.font == PageFont())) state.SetFont(line.font);
        dc.DrawText(line.text, block, kTextCentred);
    }

    DrawPositionsTable(dc, doc, 40, -1030);
    DrawSpecialPointsTable(dc, doc, 40, -1750);
    DrawAstakavargaPanel(dc, doc, 1200, -1030);
    DrawKarakaPanel(dc, doc, 1200, -1875);
}

}  // namespace qz::drawing
