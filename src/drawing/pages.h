// Page geometry shared by every chart page (polar points on a wheel) and the choice of the page a
// display mode draws, with the varga-page cycling of the chart view.
#pragma once

#include "chart/qzdoc.h"
#include "drawing/canvas.h"

namespace qz::drawing {

inline constexpr int kDisplayModeCount = 10;  // 0 circle, 1 square, 2..9 varga pages (wheel even)

// The point at radius r and screen angle thetaDeg (counter-clockwise from the positive x axis) around
// (cx, cy), each coordinate truncated toward zero.
Point ScreenPoint(int cx, int cy, double r, double thetaDeg);

// The point of ecliptic longitude lonDeg at radius r on a wheel centred at (cx, cy): screen angle
// lon + 150 degrees, so Aries 0 lies up and to the left and the signs run counter-clockwise.
Point PolarPoint(int cx, int cy, double r, double lonDeg);

// The display mode the varga command moves to from `mode`: wheel pages 2, 4, 6, 8 cycle among
// themselves (and the circle page starts them), square pages 3, 5, 7, 9 likewise (from the square
// page). The page's style is kept.
int NextVargaMode(int mode);
// The page before: the same cycles run backwards (the circle page goes to the last wheel page, 8, the
// square page to the last square page, 9).
int PreviousVargaMode(int mode);

// Draws the page of a display mode; a mode outside 0..9 draws the circle chart page. The caller has
// selected the page font (see PageFont).
void DrawPage(Canvas& dc, const chart::CQZDoc& doc, int mode);

// The page font: "Arial", a character cell of 40 units, normal weight.
Font PageFont();

// What a view does for one repaint: select the page font, draw the page of `mode`, restore the font.
void DrawView(Canvas& dc, const chart::CQZDoc& doc, int mode);

}  // namespace qz::drawing
