// The chart view: one page of 198 x 297 mm drawn at its true size (times the zoom) in a scrolling
// window, centred in it when the window is larger; the page chosen by the display mode (circle,
// square, eight varga pages). The zoom last chosen is kept in the settings for the next window.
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
    void OnPreviousVargas();
    // The page of a display mode (0..9).
    void ShowPage(int mode);

    // Zoom: 1.0 is the true size on the screen; steps of 1.25 between 0.25 and 4.
    double Zoom() const { return zoom_; }
    void SetZoom(double zoom);
    void ZoomIn();
    void ZoomOut();
    // The zoom at which the whole page, or its whole width, fits the window (within 0.25 .. 4).
    void FitPage();
    void FitWidth();

    // Where the page's top-left corner lies in the viewport, in pixels.
    QPoint PageOrigin() const;

    // Device pixels per page unit (0.1 mm) on this screen at the current zoom.
    double PixelsPerUnit() const;

    // The screen's resolution used for the true size, in dots per inch.
    double ScreenDpi() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // Home and End go to the page's top and bottom, Ctrl+Home and Ctrl+End to its top-left and
    // bottom-right corners; the arrows and Page Up and Down scroll as in any scrolling window.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void UpdateScrollBars();
    QSize PagePixels() const;
    void Redraw();

    ChartDocument& document_;
    double zoom_ = 1.0;
};

}  // namespace qz::app
