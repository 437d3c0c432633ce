// Page output: a chart page painted into an image, a PNG, SVG or PDF file, or onto a printer. Every
// page is 198 x 297 mm, laid out exactly as on the screen; on paper that cannot hold it, it is scaled
// down to fit.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <span>
#include <string>

#include "chart/chartfile.h"
#include "chart/qzdoc.h"

class QPageLayout;
class QPrinter;

namespace qz::render {

// Makes sure a QGuiApplication exists, as Qt's painting needs one. With neither DISPLAY nor
// WAYLAND_DISPLAY set (and no QT_QPA_PLATFORM chosen) it runs on Qt's offscreen platform.
void EnsureGuiApplication();

// Chooses the offscreen platform when there is no display; call before creating a QGuiApplication.
void UseOffscreenPlatformWhenHeadless();

// Pixel size of the page at `dpi`.
QSize PageSizeAt(double dpi);

// Paints the page of display mode `mode` (outside 0..9: the circle page) on a white page through
// `painter`, at `devicePerUnit` device pixels per 0.1 mm, with the page's top-left corner at `origin`.
void PaintPage(QPainter& painter, const chart::CQZDoc& doc, int mode, double devicePerUnit,
               QPointF origin = {});

// The page as an RGB image of PageSizeAt(dpi), with its resolution recorded.
QImage RenderPageToImage(const chart::CQZDoc& doc, int mode, double dpi);

chart::FileResult SavePagePng(const chart::CQZDoc& doc, int mode, const std::string& path, double dpi);
chart::FileResult SavePageSvg(const chart::CQZDoc& doc, int mode, const std::string& path);
// One PDF page of 198 x 297 mm per entry of `modes`, in order.
chart::FileResult SavePagesPdf(const chart::CQZDoc& doc, std::span<const int> modes, const std::string& path);

// Where the page lands on a sheet, in device pixels of the sheet at `dpi` (the origin at the paper's
// top-left corner), and its scale (1 is its true size).
struct PagePlacement {
    QRectF rect;
    double scale = 1.0;
};

// The page on the paper of `layout`. The printable area is the paper less the layout's margins, and
// never less than the printer's own minimum margins. A page that fits it (to within a point, the
// rounding of PDF page boxes) keeps its true size: at the paper's corner when the paper is the page's
// own size and has no margins, otherwise centred in the printable area. A page that does not fit is
// scaled down to fit, keeping its proportions, and centred.
PagePlacement PlacePageOnPaper(const QPageLayout& layout, int dpi);

// One page on a printer (or a print preview's printer) as it is set up, placed by PlacePageOnPaper.
// The printer's settings are left as they are, so a preview shows the paper and page that print.
void PrintPage(QPrinter& printer, const chart::CQZDoc& doc, int mode);

}  // namespace qz::render
