// The HTML chart page and account.
#include "reports/html.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "astro/angles.h"
#include "chart/dasa.h"
#include "chart/format.h"
#include "chart/moment.h"
#include "chart/names.h"
#include "reports/interpretation.h"
#include "reports/readings.h"

namespace qz::reports {

namespace {

using chart::CBodyRecord;
using chart::CQZDoc;

// Renders a chart as HTML, either as one page with a square chart beside a longitude table or as a
// long account that joins charts, library texts and readings. Both draw their squares through
// SquareChartHtml, which asks BodiesInSignText for the content of each sign's cell. The chart must
// be computed beforehand, since the code reads stored signs, tallies and orders. EscapeHtml guards
// free text placed in markup, and DeclareCharset works separately on finished HTML, rewriting the
// encoding name in its head.
enum Sign {
    kAries,
    kTaurus,
    kGemini,
    kCancer,
    kLeo,
    kVirgo,
    kLibra,
    kScorpio,
    kSagittarius,
    kCapricorn,
    kAquarius,
    kPisces
};

// Spans two rows and two columns, which is why the middle rows of the square supply only their two
// outer cells.
constexpr const char* kCentreCell = "<td style='background:#ffffbb' colspan=2 rowspan=2>";
constexpr const char* kBodyRow = "<tr style='background:#ffff99'>";
constexpr const char* kHeadingRow = "<tr style='background:#ffffbb'>";

struct TableStyle {
    const char* table;
    const char* cell;
};
// Style 0 relies on the surrounding page to define class c; style 1 carries its whole look inline.
constexpr TableStyle kStyles[2] = {
    {"\r\n<table align=center class=c>", "<td class=c>"},
    {"\r\n<table style='border:none;background:#ff9900;width:212pt;horizontal-align:center;"
     "text-align:center;font-size:10.0pt;font-weight:bold;font-family:\"Arial\"'>",
     "<td style='width:50pt;height:50pt;background:#ffff99'>"},
};

// The divisional charts of the account, by chart entry: D-1, D-9, D-3, D-7, D-10, D-12, D-16, D-20,
// D-24, D-27, D-30, D-40, D-45, D-60.
constexpr int kAccountCharts[14] = {1, 9, 3, 7, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20};

std::string Library(const char* file, int section, int mode) {
    return ReadInterpretation(std::string("INT\\") + file, section, mode);
}

const char* KarakaText(int karaka) {
    return chart::KarakaName(karaka);
}  // 8 (none) gives ""

// One row of the longitude table: name, D-1 sign and degrees, house, D-9 sign, karaka, last column.
void AppendBodyRow(std::string& out, const char* name, const CBodyRecord& b, const char* karaka,
                   const std::string& last) {
    out += chart::Printf(
        "\r\n%s\r\n<td>%s</td><td>%s %d&deg;%02d'</td><td>%d</td><td>%s</td><td>%s</td><td>%s</td>\r\n</tr>",
        kBodyRow, name, chart::SignCode(b.aCharts[1].nSign), b.nDeg, b.nMin, b.nHouse + 1,
        chart::SignCode(b.aCharts[9].nSign), karaka, last.c_str());
}

}  // namespace

// Each input character is read once, so the ampersands of inserted entities aren't escaped again:
// a<b becomes a&lt;b. Bytes from 0x80 up pass through unchanged; the cast to unsigned char keeps
// them from comparing as negative and being taken for control characters.
std::string EscapeHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                // A control character other than a tab or a line break is no character of an HTML
                // or XML text: it is shown as the replacement character.
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') {
                    out += "&#xFFFD;";
                } else {
                    out += c;
                }
        }
    }
    return out;
}

std::string BodiesInSignText(const CQZDoc& doc, int a, int s) {
    if (a < 0 || a >= chart::kChartCount) return std::string();
    const int lagnaSign = doc.m_bodies[chart::kBodyLagna].aCharts[a].nSign;
    // Houses count from the Lagna of this same divisional chart: with the Lagna in Leo (4), Aries
    // (0) wraps from -4 to house index 8.
    const int house = astro::Wrap(s - lagnaSign, 12);
    // An empty tally skips the search, so the tallies must be in step with the signs in aCharts.
    if (doc.m_houses[house].aTally[a][0] == 0) return std::string();

    int bodies[chart::kTallyBodies];
    int n = 0;
    for (int b = 0; b < chart::kTallyBodies; ++b)
        if (doc.m_bodies[b].aCharts[a].nSign == s) bodies[n++] = b;
    // Orders the bodies by their stored rank within the chart; being stable, the sort leaves equal
    // ranks in body order.
    std::stable_sort(bodies, bodies + n, [&](int x, int y) {
        return doc.m_bodies[x].aCharts[a].nOrder < doc.m_bodies[y].aCharts[a].nOrder;
    });
    std::string out;
    for (int i = 0; i < n; ++i) {
        if (i > 0) out += ' ';
        out += chart::BodyCode(bodies[i]);
    }
    return out;
}

