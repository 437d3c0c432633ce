// A Canvas that draws nothing and keeps every call with the device state it was made in, so tests can
// check the geometry, colours and order of what a page draws.
#pragma once

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "drawing/canvas.h"

namespace qz::drawing {

// Readable points and colours in test failures.
inline void PrintTo(Point p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ")";
}
inline void PrintTo(Color c, std::ostream* os) {
    *os << "RGB(" << int{c.r} << "," << int{c.g} << "," << int{c.b} << ")";
}

}  // namespace qz::drawing

namespace qz::drawing::testing {

enum class Op {
    SetPen,
    SetBrush,
    SetFont,
    SetTextColor,
    SetBkColor,
    Rectangle,
    Ellipse,
    Polygon,
    MoveTo,
    LineTo,
    AngleArc,
    Arc,
    TextOut,
    DrawText,
};

struct Call {
    Op op{};
    // Rectangle, Ellipse: the box; DrawText: the rectangle.
    Rect rect;
    // MoveTo, LineTo, TextOut: the point; LineTo, AngleArc: `from` is the current position before it.
    Point at, from;
    // AngleArc and Arc: the circle; AngleArc: the angles; Arc: the rays' points in arcFrom, arcTo.
    int cx = 0, cy = 0, r = 0;
    double startDeg = 0, sweepDeg = 0;
    Point arcFrom, arcTo;
    std::vector<Point> points;  // Polygon
    std::string text;           // TextOut, DrawText
    unsigned format = 0;        // DrawText
    // The device state the call was made in (for a Set* call: the state after it).
    Pen pen;
    Brush brush;
    Font font;
    Color textColor = kBlack;
    Color bkColor = kWhite;

    // Ellipse: centre and horizontal radius of the box.
    Point Centre() const { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }
    int Radius() const { return (rect.right - rect.left) / 2; }

    friend bool operator==(const Call&, const Call&) = default;
};

class RecordingCanvas : public Canvas {
  public:
    std::vector<Call> calls;

    Pen SetPen(const Pen& pen) override { return Swap(pen_, pen, Op::SetPen); }
    Brush SetBrush(const Brush& brush) override { return Swap(brush_, brush, Op::SetBrush); }
    Font SetFont(const Font& font) override { return Swap(font_, font, Op::SetFont); }
    Color SetTextColor(Color color) override { return Swap(text_, color, Op::SetTextColor); }
    Color SetBkColor(Color color) override { return Swap(bk_, color, Op::SetBkColor); }

    void Rectangle(int left, int top, int right, int bottom) override {
        Add(Op::Rectangle).rect = {left, top, right, bottom};
    }
    void Ellipse(int left, int top, int right, int bottom) override {
        Add(Op::Ellipse).rect = {left, top, right, bottom};
    }
    void Polygon(const std::vector<Point>& points) override { Add(Op::Polygon).points = points; }
    void MoveTo(int x, int y) override {
        Add(Op::MoveTo).at = {x, y};
        position_ = {x, y};
    }
    void LineTo(int x, int y) override {
        Call& c = Add(Op::LineTo);
        c.at = {x, y};
        c.from = position_;
        position_ = {x, y};
    }
    // The arc's end becomes the current position, as on a real device.
    void AngleArc(int cx, int cy, int r, double startDeg, double sweepDeg) override {
        Call& c = Add(Op::AngleArc);
        c.cx = cx, c.cy = cy, c.r = r;
        c.startDeg = startDeg, c.sweepDeg = sweepDeg;
        c.from = position_;
        const double end = (startDeg + sweepDeg) * 3.14159265358979323846 / 180.0;
        position_ = {static_cast<int>(cx + r * std::cos(end)), static_cast<int>(cy + r * std::sin(end))};
    }
    void Arc(int cx, int cy, int r, Point from, Point to) override {
        Call& c = Add(Op::Arc);
        c.cx = cx, c.cy = cy, c.r = r;
        c.arcFrom = from, c.arcTo = to;
    }
    void TextOut(int x, int y, const std::string& text) override {
        Call& c = Add(Op::TextOut);
        c.at = {x, y};
        c.text = text;
    }
    void DrawText(const std::string& text, const Rect& rect, unsigned format) override {
        Call& c = Add(Op::DrawText);
        c.text = text;
        c.rect = rect;
        c.format = format;
    }

    // The current state, to check that a drawing call restored what it changed.
    const Pen& pen() const { return pen_; }
    const Brush& brush() const { return brush_; }
    const Font& font() const { return font_; }
    Color textColor() const { return text_; }
    Color bkColor() const { return bk_; }
    Point position() const { return position_; }

    // The drawing calls of one kind, in order.
    std::vector<Call> Of(Op op) const {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.op == op) out.push_back(c);
        return out;
    }
    // The texts (TextOut and DrawText) equal to `text`, in order.
    std::vector<Call> Texts(const std::string& text) const {
        std::vector<Call> out;
        for (const Call& c : calls)
            if ((c.op == Op::TextOut || c.op == Op::DrawText) && c.text == text) out.push_back(c);
        return out;
    }
    // Whether a line segment joins a and b (in either direction).
    bool HasLine(Point a, Point b) const {
        for (const Call& c : calls)
            if (c.op == Op::LineTo && ((c.from == a && c.at == b) || (c.from == b && c.at == a))) return true;
        return false;
    }
    void Clear() { calls.clear(); }

  private:
    template <typename T>
    T Swap(T& slot, const T& value, Op op) {
        T previous = slot;
        slot = value;
        Add(op);
        return previous;
    }
    Call& Add(Op op) {
        Call c;
        c.op = op;
        c.pen = pen_;
        c.brush = brush_;
        c.font = font_;
        c.textColor = text_;
        c.bkColor = bk_;
        calls.push_back(std::move(c));
        return calls.back();
    }

    Pen pen_;  // a device starts with the thin black pen, the white brush, black text on white
    Brush brush_ = kInitialBrush;
    Font font_;
    Color text_ = kBlack;
    Color bk_ = kWhite;
    Point position_;
};

}  // namespace qz::drawing::testing
