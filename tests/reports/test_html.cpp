// The HTML chart page and account: escaping of typed texts, the square chart's cells, the longitude and
// dasa table, the lunar day, and the order of the account's pieces.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chart/compute.h"
#include "chart/dasa.h"
#include "chart/format.h"
#include "chart/moment.h"
#include "chart/names.h"
#include "fake_library.h"
#include "reports/dasa.h"
#include "reports/html.h"
#include "reports/interpretation.h"

namespace {

using qz::reports::testing::FakeLibrary;
using namespace qz;
using namespace qz::reports;
using chart::CQZDoc;

// The middle of the square chart, two columns wide and two rows high. Its opening tag differs from
// that of the sign cells, which lets the tests tell them apart.
const std::string kCentre = "<td style='background:#ffffbb' colspan=2 rowspan=2>";
// Opens each body's row in the longitude table, so counting it counts the bodies.
const std::string kBodyRow = "<tr style='background:#ffff99'>";

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

using chart::Printf;

// The transit moment is a copy of the natal one, made before ComputeChart so that the computation
// sees both. The place keeps the document's defaults.
CQZDoc Computed() {
    CQZDoc doc;
    doc.m_natal.nYear = 1987;
    doc.m_natal.nMonth = 11;
    doc.m_natal.nDay = 3;
    doc.m_natal.nHour = 9;
    doc.m_natal.nMinute = 15;
    doc.m_transit = doc.m_natal;
    chart::ComputeChart(doc);
    return doc;
}

// The texts of the sign cells of one square chart, in the order they stand in the table.
std::vector<std::string> Cells(const std::string& table, const std::string& opening) {
    std::vector<std::string> out;
    // The next search starts at p without adding one, because p has already been moved past the
    // opening tag in the body of the loop.
    for (size_t p = table.find(opening); p != std::string::npos; p = table.find(opening, p)) {
        p += opening.size();
        // Takes the text up to the next closing tag. An empty cell gives an empty string and still
        // counts, so positions in the result match positions in the table.
        out.push_back(table.substr(p, table.find("</td>", p) - p));
    }
    return out;
}

// Each special character is replaced on its own, with no look at what surrounds it: "&amp;"
// becomes "&amp;amp;" and shows on the page just as it was typed. Bytes from 0x80 up must stay
// untouched, as must 0x7F. A control character gives a replacement mark instead of vanishing.
TEST(HtmlText, EscapesTypedText) {
    const struct {
        const char *in, *out;
    } cases[] = {
        {"Vladivostok", "Vladivostok"},
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"Tom & Jerry", "Tom &amp; Jerry"},
        {"O'Neil \"Jr\"", "O&#39;Neil &quot;Jr&quot;"},
        {"&amp;", "&amp;amp;"},
        {"\xC8\xE2\xE0\xED \xB0", "\xC8\xE2\xE0\xED \xB0"},  // code page 1251 letters pass through
        {"", ""},
        // Controls other than tab and line breaks are no characters of an HTML or XML text.
        {"Ann\x1B[31m\x01", "Ann&#xFFFD;[31m&#xFFFD;"},
        {"a\tb\r\nc\x7F", "a\tb\r\nc\x7F"},
    };
    for (const auto& c : cases) EXPECT_EQ(EscapeHtml(c.in), c.out) << c.in;
}

// The value alone is exchanged. Case, quotes and blanks around it stay as written, and the search
// ignores case. An empty charset has no value to exchange and is left alone.
TEST(HtmlText, DeclaresTheCharsetItIsWrittenIn) {
    const struct {
        const char *in, *out;
    } cases[] = {
        {"<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\"></head>",
         "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></head>"},
        {"<HEAD><META CHARSET = 'Windows-1251'></HEAD>", "<HEAD><META CHARSET = 'utf-8'></HEAD>"},
        // A text without a head, or one naming a code page only in its body, stays as it is.
        {"<p>saved as charset=windows-1251</p>", "<p>saved as charset=windows-1251</p>"},
        {"<head><title>x</title></head><body><meta charset=windows-1251></body>",
         "<head><title>x</title></head><body><meta charset=windows-1251></body>"},
        {"<head><meta charset=></head>", "<head><meta charset=></head>"},
    };
    for (const auto& c : cases) EXPECT_EQ(DeclareCharset(c.in, "utf-8"), c.out) << c.in;
}

