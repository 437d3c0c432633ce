// Page output through Qt's paint devices.
#include "render/page_output.h"

#include <QBuffer>
#include <QByteArray>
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

#include "chart/format.h"
#include "drawing/pages.h"
#include "render/qt_canvas.h"

namespace qz::render {

namespace {

constexpr double kUnitsPerInch = 254.0;  // page units of 0.1 mm
constexpr int kPdfResolution = 1200;

chart::FileResult Failed(const std::string& path, const std::string& why) {
    std::string s = "cannot save \"";
    s += path;
    s += "\": ";
    s += why;
    return {false, std::move(s)};
}

// Every page file is made whole in memory and then written the one safe way chart files are.
chart::FileResult Write(const std::string& path, const QByteArray& bytes) {
    return chart::WriteFileAtomically(path,
                                      std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                                static_cast<std::size_t>(bytes.size())));
}

std::int64_t Pixels(QSize size) {
    return static_cast<std::int64_t>(size.width()) * size.height();
}

bool Unset(const char* name) {
    const char* v = std::getenv(name);
    return v == nullptr || *v == '\0';
}

}  // namespace

void UseOffscreenPlatformWhenHeadless() {
    if (Unset("DISPLAY") && Unset("WAYLAND_DISPLAY") && Unset("QT_QPA_PLATFORM")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
}

void EnsureGuiApplication() {
    if (QGuiApplication::instance() != nullptr) return;
    UseOffscreenPlatformWhenHeadless();
    static int argc = 1;
    static char name[] = "qz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

QSize PageSizeAt(double dpi) {
    const double perUnit = dpi / kUnitsPerInch;
    return QSize(static_cast<int>(std::lround(drawing::kPageWidth * perUnit)),
                 static_cast<int>(std::lround(drawing::kPageHeight * perUnit)));
}

void PaintPage(QPainter& painter, const chart::CQZDoc& doc, int mode, double devicePerUnit, QPointF origin) {
    painter.fillRect(
        QRectF(origin, QSizeF(drawing::kPageWidth * devicePerUnit, drawing::kPageHeight * devicePerUnit)),
        Qt::white);
    QtCanvas canvas(painter, devicePerUnit, origin);
    drawing::DrawView(canvas, doc, mode);
}

QImage RenderPageToImage(const chart::CQZDoc& doc, int mode, double dpi) {
    QImage image(PageSizeAt(dpi), QImage::Format_RGB32);
    if (image.isNull()) return image;  // no memory for it
    const int dotsPerMetre = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    QPainter painter(&image);
    PaintPage(painter, doc, mode, dpi / kUnitsPerInch);
    painter.end();
    return image;
}

int MaxPngDpi() {
    int dpi = static_cast<int>(std::sqrt(kMaxPagePixels * kUnitsPerInch * kUnitsPerInch /
                                         (static_cast<double>(drawing::kPageWidth) * drawing::kPageHeight)));
    while (Pixels(PageSizeAt(dpi + 1)) <= kMaxPagePixels) ++dpi;
    while (Pixels(PageSizeAt(dpi)) > kMaxPagePixels) --dpi;
    return dpi;
}

std::string PngSizeProblem(double dpi) {
    const QSize size = PageSizeAt(dpi);
    if (Pixels(size) <= kMaxPagePixels) return {};
    return chart::Printf(
        "a PNG page at %g dpi has %d x %d pixels, more than the %lld QZ draws; PNG takes at most "
        "%d dpi (PDF and SVG pages are drawn at any size)",
        dpi, size.width(), size.height(), static_cast<long long>(kMaxPagePixels), MaxPngDpi());
}

chart::FileResult SavePagePng(const chart::CQZDoc& doc, int mode, const std::string& path, double dpi) {
    if (const std::string problem = PngSizeProblem(dpi); !problem.empty()) return Failed(path, problem);
    const QImage image = RenderPageToImage(doc, mode, dpi);
    if (image.isNull()) {
        const QSize size = PageSizeAt(dpi);
        return Failed(
            path, chart::Printf("no memory for a page image of %d x %d pixels", size.width(), size.height()));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return Failed(path, "the page could not be encoded as PNG");
    return Write(path, bytes);
}

chart::FileResult SavePageSvg(const chart::CQZDoc& doc, int mode, const std::string& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // One SVG user unit per page unit: 254 "dpi" makes the document 198 x 297 mm.
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(QSize(drawing::kPageWidth, drawing::kPageHeight));
        svg.setViewBox(QRect(0, 0, drawing::kPageWidth, drawing::kPageHeight));
        svg.setResolution(static_cast<int>(kUnitsPerInch));
        svg.setTitle(QStringLiteral("QZ chart page"));
        QPainter painter;
        if (!painter.begin(&svg)) return Failed(path, "the SVG drawing could not be started");
        PaintPage(painter, doc, mode, 1.0);
        if (!painter.end()) return Failed(path, "the SVG drawing could not be finished");
    }
    return Write(path, bytes);
}

chart::FileResult SavePagesPdf(const chart::CQZDoc& doc, std::span<const int> modes,
                               const std::string& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(kPdfResolution);
        pdf.setPageLayout(
            QPageLayout(QPageSize(QSizeF(drawing::kPageWidth / 10.0, drawing::kPageHeight / 10.0),
                                  QPageSize::Millimeter, QStringLiteral("QZ page"), QPageSize::ExactMatch),
                        QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        pdf.setCreator(QStringLiteral("QZ"));
        QPainter painter;
        if (!painter.begin(&pdf)) return Failed(path, "the PDF document could not be started");
        for (std::size_t i = 0; i < modes.size(); ++i) {
            if (i > 0 && !pdf.newPage()) return Failed(path, "the PDF document could not take another page");
            PaintPage(painter, doc, modes[i], kPdfResolution / kUnitsPerInch);
        }
        if (!painter.end()) return Failed(path, "the PDF document could not be finished");
    }
    return Write(path, bytes);
}

PagePlacement PlacePageOnPaper(const QPageLayout& layout, int dpi) {
    const QRect paper = layout.fullRectPixels(dpi);
    const double perUnit = dpi / kUnitsPerInch;
    const double w = drawing::kPageWidth * perUnit;
    const double h = drawing::kPageHeight * perUnit;
    // PDF page boxes are whole points: a paper within a point of the page is the page's own.
    const double slack = std::ceil(dpi / 72.0);

    // The layout's margins, each at least the printer's minimum (a full-page layout may hold less).
    QPageLayout least = layout;
    least.setMode(QPageLayout::FullPageMode);
    least.setMargins(layout.minimumMargins());
    const QMargins minimum = least.marginsPixels(dpi);
    const QMargins given = layout.marginsPixels(dpi);
    const QMargins margins(std::max(given.left(), minimum.left()), std::max(given.top(), minimum.top()),
                           std::max(given.right(), minimum.right()),
                           std::max(given.bottom(), minimum.bottom()));
    const QRectF printable = QRectF(paper).marginsRemoved(QMarginsF(margins));

    if (margins.isNull() && std::abs(paper.width() - w) <= slack && std::abs(paper.height() - h) <= slack)
        return {QRectF(0, 0, w, h), 1.0};
    double scale = 1.0;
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
    if (!printer.fullPage()) origin -= QPointF(printer.pageLayout().paintRectPixels(dpi).topLeft());
    PaintPage(painter, doc, mode, dpi / kUnitsPerInch * placement.scale, origin);
    painter.end();
}

}  // namespace qz::render
