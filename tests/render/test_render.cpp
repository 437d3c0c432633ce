// QtCanvas on an image (arc directions, upright text on its opaque cell, dotted pens, polygon fills)
// and the page files: PNG, PDF and SVG of every page of a chart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "chart/qzdoc.h"
#include "drawing/pages.h"
#include "drawing/text_metrics.h"
#include "render/page_output.h"
#include "render/qt_canvas.h"

namespace {

using namespace qz;
using drawing::Point;
using drawing::Rgb;

// Drawing text with Qt needs a GUI application object, so one is made sure of before the first
// test of the suite.
class RenderTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { render::EnsureGuiApplication(); }
};

// Compares each channel by itself. The tolerance allows for smoothed edges and for colours that
// change a little in drawing; 0 asks for the exact colour.
bool Near(QColor c, drawing::Color want, int tolerance = 40) {
    return std::abs(c.red() - want.r) <= tolerance && std::abs(c.green() - want.g) <= tolerance &&
           std::abs(c.blue() - want.b) <= tolerance;
}

// A 400 x 400 unit canvas at one pixel per unit: page point (x, y) is pixel (x, -y).
QImage Paint(const std::function<void(drawing::Canvas&)>& draw) {
    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    {
        // The canvas draws through the painter, so this block ends its life before painter.end().
        // The painter in turn has to be finished before the image is handed out.
        render::QtCanvas canvas(painter, 1.0);
        draw(canvas);
    }
    painter.end();
    return image;
}

// Page y runs upwards and is negative on the page, while image rows count downwards, so the sign
// is turned.
QColor At(const QImage& image, Point p) {
    return image.pixelColor(p.x, -p.y);
}

struct Probe {
    Point at;
    drawing::Color want;
};

struct CanvasCase {
    const char* name;
    std::function<void(drawing::Canvas&)> draw;
    std::vector<Probe> probes;
};

const drawing::Color kRed = Rgb(255, 0, 0);
const drawing::Color kBlue = Rgb(0, 0, 255);
const drawing::Color kWhite = drawing::kWhite;

