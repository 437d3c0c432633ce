// Page output through Qt's paint devices.
#include "render/page_output.h"

#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QSvgGenerator>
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

void PaintPage(QPainter& painter, const chart::CQZDoc& doc, int mode, double devicePerUnit) {
    painter.fillRect(QRectF(0, 0, drawing::kPageWidth * devicePerUnit, drawing::kPageHeight * devicePerUnit),
                     Qt::white);
    QtCanvas canvas(painter, devicePerUnit);
    drawing::DrawView(canvas, doc, mode);
}

QImage RenderPageToImage(const chart::CQZDoc& doc, int mode, double dpi) {
    QImage image(PageSizeAt(dpi), QImage::Format_RGB32);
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
    pdf.setPageLayout(
        QPageLayout(QPageSize(QSizeF(drawing::kPageWidth / 10.0, drawing::kPageHeight / 10.0),
                              QPageSize::Millimeter, QStringLiteral("QZ page"), QPageSize::ExactMatch),
                    QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    pdf.setCreator(QStringLiteral("QZ"));
    QPainter painter;
    if (!painter.begin(&pdf)) return Failed(path, "cannot write the PDF file");
    for (std::size_t i = 0; i < modes.size(); ++i) {
        if (i > 0) pdf.newPage();
        PaintPage(painter, doc, modes[i], kPdfResolution / kUnitsPerInch);
    }
    if (!painter.end()) return Failed(path, "cannot write the PDF file");
    return {};
}

void PrintPage(QPrinter& printer, const chart::CQZDoc& doc, int mode) {
    printer.setPageLayout(
        QPageLayout(QPageSize(QSizeF(drawing::kPageWidth / 10.0, drawing::kPageHeight / 10.0),
                              QPageSize::Millimeter, QStringLiteral("QZ page"), QPageSize::ExactMatch),
                    QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) return;  // a printer that cannot start leaves the page unprinted
    PaintPage(painter, doc, mode, printer.resolution() / kUnitsPerInch);
    painter.end();
}

}  // namespace qz::render