// Which bodies a cell shows depends on three things: their sign, their rank within the sign, and
// the tally of the house that falls on that sign. Houses count from the Lagna's sign in the same
// chart, so moving the Lagna moves every tally to another sign.
TEST(HtmlSquare, BodiesInSign) {
    CQZDoc doc;  // every body in Aries in every chart, every tally empty
    // Index 3 is the D-3 chart. The lambda holds the document by reference, so a later call for
    // the same body overwrites the earlier one.
    auto place = [&](int body, int sign, int order) {
        doc.m_bodies[body].aCharts[3].nSign = static_cast<std::uint8_t>(sign);
        doc.m_bodies[body].aCharts[3].nOrder = static_cast<std::uint8_t>(order);
    };
    // This loop must come first, since the calls below replace its values for four of the ten
    // bodies.
    for (int b = 0; b < 10; ++b) place(b, 8, 0);  // D-3: everyone in Sagittarius ...
    place(chart::kBodyLagna, 5, 1);               // ... but the Lagna, the Sun and Mercury in Virgo
    place(chart::kBodySun, 5, 2);
    place(chart::kBodyMercury, 5, 0);
    place(chart::kBodyMoon, 7, 0);  // and the Moon in Scorpio, whose house shows no body by the tally
    // The Lagna is in Virgo (5), so house 0 is Virgo, with the Lagna, the Sun and Mercury.
    doc.m_houses[0].aTally[3][0] = 3;
    // House 3 falls on sign 5 + 3 = 8, Sagittarius, with the remaining six bodies. Scorpio is
    // house 2 with a tally of 0, so its cell stays empty although the Moon's sign points there.
    doc.m_houses[3].aTally[3][0] = 6;
    const struct {
        int entry, sign;
        const char* text;
    } cases[] = {
        {3, 5, "Me La Su"}, {3, 8, "Ma Ju Ve Sa Ra Ke"},  // equal ranks keep the body order
        {3, 7, ""},         {3, 0, ""},
        {1, 0, ""},
    };
    // In Virgo the ranks 0, 1 and 2 give Mercury, Lagna, Sun, which isn't the body order. Chart 1
    // has every body in Aries but an empty tally, so it shows nothing.
    for (const auto& c : cases) EXPECT_EQ(BodiesInSignText(doc, c.entry, c.sign), c.text) << c.sign;
}

// All ten bodies share one sign, so a single cell is filled and the rest of the markup can be
// written out in full.
TEST(HtmlSquare, Style0Table) {
    CQZDoc doc;
    for (int b = 0; b < 10; ++b) {
        doc.m_bodies[b].aCharts[9].nSign = 2;  // D-9: all in Gemini, the Lagna too
        // The ranks run against the body order: Ketu (9) gets 0 and the Lagna (0) gets 9, so a
        // cell that ignored the rank would print them reversed.
        doc.m_bodies[b].aCharts[9].nOrder = static_cast<std::uint8_t>(9 - b);
    }
    // The Lagna is itself in Gemini, so Gemini is house 0 and needs the tally of ten to show its
    // bodies.
    doc.m_houses[0].aTally[9][0] = 10;
    const auto& varga = chart::kVargas[9];
    const std::string q = "<td class=c>";
    // The table has four rows with 4, 2, 2 and 4 sign cells. The centre is opened in the second
    // row and reaches into the third, which therefore has just two cells. Gemini is the last cell
    // of the first row.
    const std::string expected =
        "\r\n<table align=center class=c>"
        "\r\n<tr>\r\n" +
        q + "</td>\r\n" + q + "</td>\r\n" + q + "</td>\r\n" + q +
        "Ke Ra Sa Ve Ju Me Ma Mo Su La</td>\r\n</tr>"
        "\r\n<tr>\r\n" +
        q + "</td>\r\n" + kCentre + " D-9<br>" + varga.russian.c_str() + "<br>" +
        varga.russianMeaning.c_str() + "</td>\r\n" + q +
        "</td>\r\n</tr>"
        "\r\n<tr>\r\n" +
        q + "</td>\r\n" + q +
        "</td>\r\n</tr>"
        "\r\n<tr>\r\n" +
        q + "</td>\r\n" + q + "</td>\r\n" + q + "</td>\r\n" + q +
        "</td>\r\n</tr>"
        "\r\n</table>";
    EXPECT_EQ(SquareChartHtml(doc, 9, 0), expected);
    // The cast matters: where char is signed, a byte of 0xC0 or more is negative and the
    // comparison would fail.
    EXPECT_EQ(static_cast<unsigned char>(varga.russian.c_str()[0]) >= 0xC0, true);  // Cyrillic
}