TEST_F(RenderTest, CanvasDrawsInTheYUpPageFrame) {
    const std::vector<CanvasCase> cases = {
        {"a positive sweep runs counter-clockwise: the quarter above the start",
         [](drawing::Canvas& dc) {
             dc.SetPen(drawing::SolidPen(5, kRed));
             // The position is already the start of the arc, so the line that AngleArc draws first
             // has no length and cannot disturb the probes.
             dc.MoveTo(300, -200);
             dc.AngleArc(200, -200, 100, 0, 90);
         },
         // on the arc at 45 degrees (up and right), nothing at -45 degrees (down and right)
         {{{270, -129}, kRed}, {{270, -271}, kWhite}}},
        {"the angle arc starts with a line from the current position",
         [](drawing::Canvas& dc) {
             dc.SetPen(drawing::SolidPen(5, kRed));
             // The arc starts at (100, -200), so the leading line runs from x = 50 to 100 and the
             // probe at 75 meets it.
             dc.MoveTo(50, -200);
             dc.AngleArc(200, -200, 100, 180, -90);  // clockwise from the left: over the top
         },
         {{{75, -200}, kRed}, {{129, -129}, kRed}, {{129, -271}, kWhite}}},
        {"the arc through two points runs counter-clockwise from the first",
         [](drawing::Canvas& dc) {
             dc.SetPen(drawing::SolidPen(5, kBlue));
             dc.Arc(200, -200, 100, {300, -200}, {100, -200});  // the upper half
         },
         {{{200, -100}, kBlue}, {{200, -300}, kWhite}}},
        {"rectangles and ellipses take their box in either order, filled with the brush",
         [](drawing::Canvas& dc) {
             dc.SetPen(drawing::SolidPen(2, drawing::kBlack));
             dc.SetBrush(drawing::SolidBrush(kRed));
             dc.Rectangle(20, -20, 120, -120);
             dc.SetBrush(drawing::SolidBrush(kBlue));
             // Given bottom first, unlike the rectangle above. The probe at (205, -205) is inside
             // the box but about 64 units from the centre, beyond the radius of 50, so it must
             // stay white.
             dc.Ellipse(200, -300, 300, -200);
         },
         {{{70, -70}, kRed}, {{250, -250}, kBlue}, {{205, -205}, kWhite}, {{150, -150}, kWhite}}},
        {"a polygon is filled inside its outline only (the L of a sign symbol)",
         [](drawing::Canvas& dc) {
             dc.SetPen(drawing::SolidPen(3, drawing::kBlack));
             dc.SetBrush(drawing::SolidBrush(kBlue));
             // The corner at (x, y) turns inwards and leaves the upper right quarter out. A fill
             // of the bounding box would colour the probe at (250, -150).
             const int x = 200, y = -200, s = 100;
             dc.Polygon({{x - s, y - s}, {x + s, y - s}, {x + s, y}, {x, y}, {x, y + s}, {x - s, y + s}});
         },
         {{{150, -150}, kBlue}, {{250, -250}, kBlue}, {{150, -250}, kBlue}, {{250, -150}, kWhite}}},
        {"text stands below its top-left corner on a cell of the background colour",
         [](drawing::Canvas& dc) {
             dc.SetFont(drawing::Font{"Arial", 40, 400});
             dc.SetBkColor(kRed);
             dc.SetTextColor(drawing::kBlack);
             // The cell is 40 units high, from -100 down to -140. The probes lie just inside its
             // corner, above it, below it and to its left.
             dc.TextOut(100, -100, "MMMM");
         },
         {{{102, -102}, kRed}, {{102, -98}, kWhite}, {{102, -145}, kWhite}, {{98, -110}, kWhite}}},
        {"centred text sits on the middle of its rectangle, even one given bottom first",
         [](drawing::Canvas& dc) {
             dc.SetBkColor(kBlue);
             dc.DrawText("Ari", {100, -260, 300, -140}, drawing::kTextCentred);
         },
         {{{200, -200}, kBlue}, {{120, -200}, kWhite}, {{200, -150}, kWhite}, {{200, -250}, kWhite}}},
        {"right-aligned text ends at the right edge",
         [](drawing::Canvas& dc) {
             dc.SetBkColor(kBlue);
             // The right edge is x = 350, so the probes at 347 and 355 stand on either side of it;
             // the middle of the height is -130.
             dc.DrawText("AL A2", {50, -100, 350, -160},
                         drawing::kTextRight | drawing::kTextVCentre | drawing::kTextSingleLine);
         },
         {{{347, -130}, kBlue}, {{355, -130}, kWhite}, {{60, -130}, kWhite}}},
    };
    for (const CanvasCase& c : cases) {
        const QImage image = Paint(c.draw);
        for (const Probe& p : c.probes) {
            const QColor got = At(image, p.at);
            EXPECT_TRUE(Near(got, p.want))
                << c.name << ": at (" << p.at.x << ", " << p.at.y << ") got " << got.name().toStdString();
        }
    }
}

TEST_F(RenderTest, WordBreakWrapsWithinTheRectangle) {
    // The same long text on one line runs past the rectangle; word-broken it stays inside and takes
    // more than one line.
    const std::string text = "Marriage and everything related to spouse(s), dharma, interaction";
    // Draws the text on a blue cell and returns the number of pixel rows that show the cell, with
    // its leftmost and rightmost columns in minX and maxX. At one pixel per unit these columns are
    // page units.
    auto inkRows = [&](unsigned format, int& minX, int& maxX) {
        const QImage image = Paint([&](drawing::Canvas& dc) {
            dc.SetBkColor(kBlue);
            dc.DrawText(text, {100, -50, 300, -350}, format);
        });
        int rows = 0;
        // The limits start the wrong way round, so the first blue pixel sets both.
        minX = 400, maxX = -1;
        for (int y = 0; y < image.height(); ++y) {
            bool any = false;
            for (int x = 0; x < image.width(); ++x) {
                if (Near(image.pixelColor(x, y), kBlue, 10)) {
                    any = true;
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
                }
            }
            rows += any;
        }
        return rows;
    };
    int minX = 0, maxX = 0;
    const int oneLine = inkRows(drawing::kTextCentre | drawing::kTextSingleLine, minX, maxX);
    // A centred line that is too long runs out on both sides, so the left edge alone proves that
    // the text needs wrapping.
    EXPECT_LT(minX, 100);
    const int wrapped = inkRows(drawing::kTextCentre | drawing::kTextWordBreak, minX, maxX);
    EXPECT_GE(minX, 100);
    EXPECT_LE(maxX, 300);
    EXPECT_GE(wrapped, 3 * oneLine);
}

