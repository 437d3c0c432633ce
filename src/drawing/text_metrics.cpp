// Advance widths of the page font, Arial (and its metric twin Liberation Sans), for laying text out on
// the pages without a device: every device draws the page font with these widths.
#include "drawing/text_metrics.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qz::drawing {

namespace {

constexpr int kUnitsPerEm = 2048;
constexpr int kAscent = 1854;  // font units above the baseline

// Advance widths in font units of the bytes 0x20..0xFF of code page 1251, measured with
// tools/fontwidths/measure_widths.cpp; 0x98 has no character.
// clang-format off
constexpr std::array<int, 224> kAdvance = {
     569,  569,  727, 1139, 1139, 1821, 1366,  391,  // 0x20
     682,  682,  797, 1196,  569,  682,  569,  569,  // 0x28
    1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139,  // 0x30
    1139, 1139,  569,  569, 1196, 1196, 1196, 1139,  // 0x38
    2079, 1366, 1366, 1479, 1479, 1366, 1251, 1593,  // 0x40
    1479,  569, 1024, 1366, 1139, 1706, 1479, 1593,  // 0x48
    1366, 1593, 1479, 1366, 1251, 1479, 1366, 1933,  // 0x50
    1366, 1366, 1251,  569,  569,  569,  961, 1139,  // 0x58
     682, 1139, 1139, 1024, 1139, 1139,  569, 1139,  // 0x60
    1139,  455,  455, 1024,  455, 1706, 1139, 1139,  // 0x68
    1139, 1139,  682, 1024,  569, 1139, 1024, 1479,  // 0x70
    1024, 1024, 1024,  684,  532,  684, 1196,  748,  // 0x78
    1771, 1109,  455,  747,  682, 2048, 1139, 1139,  // 0x80
    1139, 2048, 2165,  682, 2069, 1193, 1749, 1472,  // 0x88
    1139,  455,  455,  682,  682,  717, 1139, 2048,  // 0x90
       0, 2048, 1856,  682, 1664,  896, 1139, 1131,  // 0x98
     569, 1301, 1024, 1024, 1139, 1001,  532, 1139,  // 0xA0
    1367, 1509, 1472, 1139, 1196,    0, 1509,  569,  // 0xA8
     819, 1124,  569,  455,  842, 1180, 1100,  569,  // 0xB0
    1139, 2197, 1045, 1139,  455, 1366, 1024,  569,  // 0xB8
    1366, 1344, 1366, 1109, 1387, 1366, 1891, 1237,  // 0xC0
    1472, 1472, 1193, 1344, 1706, 1479, 1593, 1472,  // 0xC8
    1366, 1479, 1251, 1301, 1557, 1366, 1515, 1365,  // 0xD0
    1877, 1920, 1621, 1813, 1344, 1472, 2069, 1479,  // 0xD8
    1139, 1173, 1088,  747, 1195, 1139, 1370,  939,  // 0xE0
    1144, 1144,  896, 1195, 1408, 1131, 1139, 1109,  // 0xE8
    1139, 1024,  938, 1024, 1685, 1024, 1173, 1067,  // 0xF0
    1643, 1685, 1280, 1472, 1067, 1045, 1536, 1109,  // 0xF8
};
// clang-format on

}  // namespace

int FontEmSize(const Font& font) {
    return std::max(1, static_cast<int>(std::lround(font.height / kCellPerEm)));
}

int FontAscent(const Font& font) {
    return static_cast<int>(std::lround(static_cast<double>(FontEmSize(font)) * kAscent / kUnitsPerEm));
}

int TextWidth(const Font& font, std::string_view text) {
    long units = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20) units += kAdvance[byte - 0x20];
    }
    // Rounded up, so a text measured to fit does fit.
    const long em = FontEmSize(font);
    return static_cast<int>((units * em + kUnitsPerEm - 1) / kUnitsPerEm);
}

FittedText FitText(const Font& font, std::string_view text, int width) {
    FittedText fitted{font, std::string(text)};
    const int smallest = std::max(1, font.height / 2);
    while (fitted.font.height > smallest && TextWidth(fitted.font, fitted.text) > width) --fitted.font.height;
    if (TextWidth(fitted.font, fitted.text) <= width) return fitted;
    static constexpr std::string_view kEllipsis = "...";
    std::string_view kept = text;
    while (!kept.empty() && TextWidth(fitted.font, std::string(kept) + std::string(kEllipsis)) > width)
        kept.remove_suffix(1);
    fitted.text = std::string(kept) + std::string(kEllipsis);
    return fitted;
}

void FittedTextOut(Canvas& dc, const Font& font, int x, int y, const std::string& text, int width) {
    const FittedText fitted = FitText(font, text, width);
    if (fitted.font == font) {
        dc.TextOut(x, y, fitted.text);
        return;
    }
    CanvasState state(dc);
    state.SetFont(fitted.font);
    // The smaller text stands on the line's baseline.
    dc.TextOut(x, y - (FontAscent(font) - FontAscent(fitted.font)), fitted.text);
}

}  // namespace qz::drawing