// Runs over all charts with computed positions, which also checks that the ranks and tallies
// filled by ComputeChart agree with the signs. A tally too low would make a body vanish from its
// cell.
TEST(HtmlSquare, EveryBodyOnceInEveryChart) {
    const CQZDoc doc = Computed();
    for (int a = 0; a < chart::kChartCount; ++a) {
        const std::vector<std::string> cells = Cells(SquareChartHtml(doc, a, 0), "<td class=c>");
        // The loop below indexes twelve cells, so a table with fewer has to stop the test here.
        ASSERT_EQ(cells.size(), 12u) << a;
        // Cells in table order: Pi Ar Ta Ge Aq Cn Cp Le Sg Sc Li Vi.
        const int signOfCell[12] = {11, 0, 1, 2, 10, 3, 9, 4, 8, 7, 6, 5};
        for (int b = 0; b < 10; ++b) {
            const std::string code = chart::BodyCode(b);
            int seen = 0;
            // Cell and code are both padded with blanks, so a code is found at either end of a
            // cell and can't match inside another one. A code that stands twice in one cell isn't
            // counted as seen.
            for (int i = 0; i < 12; ++i)
                if (Count(" " + cells[static_cast<size_t>(i)] + " ", " " + code + " ") == 1) {
                    ++seen;
                    EXPECT_EQ(signOfCell[i], doc.m_bodies[b].aCharts[a].nSign) << a << " " << code;
                }
            // Catches a body that is missing as well as one that appears in two cells.
            EXPECT_EQ(seen, 1) << a << " " << code;
        }
    }
}

// The name, second name and place are typed by the user, and each holds a character with a meaning
// in HTML. The expected centre shows that the names are joined by a real blank and that escaping
// happens once.
TEST(HtmlPage, NameAndPlaceAreEscaped) {
    CQZDoc doc = Computed();
    doc.m_strName = "<b>Tom & Jerry</b>";
    doc.m_strSecondName = "O'Neil";
    doc.m_strPlace = "\"Home\" <script>";
    const std::string page = ChartHtmlPage(doc);
    const std::string centre = "\r\n" + kCentre +
                               "CHART No. 1<br>\r\n&lt;b&gt;Tom &amp; Jerry&lt;/b&gt; O&#39;Neil<br>\r\n" +
                               doc.FormatNatalDate() + "<br>\r\n&quot;Home&quot; &lt;script&gt;<br>\r\n" +
                               doc.FormatNatalPlace() + "</td>";
    EXPECT_NE(page.find(centre), std::string::npos);
    // The page uses no bold tags of its own, so one found here could have come from the name
    // alone.
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    EXPECT_EQ(page.find("<script>"), std::string::npos);
}