TEST_F(RenderTest, DottedPenLeavesGaps) {
    const QImage image = Paint([](drawing::Canvas& dc) {
        dc.SetPen(drawing::DottedPen(3, drawing::kBlack));
        dc.MoveTo(10, -200);
        dc.LineTo(390, -200);
    });
    int ink = 0, gaps = 0;
    // Each pixel of the row adds to one of the two counters. The ends of the line are left out,
    // and each counter must pass 60 of the 360 pixels, so neither a solid nor an empty line gets
    // through.
    for (int x = 20; x < 380; ++x) (image.pixelColor(x, 200).lightness() < 128 ? ink : gaps)++;
    EXPECT_GT(ink, 60);
    EXPECT_GT(gaps, 60);
}

chart::CQZDoc FixedChart() {
    chart::CQZDoc doc;
    doc.NewDocumentAt(1'700'000'000);  // 14 November 2023, repeatable
    return doc;
}

// The process id keeps test programs that run at the same time apart. Creating a folder that
// exists is no error, so each test may call this.
std::filesystem::path OutDir() {
    const auto dir =
        std::filesystem::temp_directory_path() / ("qz_test_render_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// Pixel of a page point at `dpi`.
QColor PagePixel(const QImage& image, double dpi, Point p) {
    // A page unit is a tenth of a millimetre, 254 to the inch. At 150 dpi the point (1970, -2960)
    // comes to pixel (1163, 1748).
    const double s = dpi / 254.0;
    return image.pixelColor(static_cast<int>(p.x * s), static_cast<int>(-p.y * s));
}

// The widths the pages lay their columns out with are the widths the page font is drawn with: the
// opaque cell behind a text is exactly as wide as the text's advance. Kerning may only narrow a text.
TEST_F(RenderTest, ThePageFontsDrawnWidthsAreTheMeasuredOnes) {
    // The texts are bytes of code page 1251. The one with the degree sign is split after \xB0,
    // because a hex escape would otherwise take in the digits 59 that follow.
    const std::string texts[] = {
        "Ym.Ghantaka",
        "Parivesha",
        "Vimsottari Dasa",
        " - 08.04.2080",
        "P2 - N050 (100.0%) Sound: \"SHAW\"",
        "U.Bhadrapada - Z26(Sa) (99.9%)",
        "Gem 29\xB0"
        "59'59.9\" R",
        "\xC0\xEB\xE5\xEA\xF1\xE0\xED\xE4\xF0 \xCF\xF3\xF8\xEA\xE8\xED",  // Alexander Pushkin in Cyrillic
        "AK - Ju, AmK - Ve, BK - Mo, MK - Me, ",
    };
    constexpr double kPixelsPerUnit = 2.0;
    const drawing::Color red = Rgb(255, 0, 0);
    for (const int height : {40, 29}) {
        const drawing::Font font{"Arial", height, 400};
        for (const std::string& text : texts) {
            SCOPED_TRACE(text + " at " + std::to_string(height));
            QImage image(1600, 120, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            {
                render::QtCanvas canvas(painter, kPixelsPerUnit);
                canvas.SetFont(font);
                canvas.SetTextColor(red);  // the glyphs vanish into their cell
                canvas.SetBkColor(red);
                canvas.TextOut(10, -10, text);
            }
            painter.end();
            // The row runs through the middle of the cell: for height 40 it is (10 + 20) * 2 = 60.
            // Green tells the red cell from white paper, as red is 255 in both.
            const int row = static_cast<int>((10 + height / 2.0) * kPixelsPerUnit);
            int cell = 0;
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, row).green() < 128) ++cell;
            const double drawn = cell / kPixelsPerUnit;
            const int measured = drawing::TextWidth(font, text);
            // One unit on either side covers pixels cut by the cell's edges. Downwards 2 per cent
            // more is allowed for kerning, upwards nothing more, since a text wider than measured
            // would run into the next column.
            EXPECT_LE(drawn, measured + 1.0);
            EXPECT_GE(drawn, measured * 0.98 - 1.0);
        }
    }
}

TEST_F(RenderTest, CirclePagePngHasThePageSizeAndKnownColours) {
    const chart::CQZDoc doc = FixedChart();
    const double dpi = 150;
    const std::string path = (OutDir() / "circle.png").string();
    ASSERT_TRUE(render::SavePagePng(doc, 0, path, dpi));
    QImage image(QString::fromStdString(path));
    ASSERT_FALSE(image.isNull());
    // 198 x 297 mm at 150 dpi
    EXPECT_EQ(image.width(), 1169);
    // 297 / 25.4 * 150 is 1753.9, and the width 198 / 25.4 * 150 is 1169.3; both are rounded to
    // whole pixels.
    EXPECT_EQ(image.height(), 1754);
    // PNG stores whole pixels per metre, so 150 dpi does not come back exactly.
    EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, dpi, 0.5);

    // The Lagna's dot on the natal wheel (drawn last, so on top) and on the transit wheel.
    const Point natalDot = drawing::PolarPoint(750, -750, 600, doc.m_bodies[0].dLon);
    EXPECT_TRUE(Near(PagePixel(image, dpi, natalDot), kBlue, 20));
    const Point transitDot = drawing::PolarPoint(1570, -1530, 300, doc.m_bodies[0].aCharts[0].dLon);
    EXPECT_TRUE(Near(PagePixel(image, dpi, transitDot), kBlue, 20));

    // The red "Ari" label of the transit wheel, centred at radius 250 in the middle of Aries.
    const Point ari = drawing::ScreenPoint(1570, -1530, 250, 165);
    // Where the strokes of the letters fall depends on the font, so a box of 60 by 30 units is
    // searched in steps of 2 until one red pixel is found.
    bool red = false;
    for (int dx = -30; dx <= 30 && !red; dx += 2)
        for (int dy = -15; dy <= 15 && !red; dy += 2)
            red = Near(PagePixel(image, dpi, {ari.x + dx, ari.y + dy}), kRed, 60);
    EXPECT_TRUE(red) << "no red text of the Aries label";

    // The light yellow nakshatra ring, between two boundaries and clear of codes and markers.
    const Point ring = drawing::PolarPoint(750, -750, 716, 40.0 / 3.0 * 5 + 1.5);
    // A nakshatra is 40/3 degrees wide, so the probe lies 1.5 degrees past the fifth boundary, at
    // about 68.2 degrees.
    EXPECT_TRUE(Near(PagePixel(image, dpi, ring), Rgb(255, 255, 220), 12));
    // A corner of the page stays white.
    EXPECT_TRUE(Near(PagePixel(image, dpi, {1970, -2960}), kWhite, 0));
}

TEST_F(RenderTest, EveryPageRendersDifferentlyToPng) {
    const chart::CQZDoc doc = FixedChart();
    std::vector<QImage> pages;
    for (int mode = 0; mode < drawing::kDisplayModeCount; ++mode) {
        pages.push_back(render::RenderPageToImage(doc, mode, 40));
        EXPECT_EQ(pages.back().size(), render::PageSizeAt(40));
        int nonWhite = 0;
        // Every third pixel of every third row is sampled, some 16000 in all, and more than 500
        // must differ from opaque white.
        for (int y = 0; y < pages.back().height(); y += 3)
            for (int x = 0; x < pages.back().width(); x += 3)
                nonWhite += pages.back().pixel(x, y) != 0xFFFFFFFF;
        EXPECT_GT(nonWhite, 500) << "page " << mode << " is nearly blank";
    }
    for (int a = 0; a < drawing::kDisplayModeCount; ++a)
        for (int b = a + 1; b < drawing::kDisplayModeCount; ++b)
            EXPECT_NE(pages[a], pages[b]) << "pages " << a << " and " << b;
    // Out of range: the circle page.
    EXPECT_EQ(render::RenderPageToImage(doc, 10, 40), pages[0]);
    // A mode below the range falls back to page 0 just as one above it does.
    EXPECT_EQ(render::RenderPageToImage(doc, -1, 40), pages[0]);
}

// A file that cannot be opened gives an empty string, which then fails the caller's search for its
// contents.
std::string ReadAll(const std::string& path) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}

