// The abstract device context the chart pages draw on: page units of 0.1 mm, y upwards, origin at the
// page's top-left corner (the page is 1980 x 2970, so every point of it has y <= 0). No toolkit here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qz::drawing {

inline constexpr int kPageWidth = 1980;   // 198 mm
inline constexpr int kPageHeight = 2970;  // 297 mm

struct Color {
    std::uint8_t r = 0, g = 0, b = 0;
    friend constexpr bool operator==(Color, Color) = default;
};

constexpr Color Rgb(int r, int g, int b) {
    return Color{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
}

inline constexpr Color kWhite = Rgb(255, 255, 255);
inline constexpr Color kBlack = Rgb(0, 0, 0);

struct Point {
    int x = 0, y = 0;
    friend constexpr bool operator==(Point, Point) = default;
};

// A rectangle as the pages give it: (left, y1, right, y2) with y1 the upper edge (y1 >= y2 in y-up
// page units; a device must not rely on that order, the pages sometimes give it the other way round).
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    friend constexpr bool operator==(Rect, Rect) = default;
};

// A pen: solid of a width and colour, or dotted. Width is in page units; width 0 is the device's
// thinnest line (the initial pen of a device is solid, black, width 0).
struct Pen {
    enum class Style : std::uint8_t { Solid, Dotted };
    Style style = Style::Solid;
    int width = 0;
    Color color = kBlack;
    friend constexpr bool operator==(const Pen&, const Pen&) = default;
};

constexpr Pen SolidPen(int width, Color color) {
    return Pen{Pen::Style::Solid, width, color};
}
constexpr Pen DottedPen(int width, Color color) {
    return Pen{Pen::Style::Dotted, width, color};
}

// A solid brush. A device starts with a white brush (the "initial brush" the pages reselect).
struct Brush {
    Color color = kWhite;
    friend constexpr bool operator==(const Brush&, const Brush&) = default;
};

constexpr Brush SolidBrush(Color color) {
    return Brush{color};
}
inline constexpr Brush kInitialBrush{kWhite};

// A font: face name and the height of its character cell in page units (the page font is "Arial",
// 40 units, weight 400).
struct Font {
    std::string face = "Arial";
    int height = 40;
    int weight = 400;
    friend bool operator==(const Font&, const Font&) = default;
};

// DrawText options; combine with |. Without Centre or Right the text is left-aligned; without
// VCentre it starts at the rectangle's upper edge.
enum TextFormat : unsigned {
    kTextLeft = 0,
    kTextCentre = 1u << 0,
    kTextRight = 1u << 1,
    kTextVCentre = 1u << 2,
    kTextSingleLine = 1u << 3,
    kTextWordBreak = 1u << 4,
};

// Centred horizontally and vertically on one line: the pages' "centred text".
inline constexpr unsigned kTextCentred = kTextCentre | kTextVCentre | kTextSingleLine;

// Texts are 8-bit code page 1251 strings, as the chart record holds them.
class Canvas {
  public:
    virtual ~Canvas() = default;

    // Selection: each returns what was selected before, so a drawing call restores it at its end.
    virtual Pen SetPen(const Pen& pen) = 0;
    virtual Brush SetBrush(const Brush& brush) = 0;
    virtual Font SetFont(const Font& font) = 0;
    virtual Color SetTextColor(Color color) = 0;
    virtual Color SetBkColor(Color color) = 0;  // the opaque cell behind every text

    // Outlined with the current pen, filled with the current brush. Ellipse is inscribed in the box.
    virtual void Rectangle(int left, int top, int right, int bottom) = 0;
    virtual void Ellipse(int left, int top, int right, int bottom) = 0;
    // A closed polygon, outlined with the current pen and filled (non-zero winding) with the brush.
    virtual void Polygon(const std::vector<Point>& points) = 0;

    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;  // with the current pen; the end becomes the current position

    // Angle arc: a line from the current position to the arc's start, then the arc of the circle
    // (cx, cy, r) from startDeg through sweepDeg. Angles in degrees, counter-clockwise from the positive
    // x axis on the page (y up); a positive sweep runs counter-clockwise. The arc's end becomes the
    // current position.
    virtual void AngleArc(int cx, int cy, int r, double startDeg, double sweepDeg) = 0;
    // The arc of the circle (cx, cy, r) running counter-clockwise (on the page) from the ray through
    // `from` to the ray through `to`; for the other side swap the points. Uses no current position and
    // leaves it unchanged.
    virtual void Arc(int cx, int cy, int r, Point from, Point to) = 0;

    // Text with its top-left corner at (x, y), in the text colour on an opaque cell of the background
    // colour.
    virtual void TextOut(int x, int y, const std::string& text) = 0;
    // Text laid out in a rectangle by `format` (TextFormat bits), each line on an opaque cell.
    virtual void DrawText(const std::string& text, const Rect& rect, unsigned format) = 0;
};

// Selections made through it last for the life of a scope: at its end each attribute it selected gets
// back what the canvas had before the first of its selections here, brush first, then pen, font, text
// colour and background. Calls made straight on the canvas meanwhile are undone with them.
class CanvasState {
  public:
    explicit CanvasState(Canvas& canvas) : canvas_(canvas) {}
    ~CanvasState() {
        if (brush_) canvas_.SetBrush(*brush_);
        if (pen_) canvas_.SetPen(*pen_);
        if (font_) canvas_.SetFont(*font_);
        if (text_) canvas_.SetTextColor(*text_);
        if (bk_) canvas_.SetBkColor(*bk_);
    }
    CanvasState(const CanvasState&) = delete;
    CanvasState& operator=(const CanvasState&) = delete;

    void SetPen(const Pen& pen) { Keep(pen_, canvas_.SetPen(pen)); }
    void SetBrush(const Brush& brush) { Keep(brush_, canvas_.SetBrush(brush)); }
    void SetFont(const Font& font) { Keep(font_, canvas_.SetFont(font)); }
    void SetTextColor(Color color) { Keep(text_, canvas_.SetTextColor(color)); }
    void SetBkColor(Color color) { Keep(bk_, canvas_.SetBkColor(color)); }

  private:
    template <typename T>
    static void Keep(std::optional<T>& slot, const T& previous) {
        if (!slot) slot = previous;
    }
    Canvas& canvas_;
    std::optional<Pen> pen_;
    std::optional<Brush> brush_;
    std::optional<Font> font_;
    std::optional<Color> text_;
    std::optional<Color> bk_;
};

}  // namespace qz::drawing
