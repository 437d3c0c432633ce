// Text measurement of the page font without a device, and texts fitted to a column: the pages lay out
// their columns and check their edges with these widths.
#pragma once

#include <string>
#include <string_view>

#include "drawing/canvas.h"

namespace qz::drawing {

// The page font's character cell is this many em high: a font of cell height h is drawn at an em of
// h / kCellPerEm page units.
inline constexpr double kCellPerEm = 1.117;

// The em of a font in page units, as every device draws it (at least 1).
int FontEmSize(const Font& font);
// The height of the font's ascent (the cell above the baseline) in page units.
int FontAscent(const Font& font);

// The advance width of a code page 1251 text in the page font's face at the font's size, in page units
// and rounded up; control characters have none. Pair kerning, which only narrows a text, is left out.
int TextWidth(const Font& font, std::string_view text);

// A text fitted to a width: `font` and the text itself when it fits `width` units in it; otherwise the
// same face one step smaller at a time until it fits, down to half the height; and when even that is
// too wide (only a long text of the user's can be), the text cut short with "..." in that smallest font.
struct FittedText {
    Font font;
    std::string text;
};
FittedText FitText(const Font& font, std::string_view text, int width);

// TextOut at (x, y) of a text that must stay within `width` units to the right of x: FitText's text in
// FitText's font, on the baseline the text would have in `font` (the font selected on the canvas),
// which the canvas has again afterwards.
void FittedTextOut(Canvas& dc, const Font& font, int x, int y, const std::string& text, int width);

}  // namespace qz::drawing
