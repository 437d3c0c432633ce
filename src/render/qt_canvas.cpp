// QtCanvas: the device context of the pages on a QPainter.
#include "render/qt_canvas.h"

#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "chart/cp1251.h"
#include "drawing/text_metrics.h"

namespace qz::render {

namespace {

QColor ToQColor(drawing::Color c) {
    return QColor(c.r, c.g, c.b);
}

QString ToQString(const std::string& cp1251) {
    return QString::fromStdString(chart::Cp1251ToUtf8(cp1251));
}

// The pages give fonts by their cell height; the em they are drawn at is the one the pages measure
// their texts with.
QFont ToQFont(const drawing::Font& f) {
    QFont q(QString::fromStdString(f.face));
    q.setPixelSize(drawing::FontEmSize(f));
    q.setWeight(static_cast<QFont::Weight>(std::clamp(f.weight, 100, 900)));
    q.setStyleStrategy(QFont::PreferAntialias);
    q.setHintingPreference(QFont::PreferNoHinting);  // the same text widths at every scale
    return q;
}

QRectF Box(int left, int top, int right, int bottom) {
    return QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
}

double AngleOf(int cx, int cy, drawing::Point p) {
    return std::atan2(p.y - cy, p.x - cx) * (180.0 / std::numbers::pi);
}

}  // namespace

QtCanvas::QtCanvas(QPainter& painter, double devicePerUnit, QPointF origin)
    : painter_(painter),
      previousTransform_(painter.worldTransform()),
      devicePerUnit_(devicePerUnit),
      qfont_(ToQFont(font_)),
      metrics_(qfont_) {
    painter_.setWorldTransform(QTransform(devicePerUnit, 0, 0, -devicePerUnit, origin.x(), origin.y()));
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    painter_.setFont(qfont_);
    painter_.setBrush(ToQColor(brush_.color));
    ApplyPen();
}

QtCanvas::~QtCanvas() {
    painter_.setWorldTransform(previousTransform_);
}

void QtCanvas::ApplyPen() {
    // Every line is at least one device pixel wide, as on the device the pages were drawn for; width 0
    // is exactly that thinnest line.
    const double width = std::max(static_cast<double>(pen_.width), 1.0 / devicePerUnit_);
    QPen p(ToQColor(pen_.color), width);
    if (pen_.style == drawing::Pen::Style::Dotted) {
        p.setStyle(Qt::DotLine);
        p.setCapStyle(Qt::FlatCap);  // round or square caps turn the dots into dashes
    } else {
        p.setCapStyle(Qt::RoundCap);
        p.setJoinStyle(Qt::RoundJoin);
    }
    painter_.setPen(p);
}

drawing::Pen QtCanvas::SetPen(const drawing::Pen& pen) {
    const drawing::Pen previous = pen_;
    pen_ = pen;
    ApplyPen();
    return previous;
}

drawing::Brush QtCanvas::SetBrush(const drawing::Brush& brush) {
    const drawing::Brush previous = brush_;
    brush_ = brush;
    painter_.setBrush(ToQColor(brush.color));
    return previous;
}

drawing::Font QtCanvas::SetFont(const drawing::Font& font) {
    drawing::Font previous = font_;
    if (!(font == font_)) {
        font_ = font;
        qfont_ = ToQFont(font);
        metrics_ = QFontMetricsF(qfont_);
        painter_.setFont(qfont_);
    }
    return previous;
}

drawing::Color QtCanvas::SetTextColor(drawing::Color color) {
    return std::exchange(text_, color);
}

drawing::Color QtCanvas::SetBkColor(drawing::Color color) {
    return std::exchange(bk_, color);
}

void QtCanvas::Rectangle(int left, int top, int right, int bottom) {
    painter_.drawRect(Box(left, top, right, bottom));
}

void QtCanvas::Ellipse(int left, int top, int right, int bottom) {
    painter_.drawEllipse(Box(left, top, right, bottom));
}

void QtCanvas::Polygon(const std::vector<drawing::Point>& points) {
    if (points.empty()) return;
    // A path keeps the non-zero fill rule on every device (an SVG polygon would be written even-odd).
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.moveTo(points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i) path.lineTo(points[i].x, points[i].y);
    path.closeSubpath();
    painter_.drawPath(path);
}

void QtCanvas::MoveTo(int x, int y) {
    position_ = QPointF(x, y);
}

void QtCanvas::LineTo(int x, int y) {
    const QPointF to(x, y);
    painter_.drawLine(position_, to);
    position_ = to;
}

void QtCanvas::AngleArc(int cx, int cy, int r, double startDeg, double sweepDeg) {
    // Qt measures arc angles for a y-down frame; on this y-up page both the start and the sweep flip.
    const QRectF box(cx - r, cy - r, 2.0 * r, 2.0 * r);
    QPainterPath path(position_);
    path.arcTo(box, -startDeg, -sweepDeg);
    painter_.strokePath(path, painter_.pen());
    position_ = path.currentPosition();
}

void QtCanvas::Arc(int cx, int cy, int r, drawing::Point from, drawing::Point to) {
    const double start = AngleOf(cx, cy, from);
    double sweep = AngleOf(cx, cy, to) - start;
    while (sweep <= 0) sweep += 360.0;  // counter-clockwise; equal rays make the whole circle
    while (sweep > 360.0) sweep -= 360.0;
    const QRectF box(cx - r, cy - r, 2.0 * r, 2.0 * r);
    QPainterPath path;
    path.arcMoveTo(box, -start);
    path.arcTo(box, -start, -sweep);
    painter_.strokePath(path, painter_.pen());
}

void QtCanvas::DrawTextLine(double x, double yTop, const QString& line) {
    // Text is drawn upright in a local y-down frame at the line's top-left corner, on an opaque cell of
    // the background colour (ascent + descent high, advance wide).
    painter_.save();
    painter_.translate(x, yTop);
    painter_.scale(1.0, -1.0);
    const double width = metrics_.horizontalAdvance(line);
    const double height = metrics_.ascent() + metrics_.descent();
    painter_.fillRect(QRectF(0, 0, width, height), ToQColor(bk_));
    painter_.setPen(ToQColor(text_));
    painter_.drawText(QPointF(0, metrics_.ascent()), line);
    painter_.restore();
}

void QtCanvas::TextOut(int x, int y, const std::string& text) {
    DrawTextLine(x, y, ToQString(text));
}

void QtCanvas::DrawText(const std::string& text, const drawing::Rect& rect, unsigned format) {
    const double left = std::min(rect.left, rect.right);
    const double right = std::max(rect.left, rect.right);
    const double upper = std::max(rect.top, rect.bottom);
    const double lower = std::min(rect.top, rect.bottom);
    const double width = right - left;
    const QString all = ToQString(text);

    // Lay the text out into lines: one line as it stands, or broken at line feeds and, with word
    // breaking, before the word that would cross the right edge.
    QStringList lines;
    if (format & drawing::kTextSingleLine) {
        QString one = all;
        one.remove(QLatin1Char('\r'));
        one.replace(QLatin1Char('\n'), QLatin1Char(' '));
        lines << one;
    } else {
        QString normalised = all;
        normalised.remove(QLatin1Char('\r'));
        for (const QString& paragraph : normalised.split(QLatin1Char('\n'))) {
            if (!(format & drawing::kTextWordBreak)) {
                lines << paragraph;
                continue;
            }
            QString current;
            for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
                if (!current.isEmpty() && metrics_.horizontalAdvance(candidate) > width) {
                    lines << current;
                    current = word;
                } else {
                    current = candidate;
                }
            }
            lines << current;
        }
    }

    const double lineHeight = metrics_.ascent() + metrics_.descent();
    const double blockHeight = lineHeight * lines.size();
    double y = upper;
    if (format & drawing::kTextVCentre) y = (upper + lower) / 2.0 + blockHeight / 2.0;
    for (const QString& line : lines) {
        const double w = metrics_.horizontalAdvance(line);
        double x = left;
        if (format & drawing::kTextCentre) {
            x = left + (width - w) / 2.0;
        } else if (format & drawing::kTextRight) {
            x = right - w;
        }
        if (!line.isEmpty()) DrawTextLine(x, y, line);
        y -= lineHeight;
    }
}

}  // namespace qz::render
