// The page font's widths without a device, and texts fitted to a width: smaller on the same baseline,
// cut short only when even half the height is too wide.
#include <gtest/gtest.h>

#include <string>

#include "drawing/pages.h"
#include "drawing/text_metrics.h"
#include "recording_canvas.h"

namespace qz::drawing {
namespace {

using testing::Op;
using testing::RecordingCanvas;

TEST(TextWidth, AdvanceWidthsOfThePageFontRoundedUp) {
    const Font page = PageFont();
    EXPECT_EQ(FontEmSize(page), 36);  // a cell of 40 units
    EXPECT_EQ(FontAscent(page), 33);
    struct Case {
        std::string text;
        int width;  // sum of the advances in 1/2048 em, times 36, over 2048, rounded up
    };
    const Case cases[] = {
        {"", 0},
        {"0", 21},             // 1139: every digit alike
        {"00.00.0000", 181},   // 8 x 1139 + 2 x 569 = 10250: 180.2
        {"Ym.Ghantaka", 221},  // 12522: 220.1
        {"Parivesha", 161},    // 9107: 160.1
        {"\xC0\xE1\xE2", 64},  // Cyrillic A, be, ve: 1366 + 1173 + 1088
        {"a\tb\nc", 59},       // 1139 + 1139 + 1024: control characters have no width
    };
    for (const Case& c : cases) EXPECT_EQ(TextWidth(page, c.text), c.width) << c.text;
    // Width grows with the font's em.
    EXPECT_EQ(TextWidth(Font{"Arial", 80, 400}, "Parivesha"), 321);  // an em of 72: 320.2
}

TEST(FitText, SmallerUntilItFitsThenCutShort) {
    const Font page = PageFont();
    // Fits: unchanged.
    FittedText f = FitText(page, "Mercury", 165);
    EXPECT_EQ(f.font, page);
    EXPECT_EQ(f.text, "Mercury");
    // Too wide: the largest smaller font that fits; the text whole.
    f = FitText(page, "Ym.Ghantaka", 165);
    EXPECT_EQ(f.text, "Ym.Ghantaka");
    EXPECT_LT(f.font.height, page.height);
    EXPECT_LE(TextWidth(f.font, f.text), 165);
    Font larger = f.font;
    ++larger.height;
    EXPECT_GT(TextWidth(larger, f.text), 165);
    // Too wide even at half the height: cut short with "...".
    const std::string place(80, 'W');
    f = FitText(page, place, 470);
    EXPECT_EQ(f.font.height, page.height / 2);
    EXPECT_LE(TextWidth(f.font, f.text), 470);
    ASSERT_GT(f.text.size(), 3u);
    EXPECT_EQ(f.text.substr(f.text.size() - 3), "...");
    EXPECT_EQ(f.text.substr(0, f.text.size() - 3), place.substr(0, f.text.size() - 3));
    EXPECT_GT(TextWidth(f.font, place.substr(0, f.text.size() - 2) + "..."), 470);
}

TEST(FittedTextOut, NarrowerOnTheSameBaselineAndTheFontRestored) {
    const Font page = PageFont();
    RecordingCanvas dc;
    dc.SetFont(page);
    dc.Clear();
    FittedTextOut(dc, page, 100, -200, "Mercury", 165);
    FittedTextOut(dc, page, 100, -250, "Arthaprahara", 165);
    const auto texts = dc.Of(Op::TextOut);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].at, (Point{100, -200}));
    EXPECT_EQ(texts[0].font, page);
    const Font& small = texts[1].font;
    EXPECT_LT(small.height, page.height);
    EXPECT_EQ(texts[1].at.x, 100);
    EXPECT_EQ(texts[1].at.y - FontAscent(small), -250 - FontAscent(page));  // one baseline
    EXPECT_EQ(dc.font(), page);
}

}  // namespace
}  // namespace qz::drawing
