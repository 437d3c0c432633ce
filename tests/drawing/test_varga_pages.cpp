// The varga pages: which chart entry, title and centre text each of the six positions of the eight
// pages shows, as wheels and as squares.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/qzdoc.h"
#include "drawing/pages.h"
#include "drawing/square.h"
#include "drawing/varga_pages.h"
#include "recording_canvas.h"

namespace qz::drawing {
namespace {

using testing::Call;
using testing::Op;
using testing::RecordingCanvas;

struct PageChart {
    int entry;
    const char* title;      // the wheel's title
    const char* textStart;  // how the square's centre text begins
};

// Position order on every page: top row left then right, middle row, bottom row.
const std::vector<std::vector<PageChart>> kExpected = {
    {{1, "RASI", "\nD - 1\n\nRASI\n\nExistence"},
     {9, "NAVAMSA", "\nD - 9\n\nNAVAMSA\n\nMarriage"},
     {2, "D - 2", "\nD - 2\n\nHORA\n\nWealth"},
     {3, "D - 3", "\nD - 3\n\nDREKKANA\n\n"},
     {12, "D - 12", "\nD - 12\n\nDWADASAMSA\n\nEverything related to parents"},
     {17, "D - 30", "\nD - 30\n\nTRIMSAMSA\n\n"}},
    {{7, "D - 7", "\nD - 7\n\nSAPTAMSA\n\n"},
     {10, "D - 10", "\nD - 10\n\nDASAMSA\n\n"},
     {13, "D - 16", "\nD - 16\n\nSHODASAMSA\n\n"},
     {20, "D - 60", "\nD - 60\n\nSHASHTYAMSA\n\n"},
     {4, "D - 4", "\nD - 4\n\nCHATURTHAMSA\n\n"},
     {14, "D - 20", "\nD - 20\n\nVIMSAMSA\n\n"}},
    {{15, "D - 24", "\nD - 24\n\nCHATURVIMSAMSA\n\n"},
     {16, "D - 27", "\nD - 27\n\nNAKSHATRAMSA\n\n"},
     {18, "D - 40", "\nD - 40\n\nKHAVEDAMSA\n\n"},
     {19, "D - 45", "\nD - 45\n\nAKSHAVEDAMSA\n\nAll matters"},
     {5, "D - 5", "\nD - 5\n\nPANCHAMSA\n\n"},
     {6, "D - 6", "\nD - 6\n\nSHASHTHAMSA\n\nHealth troubles"}},
    {{8, "D - 8", "\nD - 8\n\nASHTAMSA\n\n"},
     {11, "D - 11", "\nD - 11\n\nRUDRAMSA\n\n"},
     {21, "D - 81", "\nD - 81\n\nNAVA-NAVAMSA\n\n"},
     {22, "D - 108", "\nD - 108\n\nASHTOTTARAMSA\n\n"},
     {23, "D - 144", "\nD - 144\n\nDWADASAMSA-\n\nDWADASAMSA\n\nAll matters"},
     {24, "D - 150", "\nD - 150\n\nNADI AMSA\n\nThe seed"}},
};

// A record in which each chart entry can be told apart: in entry e every body stands at longitude
// 7e + 3 (what a wheel draws), the Lagna in sign e mod 12 with the Sun beside it from entry 12 on (what
// a square draws), and every other body, special lagna and arudha out of the cells.
chart::CQZDoc Distinguishable() {
    chart::CQZDoc doc;
    for (int e = 0; e < chart::kChartCount; ++e) {
        for (int n = 0; n < chart::kSignedBodies; ++n) {
            doc.m_bodies[n].aCharts[e].dLon = 7.0 * e + 3.0;
            doc.m_bodies[n].aCharts[e].nSign = 200;
        }
        for (auto& house : doc.m_houses) house.aTally[e][7] = 200;
        doc.m_bodies[0].aCharts[e].nSign = static_cast<std::uint8_t>(e % 12);
        doc.m_houses[0].aTally[e][0] = 1;
        if (e >= 12) {
            doc.m_bodies[1].aCharts[e].nSign = static_cast<std::uint8_t>(e % 12);
            doc.m_bodies[1].aCharts[e].nOrder = 1;
            doc.m_houses[0].aTally[e][0] = 2;
        }
    }
    return doc;
}

TEST(VargaWheelPage, SixWheelsWithTheirTitlesAndEntries) {
    const chart::CQZDoc doc = Distinguishable();
    const Point corners[] = {{200, -200},   {1100, -200}, {200, -1000},
                             {1100, -1000}, {200, -1800}, {1100, -1800}};
    for (int page = 1; page <= 4; ++page) {
        RecordingCanvas dc;
        DrawVargaWheelPage(dc, doc, page);
        for (int i = 0; i < 6; ++i) {
            const PageChart& want = kExpected[page - 1][i];
            SCOPED_TRACE(want.title);
            const int cx = corners[i].x + 300, cy = corners[i].y - 300;
            bool titled = false;
            for (const Call& c : dc.Texts(want.title))
                titled = titled || (c.op == Op::DrawText && c.Centre() == Point{cx, cy});
            EXPECT_TRUE(titled);
            // The bodies' dots lie on the wheel's rim at the entry's longitude.
            const Point dot = PolarPoint(cx, cy, 300, 7.0 * want.entry + 3.0);
            bool dotted = false;
            for (const Call& c : dc.Of(Op::Ellipse))
                dotted = dotted || (c.Radius() == 16 && c.Centre() == dot);
            EXPECT_TRUE(dotted);
        }
    }
}

TEST(VargaSquarePage, SixSquaresWithTheirTextsAndEntries) {
    const chart::CQZDoc doc = Distinguishable();
    const Point corners[] = {{150, -50}, {1040, -50}, {150, -940}, {1040, -940}, {150, -1830}, {1040, -1830}};
    const int b = 220, m = b / 5;
    for (int page = 1; page <= 4; ++page) {
        RecordingCanvas dc;
        DrawVargaSquarePage(dc, doc, page);
        const std::vector<Call> texts = dc.Of(Op::DrawText);
        for (int i = 0; i < 6; ++i) {
            const PageChart& want = kExpected[page - 1][i];
            SCOPED_TRACE(want.textStart);
            const int left = corners[i].x, top = corners[i].y;
            const Rect centre{left + b + 10, top - b - 10, left + 3 * b - 10, top - 3 * b};
            int centred = 0;
            for (const Call& c : texts)
                if (c.rect == centre && c.text.rfind(want.textStart, 0) == 0) ++centred;
            EXPECT_EQ(centred, 1);

            // The Lagna's cell: marked and holding "Lagna" (and "Sun" from entry 12 on).
            const GridCell cell = SquareCellOf(want.entry % 12);
            const int a = left + cell.column * b, t = top - cell.row * b;
            EXPECT_TRUE(dc.HasLine({a, t - m}, {a + m, t}));
            std::string bodies;
            for (const Call& c : texts)
                if (c.rect.left == a && c.rect.right == a + b && c.rect.top <= t && c.rect.top >= t - b &&
                    !c.text.empty())
                    bodies += c.text + ";";
            EXPECT_EQ(bodies, want.entry >= 12 ? "Lagna;Sun;" : "Lagna;");
        }
    }
}

TEST(VargaPages, LongDescriptionsAreWordWrappedInTheCentreBlock) {
    const chart::CQZDoc doc = Distinguishable();
    RecordingCanvas dc;
    DrawVargaSquarePage(dc, doc, 1);
    const std::vector<Call> texts = dc.Texts(
        "\nD - 12\n\nDWADASAMSA\n\nEverything related to parents (also uncles, aunts and grand-parents, "
        "i.e. blood-relatives of parents)");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].format, kTextCentre | kTextWordBreak);
}

TEST(VargaPages, PagesOutsideOneToFourDrawNothing) {
    const chart::CQZDoc doc = Distinguishable();
    for (int page : {0, 5, -1}) {
        RecordingCanvas dc;
        DrawVargaWheelPage(dc, doc, page);
        DrawVargaSquarePage(dc, doc, page);
        EXPECT_TRUE(dc.calls.empty()) << page;
    }
}

}  // namespace
}  // namespace qz::drawing
