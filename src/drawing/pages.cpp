// Page geometry and the display-mode dispatch of the chart view.
#include "drawing/pages.h"

#include <cmath>
#include <numbers>

#include "drawing/circle.h"
#include "drawing/square.h"
#include "drawing/varga_pages.h"

namespace qz::drawing {

// Turns wheel angles into page points and chooses the page for a display mode. A longitude passes
// through PolarPoint into ScreenPoint, which takes plain degrees, counterclockwise from the right,
// with y growing upwards. DrawView sets the font, then DrawPage dispatches on the mode.
Point ScreenPoint(int cx, int cy, double r, double thetaDeg) {
    const double theta = thetaDeg * (std::numbers::pi / 180.0);
    // Truncation toward zero, not rounding: the wheels' ticks and labels sit where the integer device
    // coordinates of the original drawing put them.
    return {static_cast<int>(cx + r * std::cos(theta)), static_cast<int>(cy + r * std::sin(theta))};
}

// Longitude 0 lies at the upper left: 30 becomes 180 degrees, directly left of the centre.
Point PolarPoint(int cx, int cy, double r, double lonDeg) {
    return ScreenPoint(cx, cy, r, lonDeg + 150.0);
}

// Steps by two to keep the parity, so wheels (even) stay wheels and squares (odd) stay squares: 8
// wraps to 2, 9 to 3, while 0 enters at 2 and 1 at 3.
int NextVargaMode(int mode) {
    const int next = mode + 2;
    if (mode % 2 == 0) return next == 10 ? 2 : next;
    return next == 11 ? 3 : next;
}

// From 0 or 2 this gives 8, from 1 or 3 it gives 9.
int PreviousVargaMode(int mode) {
    const int previous = mode - 2;
    if (mode % 2 == 0) return previous < 2 ? 8 : previous;
    return previous < 3 ? 9 : previous;
}

Font PageFont() {
    return Font{"Arial", 40, 400};
}

// For varga page k, mode 2k is the wheel form and 2k + 1 the square form.
void DrawPage(Canvas& dc, const chart::CQZDoc& doc, int mode) {
    switch (mode) {
        case 1:
            DrawSquarePage(dc, doc);
            break;
        case 2:
            DrawVargaWheelPage(dc, doc, 1);
            break;
        case 3:
            DrawVargaSquarePage(dc, doc, 1);
            break;
        case 4:
            DrawVargaWheelPage(dc, doc, 2);
            break;
        case 5:
            DrawVargaSquarePage(dc, doc, 2);
            break;
        case 6:
            DrawVargaWheelPage(dc, doc, 3);
            break;
        case 7:
            DrawVargaSquarePage(dc, doc, 3);
            break;
        case 8:
            DrawVargaWheelPage(dc, doc, 4);
            break;
        case 9:
            DrawVargaSquarePage(dc, doc, 4);
            break;
        default:
            DrawCirclePage(dc, doc);
            break;  // 0 and anything outside 0..9
    }
}

// The font must be selected before dispatch, since the circle page's plain text calls set none.
void DrawView(Canvas& dc, const chart::CQZDoc& doc, int mode) {
    CanvasState state(dc);
    state.SetFont(PageFont());
    DrawPage(dc, doc, mode);
}

}  // namespace qz::drawing
