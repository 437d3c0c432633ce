// Page output through Qt's paint devices.
#include "render/page_output.h"

#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "drawing/pages.h"
#include "render/qt_canvas.h"

namespace qz::render {

namespace {

constexpr double kUnitsPerInch = 254.0;  // page units of 0.1 mm
constexpr int kPdfResolution = 1200;

chart::FileResult Failed(const std::string& path, const std::string& what) {
    return {false, path + ": " + what};
}

// A variable that is set but empty counts as unset, so DISPLAY="" is treated as no display at all.
bool Unset(const char* name) {
    const char* v = std::getenv(name);
    return v == nullptr || *v == '\0';
}

}  // namespace

// Qt reads QT_QPA_PLATFORM while the application object is constructed, so setting it later has no
// effect. A platform already named there is kept.
void UseOffscreenPlatformWhenHeadless() {
    if (Unset("DISPLAY") && Unset("WAYLAND_DISPLAY") && Unset("QT_QPA_PLATFORM")) {
        // Overwriting is needed: the variable may exist with an empty value, which a setenv
        // without overwrite would leave in place.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
}

void EnsureGuiApplication() {
    if (QGuiApplication::instance() != nullptr) return;
    UseOffscreenPlatformWhenHeadless();
    // QGuiApplication holds on to argc by reference and to argv, so both must live as long as the
    // application; hence the statics.
    static int argc = 1;
    static char name[] = "qz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

// Each side is rounded on its own. At 300 dpi a unit is 1.1811 pixels, so 1980 x 2970 units give
// 2339 x 3508 pixels.
QSize PageSizeAt(double dpi) {
    const double perUnit = dpi / kUnitsPerInch;
    return QSize(static_cast<int>(std::lround(drawing::kPageWidth * perUnit)),
                 static_cast<int>(std::lround(drawing::kPageHeight * perUnit)));
}

void PaintPage(QPainter& painter, const chart::CQZDoc& doc, int mode, double devicePerUnit, QPointF origin) {
    // The background is filled before the canvas exists, because the canvas replaces the painter's
    // world transform with its own y-up one and this rectangle is in the painter's y-down
    // coordinates.
    painter.fillRect(
        QRectF(origin, QSizeF(drawing::kPageWidth * devicePerUnit, drawing::kPageHeight * devicePerUnit)),
        Qt::white);
    // The canvas puts the old transform back when it is destroyed, so one painter can serve
    // several pages in a row, as SavePagesPdf does.
    QtCanvas canvas(painter, devicePerUnit, origin);
    drawing::DrawView(canvas, doc, mode);
}

QImage RenderPageToImage(const chart::CQZDoc& doc, int mode, double dpi) {
    // A new QImage has undefined pixels; the white fill in PaintPage is what initialises them.
    QImage image(PageSizeAt(dpi), QImage::Format_RGB32);
    // QImage records its resolution per metre: 300 dpi becomes 11811.
    const int dotsPerMetre = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    QPainter painter(&image);
    PaintPage(painter, doc, mode, dpi / kUnitsPerInch);
    painter.end();
    return image;
}

chart::FileResult SavePagePng(const chart::CQZDoc& doc, int mode, const std::string& path, double dpi) {
    const QImage image = RenderPageToImage(doc, mode, dpi);
    if (!image.save(QString::fromStdString(path), "PNG")) return Failed(path, "cannot write the PNG file");
    return {};
}

chart::FileResult SavePageSvg(const chart::CQZDoc& doc, int mode, const std::string& path) {
    // One SVG user unit per page unit: 254 "dpi" makes the document 198 x 297 mm.
    QSvgGenerator svg;
    svg.setFileName(QString::fromStdString(path));
    svg.setSize(QSize(drawing::kPageWidth, drawing::kPageHeight));
    svg.setViewBox(QRect(0, 0, drawing::kPageWidth, drawing::kPageHeight));
    svg.setResolution(static_cast<int>(kUnitsPerInch));
    svg.setTitle(QStringLiteral("QZ chart page"));
    QPainter painter;
    if (!painter.begin(&svg)) return Failed(path, "cannot write the SVG file");
    PaintPage(painter, doc, mode, 1.0);
    if (!painter.end()) return Failed(path, "cannot write the SVG file");
    return {};
}

chart::FileResult SavePagesPdf(const chart::CQZDoc& doc, std::span<const int> modes,
                               const std::string& path) {
    QPdfWriter pdf(QString::fromStdString(path));
    pdf.setResolution(kPdfResolution);
    // Page units become millimetres, 1980 / 10 = 198. ExactMatch keeps Qt from snapping to a
    // nearby standard size, and the zero margins put the painter's origin at the paper's corner,
    // where PaintPage starts by default.
    pdf.setPageLayout(
        QPageLayout(QPageSize(QSizeF(drawing::kPageWidth / 10.0, drawing::kPageHeight / 10.0),
                              QPageSize::Millimeter, QStringLiteral("QZ page"), QPageSize::ExactMatch),
                    QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    pdf.setCreator(QStringLiteral("QZ"));
    QPainter painter;
    if (!painter.begin(&pdf)) return Failed(path, "cannot write the PDF file");
    for (std::size_t i = 0; i < modes.size(); ++i) {
        // Beginning the painter already opens the first page, so a new one is asked for only
        // before the later pages.
        if (i > 0) pdf.newPage();
        PaintPage(painter, doc, modes[i], kPdfResolution / kUnitsPerInch);
    }
    if (!painter.end()) return Failed(path, "cannot write the PDF file");
    return {};
}

// Works in pixels throughout. For example, at 254 dpi a 2100 x 2970 sheet with margins of 100
// leaves 1900 x 2770; the scale is min(0.960, 0.933), the page becomes about 1847 x 2770 and its
// corner lands at about (126.7, 100).
PagePlacement PlacePageOnPaper(const QPageLayout& layout, int dpi) {
    const QRect paper = layout.fullRectPixels(dpi);
    const double perUnit = dpi / kUnitsPerInch;
    const double w = drawing::kPageWidth * perUnit;
    const double h = drawing::kPageHeight * perUnit;
    // PDF page boxes are whole points: a paper within a point of the page is the page's own.
    const double slack = std::ceil(dpi / 72.0);

    // The layout's margins, each at least the printer's minimum (a full-page layout may hold less).
    QPageLayout least = layout;
    // Full-page mode comes first because setMargins then accepts any values, while the standard
    // mode can refuse them. The copy lets marginsPixels convert the minimum margins just as it
    // does the given ones.
    least.setMode(QPageLayout::FullPageMode);
    least.setMargins(layout.minimumMargins());
    const QMargins minimum = least.marginsPixels(dpi);
    const QMargins given = layout.marginsPixels(dpi);
    const QMargins margins(std::max(given.left(), minimum.left()), std::max(given.top(), minimum.top()),
                           std::max(given.right(), minimum.right()),
                           std::max(given.bottom(), minimum.bottom()));
    const QRectF printable = QRectF(paper).marginsRemoved(QMarginsF(margins));

    // The rectangle keeps the page's own size and starts at zero, so the few pixels of rounding
    // between page and paper do not shift it by centring.
    if (margins.isNull() && std::abs(paper.width() - w) <= slack && std::abs(paper.height() - h) <= slack)
        return {QRectF(0, 0, w, h), 1.0};
    double scale = 1.0;
    // Larger paper never enlarges the page. One that exceeds the area by no more than the slack
    // stays unscaled, and centring then lets it overhang by at most half the slack on each side.
    if (w > printable.width() + slack || h > printable.height() + slack)
        scale = std::min(printable.width() / w, printable.height() / h);
    const QSizeF size(w * scale, h * scale);
    const QPointF corner(printable.left() + (printable.width() - size.width()) / 2.0,
                         printable.top() + (printable.height() - size.height()) / 2.0);
    return {QRectF(corner, size), scale};
}

void PrintPage(QPrinter& printer, const chart::CQZDoc& doc, int mode) {
    QPainter painter;
    if (!painter.begin(&printer)) return;  // a printer that cannot start leaves the page unprinted
    const int dpi = printer.resolution();
    const PagePlacement placement = PlacePageOnPaper(printer.pageLayout(), dpi);
    // The painter's origin is the paper's corner on a full-page printer, else the corner of the area
    // inside the margins.
    QPointF origin = placement.rect.topLeft();
    // With margins starting at (118, 118), a page placed at (130, 118) on the sheet is painted at
    // (12, 0).
    if (!printer.fullPage()) origin -= QPointF(printer.pageLayout().paintRectPixels(dpi).topLeft());
    // The scale goes into the device units, so the painted page has exactly the size of
    // placement.rect.
    PaintPage(painter, doc, mode, dpi / kUnitsPerInch * placement.scale, origin);
    painter.end();
}

}  // namespace qz::render