TEST_F(RenderTest, PdfHasOnePage198By297MmPerMode) {
    const chart::CQZDoc doc = FixedChart();
    const std::string path = (OutDir() / "all.pdf").string();
    std::vector<int> modes(drawing::kDisplayModeCount);
    for (int i = 0; i < drawing::kDisplayModeCount; ++i) modes[i] = i;
    ASSERT_TRUE(render::SavePagesPdf(doc, modes, path));
    const QString pdf = QString::fromStdString(ReadAll(path));
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    // The character after Page must not be an s, or the /Pages node that holds the page tree would
    // be counted as a page.
    EXPECT_EQ(pdf.count(QRegularExpression("/Type\\s*/Page[^s]")), drawing::kDisplayModeCount);
    const QRegularExpressionMatch box =
        QRegularExpression("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)\\s*\\]").match(pdf);
    ASSERT_TRUE(box.hasMatch());
    const double mmPerPoint = 25.4 / 72.0;
    // PDF measures in points of 1/72 inch. The tolerance admits a box rounded to whole points: 561
    // points are 197.9 mm and 842 points are 297.04 mm.
    EXPECT_NEAR(box.captured(1).toDouble() * mmPerPoint, 198.0, 0.15);
    EXPECT_NEAR(box.captured(2).toDouble() * mmPerPoint, 297.0, 0.15);
}

