// HTML output: the D-1 chart page (a square chart beside longitudes, karakas and dasa start dates) and
// the account (the library's frame, fourteen divisional charts and the readings in HTML markup).
#pragma once

#include <string>
#include <string_view>

#include "chart/qzdoc.h"

namespace qz::reports {

// Text typed by the user in HTML's safe form: & < > " ' become character references, control
// characters other than tab and line breaks the reference of U+FFFD, every other byte (code page 1251
// letters included) passes through.
std::string EscapeHtml(std::string_view text);

// Two-letter codes of the bodies Lagna .. Ketu standing in sign s of chart entry a (0..24), in their
// order by longitude, separated by single blanks; empty when the tally shows that house empty.
std::string BodiesInSignText(const chart::CQZDoc& doc, int a, int s);

// One square chart of chart entry a as an HTML table. Style 0 takes its look from the account's style
// sheet and names the varga in the centre; style 1 carries inline colours and names the person.
std::string SquareChartHtml(const chart::CQZDoc& doc, int a, int style);

// The D-1 chart, the longitudes, houses, navamsa signs and karakas of the Lagna and the nine dasa
// lords, the start dates of the dasas (360-day years), the Moon's nakshatra, pada and tithi, and the
// ayanamsa.
std::string ChartHtmlPage(const chart::CQZDoc& doc);

// The whole HTML document: ac-html.txt's frame around the divisional charts and the readings. Its head
// declares code page 1251 ("charset=windows-1251"), the code page it is made in.
std::string HtmlAccount(const chart::CQZDoc& doc);

// The text with the code page its HTML head declares ("charset=..." of a meta element) changed to
// charset, for a document that is written in another; a text without one is returned as it is.
std::string DeclareCharset(std::string html, std::string_view charset);

}  // namespace qz::reports
