// The chart view: painting the page through the page renderer, scrolling and zoom.
#include "app/qz_view.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "app/chart_document.h"
#include "drawing/canvas.h"
#include "drawing/pages.h"
#include "render/page_output.h"

namespace qz::app {

namespace {

constexpr double kUnitsPerInch = 254.0;  // page units of 0.1 mm
constexpr double kZoomStep = 1.25;
constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 4.0;
constexpr int kLineUnits = 50;  // one scroll line: 5 mm
constexpr int kFitMargin = 8;   // pixels left around a fitted page
const QString kZoomKey = QStringLiteral("View/zoom");

}  // namespace

CQZView::CQZView(ChartDocument& document, QWidget* parent)
    : QAbstractScrollArea(parent), document_(document) {
    document_.AddView(this);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    setWhatsThis(
        tr("<b>Chart page</b><p>The page of the active chart at its true size: F3 the circle chart, "
           "F4 the square chart, F5 and Shift+F5 the next and the previous page of divisional charts, "
           "Ctrl+2 to Ctrl+9 each of them (the Chart menu names them). Ctrl with the mouse wheel, "
           "Ctrl+= and Ctrl+- change the zoom; Ctrl+0 returns to the true size, Ctrl+Shift+F fits the "
           "page to the window and Ctrl+Shift+W its width. Home and End go to the top and the bottom "
           "of the page.</p>"));
    const double saved = QSettings().value(kZoomKey, 1.0).toDouble();
    if (std::isfinite(saved)) zoom_ = std::clamp(saved, kMinZoom, kMaxZoom);
    UpdateScrollBars();
}

CQZView::~CQZView() {
    document_.RemoveView(this);
}

void CQZView::Redraw() {
    viewport()->update();
}

void CQZView::OnChartCircle() {
    m_nDisplayMode = 0;
    Redraw();
}

void CQZView::OnChartSquare() {
    m_nDisplayMode = 1;
    Redraw();
}

void CQZView::OnVargas() {
    m_nDisplayMode = drawing::NextVargaMode(m_nDisplayMode);
    Redraw();
}

void CQZView::OnPreviousVargas() {
    m_nDisplayMode = drawing::PreviousVargaMode(m_nDisplayMode);
    Redraw();
}

void CQZView::ShowPage(int mode) {
    if (mode < 0 || mode >= drawing::kDisplayModeCount) return;
    m_nDisplayMode = mode;
    Redraw();
}

double CQZView::ScreenDpi() const {
    // The physical resolution gives the page its size in millimetres; a screen that reports an
    // implausible one (some virtual displays do) falls back to the logical resolution.
    const double physical = physicalDpiX();
    if (physical >= 50.0 && physical <= 600.0) return physical;
    return logicalDpiX();
}

double CQZView::PixelsPerUnit() const {
    return ScreenDpi() / kUnitsPerInch * zoom_;
}

void CQZView::SetZoom(double zoom) {
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    if (zoom == zoom_) return;
    // Keep the page point at the centre of the window where it was.
    const double oldScale = PixelsPerUnit();
    const QPointF centre(horizontalScrollBar()->value() + viewport()->width() / 2.0,
                         verticalScrollBar()->value() + viewport()->height() / 2.0);
    zoom_ = zoom;
    QSettings().setValue(kZoomKey, zoom_);
    const double ratio = PixelsPerUnit() / oldScale;
    UpdateScrollBars();
    horizontalScrollBar()->setValue(
        static_cast<int>(std::lround(centre.x() * ratio - viewport()->width() / 2.0)));
    verticalScrollBar()->setValue(
        static_cast<int>(std::lround(centre.y() * ratio - viewport()->height() / 2.0)));
    Redraw();
}

void CQZView::ZoomIn() {
    SetZoom(zoom_ * kZoomStep);
}

void CQZView::ZoomOut() {
    SetZoom(zoom_ / kZoomStep);
}

void CQZView::FitPage() {
    // The window's full size, as it is without scroll bars: the fitted page needs none.
    const QSize room = maximumViewportSize() - QSize(2 * kFitMargin, 2 * kFitMargin);
    const double perUnit = ScreenDpi() / kUnitsPerInch;
    SetZoom(std::min(room.width() / (drawing::kPageWidth * perUnit),
                     room.height() / (drawing::kPageHeight * perUnit)));
}

void CQZView::FitWidth() {
    // The width left beside the vertical scroll bar that a page taller than the window needs.
    const double perUnit = ScreenDpi() / kUnitsPerInch;
    const int full = maximumViewportSize().width() - 2 * kFitMargin;
    double zoom = full / (drawing::kPageWidth * perUnit);
    if (drawing::kPageHeight * perUnit * zoom > maximumViewportSize().height()) {
        zoom = (full - style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this)) /
               (drawing::kPageWidth * perUnit);
    }
    SetZoom(zoom);
}

QSize CQZView::PagePixels() const {
    const double s = PixelsPerUnit();
    return {static_cast<int>(std::ceil(drawing::kPageWidth * s)),
            static_cast<int>(std::ceil(drawing::kPageHeight * s))};
}

QPoint CQZView::PageOrigin() const {
    // A page smaller than the window stands in its middle; a larger one scrolls.
    const QSize page = PagePixels();
    const QSize vp = viewport()->size();
    const int x =
        page.width() < vp.width() ? (vp.width() - page.width()) / 2 : -horizontalScrollBar()->value();
    const int y =
        page.height() < vp.height() ? (vp.height() - page.height()) / 2 : -verticalScrollBar()->value();
    return {x, y};
}

void CQZView::keyPressEvent(QKeyEvent* event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    switch (event->key()) {
        case Qt::Key_Home:
            v->setValue(v->minimum());
            if (ctrl) h->setValue(h->minimum());
            break;
        case Qt::Key_End:
            v->setValue(v->maximum());
            if (ctrl) h->setValue(h->maximum());
            break;
        default:
            QAbstractScrollArea::keyPressEvent(event);
            return;
    }
    event->accept();
}

void CQZView::UpdateScrollBars() {
    const double s = PixelsPerUnit();
    const QSize page = PagePixels();
    const int pageW = page.width();
    const int pageH = page.height();
    const QSize vp = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, pageW - vp.width()));
    verticalScrollBar()->setRange(0, std::max(0, pageH - vp.height()));
    horizontalScrollBar()->setPageStep(vp.width());
    verticalScrollBar()->setPageStep(vp.height());
    const int line = std::max(1, static_cast<int>(std::lround(kLineUnits * s)));
    horizontalScrollBar()->setSingleStep(line);
    verticalScrollBar()->setSingleStep(line);
}

void CQZView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void CQZView::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        const int steps = event->angleDelta().y() / 120;
        if (steps > 0) ZoomIn();
        if (steps < 0) ZoomOut();
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void CQZView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().color(QPalette::Dark));
    // The page renderer sets its own world transform, so the scroll offset goes into the view
    // transformation, which applies after it.
    const QSize vp = viewport()->size();
    const QPoint origin = PageOrigin();
    painter.setViewport(origin.x(), origin.y(), vp.width(), vp.height());
    painter.setWindow(0, 0, vp.width(), vp.height());
    render::PaintPage(painter, document_.Record(), m_nDisplayMode, PixelsPerUnit());
}

}  // namespace qz::app
