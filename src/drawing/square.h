// The square chart: a 4 x 4 grid of fixed signs (Pisces top-left, clockwise) with the bodies, arudha
// padas and special lagnas of one chart entry in each sign's cell, and the square chart page (D-1 and
// D-9 with the natal data and four side panels).
#pragma once

#include <string>

#include "chart/qzdoc.h"
#include "drawing/canvas.h"

namespace qz::drawing {

// Column and row (row 0 at the top) of a sign's cell in the 4 x 4 grid; the four centre cells form
// the one empty block that holds the chart's text.
struct GridCell {
    int column = 0, row = 0;
    friend constexpr bool operator==(GridCell, GridCell) = default;
};
GridCell SquareCellOf(int sign);  // sign 0 Aries .. 11 Pisces; taken modulo 12

// The square chart page (display mode 1).
void DrawSquarePage(Canvas& dc, const chart::CQZDoc& doc);

// A square chart of chart entry e (0 transit, 1 D-1, ... 24 D-150) with cells of side b and its
// top-left corner at (left, top); `text` is written, centred and word-wrapped, into the centre block.
void DrawSquareChart(Canvas& dc, const chart::CQZDoc& doc, int left, int top, int b, int e,
                     const std::string& text);

// The contents of the cell of sign d (0..11) of chart entry e whose top-left corner is (a, t) and side
// b: special lagnas in the top fifth, bodies in the middle three fifths, arudha labels in the bottom
// fifth, and the Lagna's double diagonal drawn with the current pen.
void DrawSquareCell(Canvas& dc, const chart::CQZDoc& doc, int a, int t, int b, int d, int e);

}  // namespace qz::drawing
