// The side panels of the circle and square chart pages.
#include "drawing/tables.h"

#include <cmath>
#include <string>

#include "astro/angles.h"
#include "astro/ephemeris.h"
#include "chart/dasa.h"
#include "chart/format.h"
#include "chart/moment.h"
#include "chart/names.h"
#include "drawing/pages.h"
#include "drawing/square.h"
#include "drawing/text_metrics.h"

namespace qz::drawing {

namespace {

using chart::Printf;

// Also set as the text background inside the panels, so the cell behind each drawn string blends
// with the rectangle PanelRect fills.
constexpr Color kPanelYellow = Rgb(255, 255, 220);
constexpr Color kMaroon = Rgb(127, 0, 0);
constexpr Color kNavy = Rgb(0, 0, 127);
constexpr Color kRed = Rgb(255, 0, 0);
// The page font's cell is 40 units high, which leaves 10 units between rows; the rules drawn at
// offsets ending in 45 fall in the middle of that gap. DrawDasaTable takes its row distance from
// the caller instead.
constexpr int kRow = 50;  // distance between the rows of every panel

// The columns of a position row, as offsets from the row's x, and the right edge of its tables. Each
// column leaves at least a millimetre before the next for its widest text; a name longer than its
// column is drawn narrower (FittedTextOut).
constexpr int kNameColumn = 0;
constexpr int kCodeColumn = 175;
constexpr int kLongitudeColumn = 240;
constexpr int kHouseColumn = 560;
constexpr int kNavamsaColumn = 640;
constexpr int kNakshatraColumn = 735;
constexpr int kLordColumn = 830;
constexpr int kPadaColumn = 980;
// Measured from the row's x, not from the panel's left edge, which lies 10 units further left; a
// table is therefore 1130 units wide.
constexpr int kPositionsRight = 1120;
constexpr int kColumnGap = 10;

// The transit panel: its right edge, the columns of the house and the house from the Moon, and the
// column of the lunar data below the positions, which runs to the panel's edge.
constexpr int kTransitRight = 780;
constexpr int kTransitHouseColumn = 600;
constexpr int kTransitMoonHouseColumn = 690;
constexpr int kTransitValueColumn = 200;

// The dasa table's right edge.
constexpr int kDasaRight = 470;

// The degree sign of code page 1251.
#define QZ_DEG "\xB0"

// The panel's light yellow rectangle, outlined with the current pen; the current brush is kept.
void PanelRect(Canvas& dc, int left, int top, int right, int bottom) {
    // Only the brush is replaced, and it comes back when the function returns, so the outline
    // depends on the pen the caller has selected beforehand.
    CanvasState state(dc);
    state.SetBrush(SolidBrush(kPanelYellow));
    dc.Rectangle(left, top, right, bottom);
}

void Line(Canvas& dc, int x1, int y1, int x2, int y2) {
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

// Abbreviation of the Vimsottari lord of nakshatra n.
const char* NakshatraLordCode(int n) {
    // The nine lords repeat in the same order through the 27 nakshatras, so the index is taken
    // modulo 9: nakshatra 10 (zero-based) has the lord at index 1.
    return chart::BodyCode(chart::kVimsottariLord[astro::Wrap(n, 9)]);
}

// Abbreviation of the lord of a sign.
const char* SignLordCode(int sign) {
    return chart::BodyCode(chart::kSigns[static_cast<std::size_t>(astro::Wrap(sign, 12))].ruler);
}

// One position row of a body (CBodyRecord) or a special point (SpecialPoint): both carry the same
// position fields. `retro` is the retrograde column's text, or null for a table without that column.
template <typename Record>
void PositionRow(Canvas& dc, const Record& r, const char* name, const char* code, const char* retro, int x,
                 int y) {
    // The closing space separates the seconds from the retrograde mark appended next.
    std::string lon = Printf("%s %2d" QZ_DEG "%02d'%02.1f\" ", chart::SignCode(r.nSign),
                             static_cast<int>(r.nDeg), static_cast<int>(r.nMin), r.dSec);
    if (retro != nullptr) lon += retro;
    // The name is the one text here of unpredictable width, so it alone is fitted, to 175 - 0 - 10
    // = 165 units; the other columns are drawn at full size.
    FittedTextOut(dc, PageFont(), x + kNameColumn, y, name, kCodeColumn - kNameColumn - kColumnGap);
    dc.TextOut(x + kCodeColumn, y, code);
    dc.TextOut(x + kLongitudeColumn, y, lon);
    // House, nakshatra and pada are stored from zero and printed from one: nHouse 0 appears as
    // H01.
    dc.TextOut(x + kHouseColumn, y, Printf("H%02d", r.nHouse + 1));
    dc.TextOut(x + kNavamsaColumn, y, chart::SignCode(r.nNavSign));
    dc.TextOut(x + kNakshatraColumn, y, chart::NakshatraCode(r.nNakshatra));
    dc.TextOut(x + kLordColumn, y, Printf("Z%02d(%s)", r.nNakshatra + 1, NakshatraLordCode(r.nNakshatra)));
    // The lord in brackets belongs to the navamsa sign, because a quarter of a nakshatra and a
    // navamsa are the same arc of 3 degrees 20 minutes.
    dc.TextOut(x + kPadaColumn, y, Printf("P%d(%s)", r.nPada + 1, SignLordCode(r.nNavSign)));
}

void BodyRow(Canvas& dc, const chart::CQZDoc& doc, int body, int x, int y) {
    const chart::CBodyRecord& b = doc.m_bodies[body];
    PositionRow(dc, b, chart::BodyName(body), chart::BodyCode(body), b.bRetro ? "R" : " ", x, y);
}

// One index selects the record, the name and the code, so m_points and both lookup functions have
// to keep the same order. The null drops the retrograde mark.
void PointRow(Canvas& dc, const chart::CQZDoc& doc, int point, int x, int y) {
    PositionRow(dc, doc.m_points[point], chart::PointName(point), chart::PointCode(point), nullptr, x, y);
}

std::string FormatDate(double mjd) {
    const chart::CalendarDate d = chart::MjdToCalendar(mjd);
    return Printf("%02d.%02d.%04d", d.day, d.month, d.year);
}

}  // namespace

void DrawPositionsTable(Canvas& dc, const chart::CQZDoc& doc, int x, int y) {
    CanvasState state(dc);
    // The rectangle goes first because its fill would cover the text. The header and 13 rows end
    // at y - 690 (Pluto's row starts at y - 650), 10 units above the bottom edge.
    PanelRect(dc, x - 10, y + 10, x + kPositionsRight, y - 700);
    // Lagna, Sun and Moon | the planets and nodes | Uranus, Neptune and Pluto.
    for (const int dy : {45, 195, 545}) Line(dc, x - 10, y - dy, x + kPositionsRight, y - dy);

    state.SetBkColor(kPanelYellow);
    state.SetTextColor(kMaroon);
    struct Header {
        int dx;
        const char* text;
    };
    // The lord column has no heading of its own; "Naksatra" stands over both it and the code
    // column.
    static constexpr Header kHeader[] = {
        {kNameColumn, "Planet"}, {kCodeColumn, "Pl"},     {kLongitudeColumn, "Longitude"},
        {kHouseColumn, "Hm"},    {kNavamsaColumn, "Nav"}, {kNakshatraColumn, "Naksatra"},
        {kPadaColumn, "Pada"},
    };
    for (const Header& h : kHeader) dc.TextOut(x + h.dx, y, h.text);

    state.SetTextColor(kBlack);
    // The body number doubles as the row number, with one row added for the header: Lagna (0) is
    // at y - 50, Pluto (12) at y - 650.
    for (int body = chart::kBodyLagna; body <= chart::kBodyPluto; ++body)
        BodyRow(dc, doc, body, x, y - kRow * (body + 1));
}

void DrawUpagrahaTable(Canvas& dc, const chart::CQZDoc& doc, int x, int y) {
    CanvasState state(dc);
    PanelRect(dc, x - 10, y + 10, x + kPositionsRight, y - 480);
    state.SetBkColor(kPanelYellow);
    state.SetTextColor(kBlack);
    // There is no header, so the first row is at y itself. Point 6 is the first upagraha.
    for (int i = 0; i < 9; ++i) PointRow(dc, doc, 6 + i, x, y - kRow * i);
}

void DrawSpecialPointsTable(Canvas& dc, const chart::CQZDoc& doc, int x, int y) {
    CanvasState state(dc);
    PanelRect(dc, x - 10, y + 10, x + kPositionsRight, y - 1000);
    state.SetBkColor(kPanelYellow);
    state.SetTextColor(kBlack);
    // Six rows end at y - 290, the rule follows at y - 295 and the sahams start at y - 300; adding
    // a row here means moving all three, and the panel's bottom edge.
    for (int i = 0; i < 6; ++i) BodyRow(dc, doc, chart::kBodyBhavaLagna + i, x, y - kRow * i);
    Line(dc, x - 10, y - 295, x + kPositionsRight, y - 295);
    for (int i = 0; i < 14; ++i) PointRow(dc, doc, 15 + i, x, y - 300 - kRow * i);
}

void DrawDasaTable(Canvas& dc, const chart::CQZDoc& doc, int x, int y, int step) {
    CanvasState state(dc);
    // Ten steps hold the title and nine periods. The rule under the title is fixed at y - 45, so a
    // step below 45 would put the first period above it.
    PanelRect(dc, x - 10, y + 10, x + kDasaRight, y - 10 * step);
    state.SetBkColor(kPanelYellow);
    state.SetTextColor(kMaroon);
    dc.TextOut(x, y, "Vimsottari Dasa");
    Line(dc, x - 10, y - 45, x + kDasaRight, y - 45);

    state.SetTextColor(kBlack);
    const chart::DasaPeriods dasas = chart::Dasas(doc);
    for (int i = 0; i < 9; ++i) {
        const chart::DasaPeriod& p = dasas[static_cast<std::size_t>(i)];
        const int row = y - step * (i + 1);
        // The period's lord is a position in the Vimsottari sequence, not a body number, and has
        // to go through the table first.
        dc.TextOut(x, row, chart::BodyCode(chart::kVimsottariLord[p.lord]));
        dc.TextOut(x + 65, row, FormatDate(p.start));
        dc.TextOut(x + 250, row, " - " + FormatDate(p.end));
    }
}

void DrawTransitPanel(Canvas& dc, const chart::CQZDoc& doc, int x, int y) {
    using astro::Frac;
    CanvasState state(dc);
    PanelRect(dc, x - 10, y + 10, x + kTransitRight, y - 850);
    // The last rule closes the ten body rows, which end at y - 540, and opens the block of lunar
    // data at y - 550.
    for (const int dy : {45, 195, 545}) Line(dc, x - 10, y - dy, x + kTransitRight, y - dy);
    Line(dc, x + 190, y - 545, x + 190, y - 850);

    state.SetTextColor(kMaroon);
    // The weekday line stands at y + 60, above the panel's top edge at y + 10, so its background
    // is the page's white; yellow is set again before the labels inside.
    state.SetBkColor(kWhite);
    dc.TextOut(x, y + 60, "Weekday:");
    state.SetBkColor(kPanelYellow);
    struct Label {
        int dx, dy;
        const char* text;
    };
    static constexpr Label kLabels[] = {
        {0, 0, "Pl"},
        {80, 0, "Longitude"},
        {310, 0, "Naksatra"},
        {kTransitHouseColumn, 0, "Hm"},
        {kTransitMoonHouseColumn, 0, "Tran"},
        {0, -550, "Sunrise"},
        {0, -600, "Sunset"},
        {0, -650, "Naksatra"},
        {0, -700, "Pada"},
        {0, -750, "Moon Day"},
        {0, -800, "Tithi"},
    };
    for (const Label& l : kLabels) dc.TextOut(x + l.dx, y + l.dy, l.text);

    state.SetTextColor(kBlack);
    // Entry 1 is the natal D-1 chart and entry 0 the transit: the "Tran" column counts from the
    // natal Moon to the transit sign.
    const int natalMoonSign = doc.m_bodies[chart::kBodyMoon].aCharts[1].nSign;
    for (int body = chart::kBodyLagna; body <= chart::kBodyKetu; ++body) {
        const chart::ChartEntry& t = doc.m_bodies[body].aCharts[0];
        const double lon = t.dLon;
        const int row = y - kRow * (body + 1);
        // Three navamsas fill ten degrees and the signs repeat every twelve of them: longitude
        // 100.25 gives 30.075, so 30 % 12 = 6, Libra.
        const int navSign = static_cast<int>(lon * 3.0 / 10.0) % 12;
        dc.TextOut(x, row, chart::BodyCode(body));
        // Degrees are truncated and the remainder shown as decimal minutes, so longitude 100.25
        // reads as 10 degrees 15.0' of Cancer.
        dc.TextOut(x + 80, row,
                   Printf("%s %2d" QZ_DEG "%04.1f' ", chart::SignCode(t.nSign),
                          static_cast<int>(Frac(lon / 30.0) * 30.0), Frac(lon) * 60.0));
        dc.TextOut(x + 310, row, Printf("Z%02d(%s)", t.nNakshatra + 1, NakshatraLordCode(t.nNakshatra)));
        // The longitude times 3/40 counts nakshatras of 13 degrees 20 minutes, and the fraction
        // times four gives the pada: 100.25 yields 7.51875, then 2.075, printed as P3.
        dc.TextOut(
            x + 460, row,
            Printf("P%d(%s)", 1 + static_cast<int>(4.0 * Frac(lon * 3.0 / 40.0)), SignLordCode(navSign)));
        dc.TextOut(x + kTransitHouseColumn, row, Printf("H%02d", t.nHouse + 1));
        // The count includes the Moon's own sign, so the same sign is T01. Wrap handles a negative
        // difference: transit Aries (0) from natal Pisces (11) is -11, wrapped to 1, printed as
        // T02.
        dc.TextOut(x + kTransitMoonHouseColumn, row,
                   Printf("T%02d ", astro::Wrap(t.nSign - natalMoonSign, 12) + 1));
    }

    // The lunar data fill the panel's lower part; a line longer than it (the pada line with a long
    // sound) is drawn narrower.
    const int value = x + kTransitValueColumn;
    const int valueWidth = kTransitRight - kColumnGap - kTransitValueColumn;
    const auto valueLine = [&](int dy, const std::string& text) {
        FittedTextOut(dc, PageFont(), value, y + dy, text, valueWidth);
    };
    // The zone is in hours and the sunrise and sunset are in days, hence the division: 6 hours
    // become 0.25.
    const double zone = doc.m_transit.dZone / 24.0;
    valueLine(-550, chart::CQZDoc::FormatMjd(doc.m_transitSun.dSunrise + zone));
    valueLine(-600, chart::CQZDoc::FormatMjd(doc.m_transitSun.dSunset + zone));

    // The transit Moon: nakshatra, pada, lunar day (elongation from the Sun) and tithi.
    const double moon = doc.m_bodies[chart::kBodyMoon].aCharts[0].dLon;
    // At longitude 100.25, z is 7.51875: nakshatra index 7 (Z08), 51.9% elapsed, and pada index 30
    // of 108 (N031), 7.5% elapsed. The modulo brings a longitude of exactly 360 back to index 0.
    const double z = moon * 3.0 / 40.0;
    const int nakshatra = static_cast<int>(z) % 27;
    const int q = static_cast<int>(z * 4.0) % 108;
    valueLine(-650, Printf("%s - Z%02d(%s) (%.1f%%)", chart::NakshatraName(nakshatra), nakshatra + 1,
                           NakshatraLordCode(nakshatra), Frac(z) * 100.0));
    valueLine(-700, Printf("P%d - N%03d (%.1f%%) Sound: \"%s\"", 1 + static_cast<int>(4.0 * Frac(z)), q + 1,
                           Frac(4.0 * z) * 100.0, chart::PadaSyllable(q)));

    // Adding 360 keeps the difference positive when the Moon has passed Aries 0 and the Sun has
    // not, and Frac drops the surplus turn. Moon 10 and Sun 350 give 20/360, so 30 * e is 1.67:
    // lunar day D02, 66.7% elapsed, first quarter.
    const double e = Frac((moon - doc.m_bodies[chart::kBodySun].aCharts[0].dLon + 360.0) / 360.0);
    const int d = static_cast<int>(30.0 * e);
    valueLine(-750, Printf("D%02d - Q%d (quarter) (%.1f%%)", d + 1, static_cast<int>(4.0 * e) + 1,
                           Frac(30.0 * e) * 100.0));

    // The 30 lunar days form two halves of 15 tithis: d = 16 gives t = 1, printed as T02 of
    // Krishna. The fifteenth of either half is named separately, full moon at d = 14 and new moon
    // at d = 29.
    const int t = d % 15;
    const char* paksha = "";
    const char* tithi = chart::kTithis[static_cast<std::size_t>(t)];
    if (t == 14) {
        tithi = d == 14 ? "Poornima" : "Amavasya";
    } else {
        paksha = d < 15 ? "Shukla" : "Krishna";
    }
    valueLine(-800, Printf("T%02d - %s %s", t + 1, paksha, tithi));

    // The weekday's value shares the line of its caption above the panel, so it needs the white
    // background again.
    state.SetBkColor(kWhite);
    dc.TextOut(x + 170, y + 60, chart::WeekdayName(doc.m_transit.nWeekday));
}

void DrawAstakavargaPanel(Canvas& dc, const chart::CQZDoc& doc, int x, int y) {
    CanvasState state(dc);
    state.SetPen(SolidPen(1, kBlack));
    PanelRect(dc, x, y + 10, x + 760, y - 45);
    state.SetBkColor(kPanelYellow);
    state.SetTextColor(kMaroon);
    dc.TextOut(x, y, "Astakavarga for D - 1");

    // Three rows of three; the middle column starts 250 units in, the right one 510.
    static constexpr int kColumn[3] = {0, 250, 510};
    // Chart k goes to row k / 3 and column k % 3: k = 5 lands at x + 510, y - 315. Rows are 260
    // apart for charts 250 high, and the right column ends at x + 760, flush with the header.
    for (int k = 0; k < 9; ++k) DrawAstakavargaChart(dc, doc, x + kColumn[k % 3], y - 55 - 260 * (k / 3), k);
}

void DrawAstakavargaChart(Canvas& dc, const chart::CQZDoc& doc, int left, int top, int k) {
    CanvasState state(dc);
    // The fill is outlined in white, then the black pen draws the frame and grid over it.
    state.SetPen(SolidPen(1, kWhite));
    PanelRect(dc, left, top, left + 250, top - 250);

    state.SetPen(SolidPen(1, kBlack));
    dc.MoveTo(left, top);
    dc.LineTo(left + 250, top);
    dc.LineTo(left + 250, top - 250);
    dc.LineTo(left, top - 250);
    dc.LineTo(left, top);
    Line(dc, left, top - 62, left + 250, top - 62);
    Line(dc, left, top - 188, left + 250, top - 188);
    Line(dc, left, top - 125, left + 62, top - 125);
    Line(dc, left + 188, top - 125, left + 250, top - 125);
    Line(dc, left + 62, top, left + 62, top - 250);
    Line(dc, left + 188, top, left + 188, top - 250);
    // The middle lines stop at the inner square, leaving the centre block open for the chart's
    // label.
    Line(dc, left + 125, top, left + 125, top - 62);
    Line(dc, left + 125, top - 188, left + 125, top - 250);

    // Cell edges along either side: the corner cells and the halves of the middle band.
    static constexpr int kEdge[5] = {0, 62, 125, 188, 250};
    const chart::ChartEntry& d1 = doc.m_bodies[k].aCharts[1];
    state.SetBkColor(kPanelYellow);
    for (int sign = 0; sign < 12; ++sign) {
        const GridCell cell = SquareCellOf(sign);
        // Grid rows count downwards while page y grows upwards, so row edges are subtracted:
        // Taurus, column 2 and row 0, spans left + 125 to left + 188 and top to top - 62. The grid
        // lines above use the same offsets as kEdge and must change with it.
        const Rect box{left + kEdge[cell.column], top - kEdge[cell.row], left + kEdge[cell.column + 1],
                       top - kEdge[cell.row + 1]};
        // Red marks the sign the body itself occupies in D-1. Chart 0 holds totals in the Lagna's
        // record, so no sign is marked there.
        state.SetTextColor(k != 0 && sign == d1.nSign ? kRed : kNavy);
        dc.DrawText(Printf("%d", static_cast<int>(d1.aBindu[sign])), box, kTextCentred);
    }
    state.SetTextColor(kMaroon);
    dc.DrawText(k == 0 ? "SAV" : chart::BodyCode(k), Rect{left + 62, top - 62, left + 188, top - 188},
                kTextCentred);
}

void DrawKarakaPanel(Canvas& dc, const chart::CQZDoc& doc, int x, int y) {
    CanvasState state(dc);
    PanelRect(dc, x - 10, y + 10, x + 762, y - 875);
    state.SetBkColor(kPanelYellow);
    state.SetTextColor(kMaroon);
    dc.TextOut(x, y, "Chara Karakas:");

    static constexpr const char* kLabels[chart::kKarakaCount] = {"AK",  "AmK", "BK", "MK",
                                                                 "PiK", "PK",  "GK", "DK"};
    state.SetTextColor(kBlack);
    for (int line = 0; line < 2; ++line) {
        std::string text;
        // Four karakas to a line: the second line takes indices 4 to 7, PiK to DK.
        for (int i = 4 * line; i < 4 * line + 4; ++i)
            text += std::string(kLabels[i]) + " - " + chart::BodyCode(doc.m_aKaraka[i]) + ", ";
        dc.TextOut(x, y - 50 - 50 * line, text);
    }

    const int atmakaraka = doc.m_aKaraka[0];
    // The range test comes before the body number is used as an index; a number outside it passes
    // -1 to SignName instead. Chart entry 9 is the D-9.
    const int sign =
        atmakaraka >= 0 && atmakaraka < chart::kBodyCount ? doc.m_bodies[atmakaraka].aCharts[9].nSign : -1;
    dc.TextOut(x, y - 200, Printf("Karakamsa - %s", chart::SignName(sign)));
}

}  // namespace qz::drawing
