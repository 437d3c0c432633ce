// The text panels around the circle and square charts: body positions, upagrahas, special lagnas and
// sahams, the Vimsottari dasas, the transit panel, the astakavarga mini charts and the chara karakas.
#pragma once

#include "chart/qzdoc.h"
#include "drawing/canvas.h"

namespace qz::drawing {

// Every panel is drawn with its top-left text at (x, y) in page units with the page's font, in a light
// yellow rectangle outlined with the pen the page has selected; rows are 50 units apart. Each call
// restores the pen, brush and colours it found. Every text stays inside its panel: a name too long for
// its column, or a transit line too long for the panel, is drawn in a smaller font on its row's baseline.

// Header and the position rows of bodies 0..12 (Lagna .. Pluto).
void DrawPositionsTable(Canvas& dc, const chart::CQZDoc& doc, int x, int y);

// Position rows of the nine upagrahas Dhuma .. Ym.Ghantaka (special points 6..14).
void DrawUpagrahaTable(Canvas& dc, const chart::CQZDoc& doc, int x, int y);

// Position rows of the special lagnas, Mandi and Gulika (bodies 13..18) and of the fourteen sahams
// Punya .. Vivaha (special points 15..28).
void DrawSpecialPointsTable(Canvas& dc, const chart::CQZDoc& doc, int x, int y);

// The nine Vimsottari dasas from birth, one row every `step` units.
void DrawDasaTable(Canvas& dc, const chart::CQZDoc& doc, int x, int y, int step);

// Transit positions of bodies 0..9, the transit day's sunrise and sunset, the transit Moon's nakshatra,
// pada, lunar day and tithi, and the transit weekday.
void DrawTransitPanel(Canvas& dc, const chart::CQZDoc& doc, int x, int y);

// The D-1 astakavarga: a header and nine mini charts (the sarvashtakavarga, then Sun .. Rahu).
void DrawAstakavargaPanel(Canvas& dc, const chart::CQZDoc& doc, int x, int y);

// One 250 x 250 mini chart with its top-left corner at (left, top): the D-1 bindus of body k (1..8), or
// the totals for k = 0, in the square chart's sign cells.
void DrawAstakavargaChart(Canvas& dc, const chart::CQZDoc& doc, int left, int top, int k);

// The eight chara karakas and the Karakamsa (the navamsa sign of the Atmakaraka).
void DrawKarakaPanel(Canvas& dc, const chart::CQZDoc& doc, int x, int y);

}  // namespace qz::drawing
