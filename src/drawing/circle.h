// The circle chart page: the natal wheel with its nakshatra ring, sign elements, ruler diagram, house
// numbers and aspect arcs, the natal and transit data lines, the small transit wheel and the side tables;
// and the wheel primitives (radial line, body marker, house numbers) the varga wheels share.
#pragma once

#include <string>
#include <vector>

#include "chart/qzdoc.h"
#include "drawing/canvas.h"

namespace qz::drawing {

// Display mode 0: the whole circle chart page.
void DrawCirclePage(Canvas& dc, const chart::CQZDoc& doc);

// The natal wheel in the square of side 4a with top-left corner (left, top); centre (left + 2a, top - 2a)
// and outer sign circle of radius 2a. The page uses a = 300 at (150, -150).
void DrawCircleChart(Canvas& dc, const chart::CQZDoc& doc, int a, int left, int top);

// A small wheel of radius c for chart entry e (0 transit, 1..24 D-1 .. D-150) in the square
// (left, top) - (left + 2c, top - 2c): three rings, sign labels and house numbers (for the D-2 only its
// two halves) and bodies 9..0. Leaves the background colour white.
void DrawVargaWheel(Canvas& dc, const chart::CQZDoc& doc, int left, int top, int c, const std::string& title,
                    int e);

// A line from radius R - h to radius R at longitude lon on the wheel centred at (cx, cy), with the
// current pen.
void DrawRadialLine(Canvas& dc, int R, int cx, int cy, int h, double lon);

// Body n's marker at longitude lon on a wheel of radius R: a tick from R - 100 to R with the caller's
// pen, a dot of the body's colour on the circle and its abbreviation in a label circle at R + 66.
void DrawBodyMarker(Canvas& dc, int n, int R, int cx, int cy, double lon);
// The same with the label at labelLon on its ring, joined to the dot by a leader in the body's colour
// when it stands away from lon.
void DrawBodyMarker(Canvas& dc, int n, int R, int cx, int cy, double lon, double labelLon);

// Longitudes for the labels of markers at `lons` on a label ring, no two closer than separationDeg (or
// an even share of the circle when they cannot all keep that): labels that would overlap spread along
// the ring, each group about the mean of its markers' longitudes and in their order; every other label
// keeps its marker's longitude exactly.
std::vector<double> SpreadLabels(const std::vector<double>& lons, double separationDeg);

// The markers of bodies 0 .. lons.size() - 1 at those longitudes, the highest body first so the Lagna
// lies on top, their labels spread so that no two label circles overlap.
void DrawBodyMarkers(Canvas& dc, const std::vector<double>& lons, int R, int cx, int cy);

// The house numbers 1..12 at radius r, house 1 in the middle of the ascendant's sign; ascSign1 is the
// ascendant's sign index plus one. Drawn on the caller's background colour.
void DrawHouseNumbers(Canvas& dc, int r, int cx, int cy, int ascSign1);

// An element symbol of half-size s at (x, y): types 1 triangle, 2 square without its upper-right
// quarter, 3 circle, 4 square, white inside; types 5..8 the same shapes filled black.
void DrawSignSymbol(Canvas& dc, int s, int x, int y, int type);

// An aspect from the body at lonFrom to the body at lonTo on the circle of radius R: type 0 green
// (mutual between a benefic and a malefic), 1 navy (from a malefic), 2 red (from a benefic), each with
// an arrowhead at lonTo; 3 a dotted sign aspect without one. The arc takes the shorter way round and
// bows towards the centre; bodies in exact opposition are joined by a straight diameter.
void DrawAspectArc(Canvas& dc, int type, int R, int cx, int cy, double lonFrom, double lonTo);

}  // namespace qz::drawing