// The table has a row for the Lagna and then the nine other bodies, beginning with the lord of the
// dasa running at birth. The expected rows are built from the document's own fields, so the test
// checks layout and dates, not the astronomy.
TEST(HtmlPage, LongitudeAndDasaRows) {
    const CQZDoc doc = Computed();
    const std::string page = ChartHtmlPage(doc);
    EXPECT_EQ(
        page.rfind(
            "\r\n<table align=center><tr><td>\r\n<table style='border:none;background:#ff9900;width:212pt;",
            0),
        0u);
    EXPECT_EQ(Count(page, kBodyRow), 10);

    const chart::CBodyRecord& la = doc.m_bodies[0];
    // Longitude and house come from the D-1 chart and the sign after them from D-9. Houses are
    // stored from 0 and shown from 1. The last two cells, karaka and dasa date, are empty because
    // the Lagna has neither.
    const std::string lagnaRow =
        "\r\n" + kBodyRow + "\r\n<td>Lagna</td><td>" + chart::SignCode(la.aCharts[1].nSign) +
        Printf(" %d&deg;%02d'</td><td>%d</td><td>", la.nDeg, la.nMin, la.nHouse + 1) +
        chart::SignCode(la.aCharts[9].nSign) + "</td><td></td><td></td>\r\n</tr>";
    EXPECT_NE(page.find(lagnaRow), std::string::npos);

    // The dasa running at birth, in years of 360 days.
    const double q = doc.m_bodies[chart::kBodyMoon].dLon * 27.0 / 360.0;
    // The whole part of q is the Moon's star, 0 to 26, and the nine lords repeat every nine stars.
    const int k0 = static_cast<int>(q) % 9;
    // Birth plus the part still to run, less the whole dasa, gives a start at or before birth.
    // With the Moon at 20 degrees, q is 1.5: half of Venus's 20 years is left, so the dasa began
    // 10 years of 360 days, 3600 days, before birth.
    const double start = doc.m_natal.dMjd +
                         (1.0 - (q - std::floor(q))) * chart::kVimsottariYears[k0] * 360.0 -
                         chart::kVimsottariYears[k0] * 360.0;
    const chart::CalendarDate d = chart::MjdToCalendar(start);
    const chart::CBodyRecord& lord = doc.m_bodies[chart::kVimsottariLord[k0]];
    const std::string firstDasa =
        "\r\n" + kBodyRow + "\r\n<td>" + chart::BodyName(chart::kVimsottariLord[k0]) + "</td><td>" +
        chart::SignCode(lord.aCharts[1].nSign) +
        Printf(" %d&deg;%02d'</td><td>%d</td><td>", lord.nDeg, lord.nMin, lord.nHouse + 1) +
        chart::SignCode(lord.aCharts[9].nSign) + "</td><td>" + chart::KarakaName(lord.nKaraka) +
        Printf("</td><td>%02d.%02d.%04d</td>\r\n</tr>", d.day, d.month, d.year);
    const size_t afterLagna = page.find(lagnaRow) + lagnaRow.size();
    // Comparing at this exact place proves that the dasa lord's row follows the Lagna's directly,
    // which a plain search wouldn't.
    EXPECT_EQ(page.compare(afterLagna, firstDasa.size(), firstDasa), 0) << page.substr(afterLagna, 200);

    EXPECT_NE(
        page.find("Ayanamsa: " + doc.FormatAyanamsa() + "</td>\r\n</tr>\r\n</table></td></tr>\r\n</table>"),
        std::string::npos);
    // 30 is the length of the closing text, so the last match must also be the end of the page.
    EXPECT_EQ(page.size() - page.rfind("\r\n</table></td></tr>\r\n</table>"), 30u);  // the page ends there
}

// The page counts its dasas in years of 360 days whatever the document says, while DasaReport
// follows m_dYearLength.
TEST(HtmlPage, DasaDatesIgnoreTheYearType) {
    const CQZDoc doc360 = Computed();
    CQZDoc doc = doc360;
    doc.m_nYearType = 0;
    chart::ComputeChart(doc);
    // Without a real change of the year length the equality below would prove nothing, so the test
    // stops here if there is none.
    ASSERT_NE(doc.m_dYearLength, doc360.m_dYearLength);
    EXPECT_EQ(ChartHtmlPage(doc), ChartHtmlPage(doc360));
    EXPECT_NE(DasaReport(doc), DasaReport(doc360));
}

// The lunar day is the Moon's distance from the Sun in steps of 12 degrees, and the tithi starts
// again at 1 after 15. 190 - 10 = 180 gives t = 15, so day 16 and T1. When the Moon has passed 0
// Aries the difference is negative and must wrap: 5 - 350 + 360 = 15 gives day 2.
TEST(HtmlPage, NakshatraAndLunarDay) {
    const struct {
        double moon, sun;
        const char* text;
    } cases[] = {
        {190.0, 10.0, "Z15 (Swati), Pada: P2, Tithi: T1 (Day 16)<br>"},  // t = 15
        {5.0, 350.0, "Z1 (Aswini), Pada: P2, Tithi: T2 (Day 2)<br>"},    // across 0 Aries
        {0.0, 0.0, "Z1 (Aswini), Pada: P1, Tithi: T1 (Day 1)<br>"},
        {359.9, 0.0, "Z27 (Revati), Pada: P4, Tithi: T15 (Day 30)<br>"},
        {179.0, 0.0, "Z14 (Chitra), Pada: P2, Tithi: T15 (Day 15)<br>"},
    };
    for (const auto& c : cases) {
        CQZDoc doc;
        chart::CBodyRecord& moon = doc.m_bodies[chart::kBodyMoon];
        moon.dLon = c.moon;
        // No chart is computed here, so star and pada must be filled to fit the longitude, because
        // the page prints these fields.
        moon.nNakshatra = chart::NakshatraOf(c.moon);
        moon.nPada = chart::PadaOf(c.moon);
        doc.m_bodies[chart::kBodySun].dLon = c.sun;
        const std::string page = ChartHtmlPage(doc);
        EXPECT_NE(page.find(std::string("<td colspan=6>Nakshatra: ") + c.text + "Ayanamsa: "),
                  std::string::npos)
            << c.moon << " " << c.sun;
    }
}