TEST_F(RenderTest, SvgIsA198By297MmPageWithItsTexts) {
    const chart::CQZDoc doc = FixedChart();
    const std::pair<int, const char*> pages[] = {
        {0, "CHART No."}, {1, "CHART No."}, {2, "NAVAMSA"}, {5, "SAPTAMSA"}, {8, "D - 150"},
    };
    for (const auto& [mode, text] : pages) {
        const std::string path = (OutDir() / ("page-" + std::to_string(mode) + ".svg")).string();
        ASSERT_TRUE(render::SavePageSvg(doc, mode, path));
        const std::string svg = ReadAll(path);
        EXPECT_NE(svg.find("width=\"198mm\""), std::string::npos) << mode;
        EXPECT_NE(svg.find("height=\"297mm\""), std::string::npos) << mode;
        // The title is found only if the SVG keeps its texts as characters and does not turn them
        // into outlines.
        EXPECT_NE(svg.find(text), std::string::npos) << mode << ": " << text;
    }
}

TEST_F(RenderTest, UnwritablePathsAreReportedWithTheFileName) {
    const chart::CQZDoc doc = FixedChart();
    // The folder is never created, so opening a file in it must fail in each of the three formats.
    const std::string dir = (OutDir() / "no-such-folder" / "x").string();
    const int modes[] = {0};
    for (const chart::FileResult& r :
         {render::SavePagePng(doc, 0, dir + ".png", 30), render::SavePageSvg(doc, 0, dir + ".svg"),
          render::SavePagesPdf(doc, modes, dir + ".pdf")}) {
        EXPECT_FALSE(r);
        EXPECT_NE(r.message.find("no-such-folder"), std::string::npos) << r.message;
    }
}

}  // namespace
