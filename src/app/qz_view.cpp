// The chart view: painting the page through the page renderer, scrolling and zoom.
#include "app/qz_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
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

}  // namespace

CQZView::CQZView(ChartDocument& document, QWidget* parent)
    : QAbstractScrollArea(parent), document_(document) {
    document_.AddView(this);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    setWhatsThis(
        tr("<b>Chart page</b><p>The page of the active chart at its true size: F3 the circle chart, "
           "F4 the square chart, F5 the next page of divisional charts. Ctrl with the mouse wheel, "
           "Ctrl+= and Ctrl+- change the zoom; Ctrl+0 returns to the true size.</p>"));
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

void CQZView::UpdateScrollBars() {
    const double s = PixelsPerUnit();
    const int pageW = static_cast<int>(std::ceil(drawing::kPageWidth * s));
    const int pageH = static_cast<int>(std::ceil(drawing::kPageHeight * s));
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
    painter.setViewport(-horizontalScrollBar()->value(), -verticalScrollBar()->value(), vp.width(),
                        vp.height());
    painter.setWindow(0, 0, vp.width(), vp.height());
    render::PaintPage(painter, document_.Record(), m_nDisplayMode, PixelsPerUnit());
}

}  // namespace qz::app
