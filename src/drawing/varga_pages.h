// The eight varga pages: six divisional charts per page, as small wheels (display modes 2, 4, 6, 8)
// or as square charts with a short meaning of each varga (modes 3, 5, 7, 9).
#pragma once

#include <array>

#include "chart/qzdoc.h"
#include "drawing/canvas.h"

namespace qz::drawing {

inline constexpr int kVargaPageCount = 4;
inline constexpr int kChartsPerVargaPage = 6;

// One chart of a varga page: its chart entry (aCharts index), the wheel's title and the square's
// centre text.
struct VargaPageChart {
    int entry;
    const char* wheelTitle;
    const char* squareText;
};

// The six charts of varga page `page` (1..4) in position order; nullptr for any other page.
const std::array<VargaPageChart, kChartsPerVargaPage>* VargaPageCharts(int page);

// Varga page `page` (1..4) as wheels of size 300 or as squares of cell side 220; any other page
// draws nothing.
void DrawVargaWheelPage(Canvas& dc, const chart::CQZDoc& doc, int page);
void DrawVargaSquarePage(Canvas& dc, const chart::CQZDoc& doc, int page);

}  // namespace qz::drawing