// The signs have fixed places, running clockwise from Pisces at the top left, and only the bodies
// move. Rows are written left to right, so the lower half lists signs in descending order:
// Sagittarius, Scorpio, Libra, Virgo.
std::string SquareChartHtml(const CQZDoc& doc, int a, int style) {
    const TableStyle& st = kStyles[style == 1 ? 1 : 0];
    const char* q = st.cell;
    // Each format must hold exactly two %s, first the cell's opening tag and then the body codes.
    auto cell = [&](const char* format, int sign) {
        return chart::Printf(format, q, BodiesInSignText(doc, a, sign).c_str());
    };
    std::string out = st.table;
    out += cell("\r\n<tr>\r\n%s%s</td>", kPisces);
    out += cell("\r\n%s%s</td>", kAries);
    out += cell("\r\n%s%s</td>", kTaurus);
    out += cell("\r\n%s%s</td>\r\n</tr>", kGemini);

    out += cell("\r\n<tr>\r\n%s%s</td>", kAquarius);
    if (style == 1) {
        out += chart::Printf("\r\n%s", kCentreCell);
        out += doc.FormatChartNumber() + "<br>\r\n";
        // Name, second name and place are free text and are escaped before they enter the markup.
        out += EscapeHtml(doc.GetName()) + " " + EscapeHtml(doc.GetSecondName()) + "<br>\r\n";
        out += doc.FormatNatalDate() + "<br>\r\n";
        out += EscapeHtml(doc.GetPlace()) + "<br>\r\n";
        out += doc.FormatNatalPlace() + "</td>";
    } else {
        // Entries 21..24 (D-81 .. D-150) have no row in the varga table and leave the names empty.
        const bool named = a >= 0 && a < static_cast<int>(chart::kVargas.size());
        const auto* row = named ? &chart::kVargas[static_cast<std::size_t>(a)] : nullptr;
        out += chart::Printf("\r\n%s %s<br>%s<br>%s</td>", kCentreCell, chart::VargaCode(a),
                             row ? row->russian.c_str() : "", row ? row->russianMeaning.c_str() : "");
    }
    out += cell("\r\n%s%s</td>\r\n</tr>", kCancer);

    out += cell("\r\n<tr>\r\n%s%s</td>", kCapricorn);
    out += cell("\r\n%s%s</td>\r\n</tr>", kLeo);

    out += cell("\r\n<tr>\r\n%s%s</td>", kSagittarius);
    out += cell("\r\n%s%s</td>", kScorpio);
    out += cell("\r\n%s%s</td>", kLibra);
    out += cell("\r\n%s%s</td>\r\n</tr>", kVirgo);
    out += "\r\n</table>";
    return out;
}