// Every library file the test supplies for the account. When the account starts to read another
// one, it has to be added here, or an error line takes the place of its text.
constexpr const char* kAccountFiles[] = {
    "ac-html", "soctypes", "la-s",  "su-s",  "mo-s",  "ma-s", "me-s", "ju-s", "ve-s",  "sa-s",
    "su-h",    "mo-h",     "ma-h",  "me-h",  "ju-h",  "ve-h", "sa-h", "ra-h", "ke-h",  "su-n",
    "mo-n",    "ma-n",     "me-n",  "ju-n",  "ve-n",  "sa-n", "ra-n", "ke-n", "su-za", "mo-za",
    "ma-za",   "me-za",    "ju-za", "ve-za", "sa-za", "zz-a", "zz-m", "zz-f", "ho-g",  "ho-h"};

// A library whose every section is titled with its file and number ("ho-g 3") over the body ".".
// In the HTML modes the reader keeps the blank behind each paragraph tag: "<p> .".
class HtmlAccountText : public ::testing::Test {
  protected:
    // The sections run from 0 to 162 in each file, so whichever number the account asks for in
    // that range exists and names itself in the output. That makes the order of the pieces
    // visible.
    void SetUp() override { library_.WriteNumbered(kAccountFiles, 0, 162); }
    FakeLibrary library_{"qz-html"};
};

TEST_F(HtmlAccountText, PiecesInOrder) {
    // The person type selects the section of soctypes, hence "soctypes 5" near the end.
    CQZDoc doc = Computed();
    doc.m_nPersonType = 5;
    const std::string text = HtmlAccount(doc);
    EXPECT_EQ(text.rfind("ac-html 1\r\n\r\n.\r\n\r\nac-html 3\r\n\r\n.\r\n\r\nac-html 4\r\n\r\n.\r\n\r\n"
                         "\r\n\r\n<center>\r\n<p><br>\r\n<p><br>\r\n<table align=center class=c>",
                         0),
              0u);
    // Section 2 of ac-html closes the account, although sections 3 and 4 stand at its beginning.
    const std::string end = "<h3>soctypes 5</h3>\r\n\r\n<p> .\r\n\r\n<p>ac-html 2\r\n\r\n.\r\n\r\n";
    // Without this check a shorter text would make the subtraction below wrap round to a huge
    // position, and compare would throw.
    ASSERT_GE(text.size(), end.size());
    EXPECT_EQ(text.compare(text.size() - end.size(), end.size(), end), 0);

    const char* const pieces[] = {"\r\n</center>ac-html 5\r\n\r\n.\r\n\r\n<h3>la-s ",
                                  "ac-html 6\r\n",
                                  "<h3>ma-s ",
                                  "ac-html 7\r\n",
                                  "<h3>ho-g 1</h3>",
                                  "<h3>soctypes 5</h3>"};
    // Each search starts where the previous piece was found, so a piece that stands too early is
    // reported as missing. Text between the pieces isn't checked.
    size_t at = 0;
    for (const char* piece : pieces) {
        const size_t p = text.find(piece, at);
        ASSERT_NE(p, std::string::npos) << piece;
        at = p;
    }

    // Fourteen style 0 charts, each followed by two blank paragraphs, in the order of the account.
    EXPECT_EQ(Count(text, "\r\n<table align=center class=c>"), 14);
    EXPECT_EQ(Count(text, "\r\n</table>\r\n<p><br>\r\n<p><br>"), 14);
    size_t from = 0;
    // The D-9 chart comes before D-3, so the order isn't numerical. The "<br>" behind the code
    // keeps "D-1" from matching "D-10" or "D-12".
    for (const char* code : {"D-1", "D-9", "D-3", "D-7", "D-10", "D-12", "D-16", "D-20", "D-24", "D-27",
                             "D-30", "D-40", "D-45", "D-60"}) {
        const size_t p = text.find(kCentre + " " + code + "<br>", from);
        ASSERT_NE(p, std::string::npos) << code;
        // Starting behind the last match makes the loop prove the order as well as the presence.
        from = p + 1;
    }
    EXPECT_EQ(text.find("background:#ff9900"), std::string::npos);  // no inline colours in the account
}

}  // namespace
