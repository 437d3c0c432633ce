// The page canvas on a QPainter: page units of 0.1 mm with y upwards mapped onto the painter's device,
// antialiased. The painter's world transform is set by the constructor and left as it finds it.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPointF>

#include "drawing/canvas.h"

namespace qz::render {

class QtCanvas : public drawing::Canvas {
  public:
    // `devicePerUnit` is device pixels per page unit (dpi / 254, times a scale); the page's top-left
    // corner lands on the device point `origin`. The painter must be active.
    QtCanvas(QPainter& painter, double devicePerUnit, QPointF origin = {});
    ~QtCanvas() override;
    QtCanvas(const QtCanvas&) = delete;
    QtCanvas& operator=(const QtCanvas&) = delete;

    drawing::Pen SetPen(const drawing::Pen& pen) override;
    drawing::Brush SetBrush(const drawing::Brush& brush) override;
    drawing::Font SetFont(const drawing::Font& font) override;
    drawing::Color SetTextColor(drawing::Color color) override;
    drawing::Color SetBkColor(drawing::Color color) override;

    void Rectangle(int left, int top, int right, int bottom) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    void Polygon(const std::vector<drawing::Point>& points) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void AngleArc(int cx, int cy, int r, double startDeg, double sweepDeg) override;
    void Arc(int cx, int cy, int r, drawing::Point from, drawing::Point to) override;
    void TextOut(int x, int y, const std::string& text) override;
    void DrawText(const std::string& text, const drawing::Rect& rect, unsigned format) override;

  private:
    void ApplyPen();
    // One line of text in the local y-down frame whose origin is the line's top-left corner.
    void DrawTextLine(double x, double yTop, const QString& line);

    QPainter& painter_;
    QTransform previousTransform_;
    double devicePerUnit_;
    drawing::Pen pen_;
    drawing::Brush brush_ = drawing::kInitialBrush;
    drawing::Font font_;
    drawing::Color text_ = drawing::kBlack;
    drawing::Color bk_ = drawing::kWhite;
    QFont qfont_;
    QFontMetricsF metrics_;
    QPointF position_;
};

}  // namespace qz::render
