// Page geometry (the polar point rule with its truncation), the varga-page cycling of the chart view
// and the choice of the page a display mode draws.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "chart/qzdoc.h"
#include "drawing/circle.h"
#include "drawing/pages.h"
#include "drawing/square.h"
#include "drawing/varga_pages.h"
#include "recording_canvas.h"

namespace {

using namespace qz::drawing;
using qz::drawing::testing::Call;
using qz::drawing::testing::Op;
using qz::drawing::testing::RecordingCanvas;

TEST(PolarPoint, TruncatesEachCoordinateTowardZero) {
    struct Case {
        int cx, cy;
        double r, lon;
        Point want;
    };
    // 160 degrees on the screen: cos = -0.93969, sin = 0.34202. Rounding or flooring would give other
    // integers for the negative coordinates (-94 instead of -93, -716 instead of -715).
    const Case cases[] = {
        {0, 0, 100, 10, {-93, 34}},
        {750, -750, 100, 10, {656, -715}},
        {0, 0, 1000, 10, {-939, 342}},
        {0, 0, 100, 190, {93, -34}},            // the opposite point: 340 degrees on the screen
        {1620, -1530, 300, 45, {1330, -1607}},  // 195 degrees: -1607.6 stays -1607
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PolarPoint(c.cx, c.cy, c.r, c.lon), c.want) << "r " << c.r << " lon " << c.lon;
    }
    EXPECT_EQ(ScreenPoint(750, -750, 100, 160), PolarPoint(750, -750, 100, 10));
}

TEST(PolarPoint, AriesIsUpperLeftAndTheSignsRunCounterClockwise) {
    const int cx = 750, cy = -750, r = 600;
    const Point aries = PolarPoint(cx, cy, r, 0);  // screen angle 150
    // The sum is truncated, not the offset: 750 - 519.6 gives 230 (truncating the offset gives 231).
    EXPECT_EQ(aries, (Point{230, -450}));
    EXPECT_LT(aries.x, cx);
    EXPECT_GT(aries.y, cy);
    const Point below = PolarPoint(cx, cy, r, 120);  // straight below the centre
    EXPECT_LE(std::abs(below.x - cx), 1);
    EXPECT_EQ(below.y, cy - r);
    const Point above = PolarPoint(cx, cy, r, 300);  // straight above
    EXPECT_LE(std::abs(above.x - cx), 1);
    EXPECT_EQ(above.y, cy + r);
    // Taurus (30) lies counter-clockwise of Aries: further left and lower.
    const Point taurus = PolarPoint(cx, cy, r, 30);
    EXPECT_LT(taurus.x, aries.x);
    EXPECT_LT(taurus.y, aries.y);
}

TEST(NextVargaMode, KeepsThePageStyleAndCycles) {
    const std::pair<int, int> steps[] = {
        {0, 2}, {2, 4}, {4, 6}, {6, 8}, {8, 2}, {1, 3}, {3, 5}, {5, 7}, {7, 9}, {9, 3},
    };
    for (const auto& [from, to] : steps) EXPECT_EQ(NextVargaMode(from), to) << "from " << from;
    // From the circle page four more presses after the first come back to wheel page 1.
    int mode = NextVargaMode(0);
    for (int i = 0; i < 4; ++i) mode = NextVargaMode(mode);
    EXPECT_EQ(mode, 2);
}

qz::chart::CQZDoc Chart() {
    qz::chart::CQZDoc doc;
    doc.NewDocumentAt(1'700'000'000);
    return doc;
}

std::vector<Call> Record(const std::function<void(Canvas&)>& draw) {
    RecordingCanvas dc;
    draw(dc);
    return dc.calls;
}

TEST(DrawPage, EachModeDrawsItsPageAndOutOfRangeTheCirclePage) {
    const qz::chart::CQZDoc doc = Chart();
    const auto circle = Record([&](Canvas& dc) { DrawCirclePage(dc, doc); });
    ASSERT_FALSE(circle.empty());
    for (int mode : {0, -1, 10, 1000}) {
        EXPECT_EQ(Record([&](Canvas& dc) { DrawPage(dc, doc, mode); }), circle) << "mode " << mode;
    }
    EXPECT_EQ(Record([&](Canvas& dc) { DrawPage(dc, doc, 1); }),
              Record([&](Canvas& dc) { DrawSquarePage(dc, doc); }));
    for (int mode = 2; mode <= 9; ++mode) {
        const auto page = Record([&](Canvas& dc) {
            if (mode % 2 == 0) {
                DrawVargaWheelPage(dc, doc, mode / 2);
            } else {
                DrawVargaSquarePage(dc, doc, mode / 2);
            }
        });
        EXPECT_EQ(Record([&](Canvas& dc) { DrawPage(dc, doc, mode); }), page) << "mode " << mode;
    }
    // The ten pages differ from one another.
    std::vector<std::vector<Call>> pages;
    for (int mode = 0; mode < kDisplayModeCount; ++mode)
        pages.push_back(Record([&](Canvas& dc) { DrawPage(dc, doc, mode); }));
    for (int a = 0; a < kDisplayModeCount; ++a)
        for (int b = a + 1; b < kDisplayModeCount; ++b) EXPECT_NE(pages[a], pages[b]) << a << " vs " << b;
}

TEST(DrawView, DrawsInThePageFontAndRestoresTheDevicesFont) {
    const qz::chart::CQZDoc doc = Chart();
    RecordingCanvas dc;
    const Font deviceFont{"System", 60, 700};
    dc.SetFont(deviceFont);
    dc.Clear();
    DrawView(dc, doc, 0);
    ASSERT_GE(dc.calls.size(), 2u);
    EXPECT_EQ(dc.calls.front().op, Op::SetFont);
    EXPECT_EQ(dc.calls.front().font, (Font{"Arial", 40, 400}));
    // Every text in the page font, but for the names too long for their column: those in the same
    // face, smaller.
    const std::set<std::string> fitted = {"Indrachapa", "Arthaprahara", "Ym.Ghantaka"};
    for (const auto& c : dc.Of(Op::TextOut)) {
        if (fitted.count(c.text) != 0) {
            EXPECT_EQ(c.font.face, "Arial") << c.text;
            EXPECT_LT(c.font.height, PageFont().height) << c.text;
        } else {
            EXPECT_EQ(c.font, PageFont()) << c.text;
        }
    }
    EXPECT_EQ(dc.font(), deviceFont);
}

}  // namespace