// The outer table has one row of three cells: the D-1 square, a narrow empty spacer, and the table
// of longitudes.
std::string ChartHtmlPage(const CQZDoc& doc) {
    std::string out = "\r\n<table align=center><tr><td>";
    out += SquareChartHtml(doc, 1, 1);
    out += "\r\n</td>\r\n<td>\r\n<table style='border:none;background:#ffffff;width:20pt;'>";
    out += "\r\n<tr>\r\n<td></td>\r\n</tr>\r\n</table>\r\n</td>";
    out +=
        "\r\n<td valign=top>\r\n<table style='border:none;background:#ff9900;horizontal-align:center;"
        "text-align:center;font-size:10.0pt;font-weight:bold;font-family:\"Arial\"'>";
    out += chart::Printf("\r\n%s\r\n<td colspan=6>Longitudes & Basic Info</td>\r\n</tr>", kHeadingRow);
    out += chart::Printf(
        "\r\n%s\r\n<td>&nbsp;&nbsp;Planet&nbsp;&nbsp;</td><td>&nbsp;&nbsp;Longitude&nbsp;&nbsp;</td>"
        "<td>&nbsp;Hm.&nbsp;</td><td>&nbsp;D-9&nbsp;</td><td>Karaka</td><td>&nbsp;Dasha starts&nbsp;</td>"
        "\r\n</tr>",
        kHeadingRow);

    AppendBodyRow(out, "Lagna", doc.m_bodies[chart::kBodyLagna], "", "");

    // The page counts dasas in years of 360 days whatever the chart's year type.
    CQZDoc year360 = doc;
    // Set on a copy, so the caller's chart keeps its own year length.
    year360.m_dYearLength = 360.0;
    for (const chart::DasaPeriod& dasa : chart::Dasas(year360)) {
        // Rows follow the dasa order, not the body order, so the table begins with the lord of the
        // first dasa returned.
        const int lord = chart::kVimsottariLord[dasa.lord];
        const CBodyRecord& b = doc.m_bodies[lord];
        const chart::CalendarDate d = chart::MjdToCalendar(dasa.start);
        const std::string start = chart::Printf("%02d.%02d.%04d", d.day, d.month, d.year);
        AppendBodyRow(out, chart::BodyName(lord), b, KarakaText(b.nKaraka), start);
    }

    const CBodyRecord& moon = doc.m_bodies[chart::kBodyMoon];
    const CBodyRecord& sun = doc.m_bodies[chart::kBodySun];
    // Normalising handles a Moon that has passed 0 degrees ahead of the Sun: Moon 10 and Sun 350
    // give 20, not -340.
    const double elongation = astro::NormalizeDegrees(moon.dLon - sun.dLon);
    const int tithi = static_cast<int>(std::floor(elongation * 30.0 / 360.0));  // lunar day 0..29
    // Each tithi is 12 degrees and the numbering restarts after fifteen: an elongation of 200
    // degrees is tithi 16, shown as T2 (Day 17).
    const int inFortnight = tithi >= 15 ? tithi - 15 : tithi;
    out += chart::Printf("\r\n%s\r\n<td colspan=6>Nakshatra: ", kHeadingRow);
    out += chart::Printf("Z%d (%s), Pada: P%d, Tithi: T%d (Day %d)<br>",
                         static_cast<int>(std::floor(moon.dLon * 27.0 / 360.0)) + 1,
                         chart::NakshatraName(moon.nNakshatra), moon.nPada + 1, inFortnight + 1, tithi + 1);
    out += "Ayanamsa: " + doc.FormatAyanamsa() + "</td>\r\n</tr>";
    out += "\r\n</table></td></tr>\r\n</table>";
    return out;
}

std::string HtmlAccount(const CQZDoc& doc) {
    std::string out;
    // Section numbers don't follow the page order: 1, 3 and 4 open the account, 5 to 7 introduce
    // the charts' follow-up readings, and 2 comes last.
    for (const int section : {1, 3, 4}) out += Library("ac-html.txt", section, Plain);
    out += "\r\n\r\n<center>";
    out += "\r\n<p><br>\r\n<p><br>";
    for (const int a : kAccountCharts) {
        out += SquareChartHtml(doc, a, 0);
        out += "\r\n<p><br>\r\n<p><br>";
    }
    out += "\r\n</center>";
    out += Library("ac-html.txt", 5, Plain);
    out += LagnaMoonSunReading(doc, HtmlH3);
    out += Library("ac-html.txt", 6, Plain);
    out += PlanetsReading(doc, HtmlH3);
    out += Library("ac-html.txt", 7, Plain);
    out += HousesReading(doc, HtmlH3);
    // The person type serves directly as the section number in the library file.
    out += Library("soctypes.txt", doc.m_nPersonType, HtmlH3);
    out += Library("ac-html.txt", 2, Plain);
    return out;
}

// Replaces just the encoding name and returns the text unchanged if the head, a meta tag, the word
// charset, the equals sign or the name itself isn't found.
std::string DeclareCharset(std::string html, std::string_view charset) {
    // Only a declaration within the head counts: a reading's text may mention the word.
    std::string folded = html;
    // Folding byte by byte keeps the length, so positions found in the lowercase copy are valid in
    // html itself.
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t headEnd = folded.find("</head>");
    const std::size_t meta = folded.find("<meta");
    if (meta == std::string::npos || headEnd == std::string::npos || meta > headEnd) return html;
    // The search runs from the first meta tag to the end of the head, so the declaration may sit
    // in a later tag.
    std::size_t at = folded.find("charset", meta);
    if (at == std::string::npos || at > headEnd) return html;
    // charset = "name", blanks and a quote allowed around the equals sign.
    const auto skip = [&folded](std::size_t i, const char* what) {
        while (i < folded.size() && std::strchr(what, folded[i]) != nullptr) ++i;
        return i;
    };
    // Seven is the length of "charset"; the skip then allows blanks before the equals sign.
    at = skip(at + 7, " \t");
    if (at >= folded.size() || folded[at] != '=') return html;
    const std::size_t value = skip(at + 1, " \t\"'");
    std::size_t end = value;
    // The name ends at the first character that isn't a letter, digit, hyphen or underscore. In
    // charset="utf-8" that is the closing quote, which therefore survives the replacement.
    while (end < html.size() &&
           (std::isalnum(static_cast<unsigned char>(html[end])) || html[end] == '-' || html[end] == '_')) {
        ++end;
    }
    if (end == value) return html;
    html.replace(value, end - value, charset);
    return html;
}

}  // namespace qz::reports
