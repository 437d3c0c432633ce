// The chart view: one page of 198 x 297 mm drawn at its true size (times the zoom) in a scrolling
// window, the page chosen by the display mode (circle, square, eight varga pages).
#pragma once

#include <QAbstractScrollArea>

namespace qz::app {

class ChartDocument;

class CQZView : public QAbstractScrollArea {
    Q_OBJECT

  public:
    CQZView(ChartDocument& document, QWidget* parent = nullptr);
    ~CQZView() override;

    ChartDocument& Document() { return document_; }

    // The page shown: 0 circle, 1 square, 2..9 varga pages (even: wheels, odd: squares).
    int m_nDisplayMode = 0;

    void OnChartCircle();
    void OnChartSquare();
    void OnVargas();

    // Zoom: 1.0 is the true size on the screen; steps of 1.25 between 0.25 and 4.
    double Zoom() const { return zoom_; }
    void SetZoom(double zoom);
    void ZoomIn();
    void ZoomOut();

    // Device pixels per page unit (0.1 mm) on this screen at the current zoom.
    double PixelsPerUnit() const;

    // The screen's resolution used for the true size, in dots per inch.
    double ScreenDpi() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    void UpdateScrollBars();
    void Redraw();

    ChartDocument& document_;
    double zoom_ = 1.0;
};

}  // namespace qz::app
