// The varga pages: six divisional charts a page, as wheels or as squares.
#include "drawing/varga_pages.h"

#include "drawing/circle.h"
#include "drawing/square.h"

namespace qz::drawing {

namespace {

using PageCharts = std::array<VargaPageChart, kChartsPerVargaPage>;

// Entry (aCharts index), wheel title and square centre text of each chart, in position order.
constexpr std::array<PageCharts, kVargaPageCount> kPages = {{
    {{
        {1, "RASI", "\nD - 1\n\nRASI\n\nExistence at the physical level"},
        {9, "NAVAMSA",
         "\nD - 9\n\nNAVAMSA\n\nMarriage and everything related to spouse(s), dharma, interaction with other "
         "people, basic skills, inner self"},
        {2, "D - 2", "\nD - 2\n\nHORA\n\nWealth and money"},
        {3, "D - 3", "\nD - 3\n\nDREKKANA\n\nEverything related to brothers and sisters"},
        {12, "D - 12",
         "\nD - 12\n\nDWADASAMSA\n\nEverything related to parents (also uncles, aunts and grand-parents, "
         "i.e. blood-relatives of parents)"},
        {17, "D - 30", "\nD - 30\n\nTRIMSAMSA\n\nEvils and punishment, sub-conscious self, some diseases"},
    }},
    {{
        {7, "D - 7", "\nD - 7\n\nSAPTAMSA\n\nEverything related to children (and grand-children)"},
        {10, "D - 10", "\nD - 10\n\nDASAMSA\n\nCareer, activities and achievements in society"},
        {13, "D - 16", "\nD - 16\n\nSHODASAMSA\n\nVehicles, pleasures, comforts and discomforts"},
        {20, "D - 60", "\nD - 60\n\nSHASHTYAMSA\n\nKarma of past life, all matters"},
        {4, "D - 4", "\nD - 4\n\nCHATURTHAMSA\n\nResidence, houses owned, properties and fortune"},
        {14, "D - 20", "\nD - 20\n\nVIMSAMSA\n\nReligious activities and spiritual matters"},
    }},
    {{
        {15, "D - 24", "\nD - 24\n\nCHATURVIMSAMSA\n\nLearning, knowledge and education"},
        {16, "D - 27", "\nD - 27\n\nNAKSHATRAMSA\n\nStrengths and weaknesses, inherent nature"},
        {18, "D - 40", "\nD - 40\n\nKHAVEDAMSA\n\nAuspicious and inauspicious events"},
        {19, "D - 45", "\nD - 45\n\nAKSHAVEDAMSA\n\nAll matters"},
        {5, "D - 5", "\nD - 5\n\nPANCHAMSA\n\nFame, authority and power"},
        {6, "D - 6", "\nD - 6\n\nSHASHTHAMSA\n\nHealth troubles"},
    }},
    {{
        {8, "D - 8", "\nD - 8\n\nASHTAMSA\n\nSudden and unexpected troubles, litigation etc."},
        {11, "D - 11", "\nD - 11\n\nRUDRAMSA\n\nDeath and destruction"},
        {21, "D - 81", "\nD - 81\n\nNAVA-NAVAMSA\n\nAll matters"},
        {22, "D - 108", "\nD - 108\n\nASHTOTTARAMSA\n\nAll matters"},
        {23, "D - 144", "\nD - 144\n\nDWADASAMSA-\n\nDWADASAMSA\n\nAll matters"},
        {24, "D - 150", "\nD - 150\n\nNADI AMSA\n\nThe seed of the destiny of an individual"},
    }},
}};

// Top-left corners (left, top) of the six charts, in position order: two columns, three rows.
constexpr std::array<Point, kChartsPerVargaPage> kWheelCorners = {{
    {200, -200},
    {1100, -200},
    {200, -1000},
    {1100, -1000},
    {200, -1800},
    {1100, -1800},
}};
// Index i goes with chart i of a page, as in kWheelCorners, so reordering these points moves
// charts on the page. Neighbours lie 890 units apart both ways (1040 - 150, and -50 - -940), and y
// falls from one row to the next.
constexpr std::array<Point, kChartsPerVargaPage> kSquareCorners = {{
    {150, -50},
    {1040, -50},
    {150, -940},
    {1040, -940},
    {150, -1830},
    {1040, -1830},
}};

// The wheel corners are written out and not derived from this size, so a change here needs them
// adjusted by hand.
constexpr int kWheelSize = 300;
// The side of one cell, not of the whole chart. The corner spacing of 890 is four of these sides
// plus 10.
constexpr int kSquareCellSide = 220;

}  // namespace

// The result points into the constant table: it stays valid for the whole run and the caller must
// not free it. Both page drawers look their charts up here, so a page number means the same six
// charts as wheels and as squares.
const std::array<VargaPageChart, kChartsPerVargaPage>* VargaPageCharts(int page) {
    // Checked before the subtraction below, where page 0 would turn into a huge unsigned index.
    if (page < 1 || page > kVargaPageCount) return nullptr;
    return &kPages[static_cast<std::size_t>(page - 1)];
}

void DrawVargaWheelPage(Canvas& dc, const chart::CQZDoc& doc, int page) {
    const PageCharts* charts = VargaPageCharts(page);
    if (charts == nullptr) return;
    // The page and the corner table both hold kChartsPerVargaPage elements, so one index serves
    // both. On page 1, i = 3 is the "D - 3" chart at (1100, -1000).
    for (std::size_t i = 0; i < charts->size(); ++i) {
        const VargaPageChart& chart = (*charts)[i];
        // The entry is an index and not the divisor in the title: the last chart of page 1 has
        // entry 17 and the title "D - 30".
        DrawVargaWheel(dc, doc, kWheelCorners[i].x, kWheelCorners[i].y, kWheelSize, chart.wheelTitle,
                       chart.entry);
    }
}

void DrawVargaSquarePage(Canvas& dc, const chart::CQZDoc& doc, int page) {
    const PageCharts* charts = VargaPageCharts(page);
    if (charts == nullptr) return;
    for (std::size_t i = 0; i < charts->size(); ++i) {
        const VargaPageChart& chart = (*charts)[i];
        // Here the entry comes before the text, the reverse of the wheel call. Page 2 starts with
        // entry 7 at (150, -50).
        DrawSquareChart(dc, doc, kSquareCorners[i].x, kSquareCorners[i].y, kSquareCellSide, chart.entry,
                        chart.squareText);
    }
}

}  // namespace qz::drawing
