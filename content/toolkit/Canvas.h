#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/toolkit/Colour.h"
#include "content/toolkit/Font.h"
#include "content/toolkit/Image.h"
#include "content/toolkit/Palette.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace content {

struct Point {
    double x = 0, y = 0;
};

enum class Align { Left, Center, Right };

// A cairo ARGB32 picture with the house-style drawing helpers. Coordinates are pixels with the
// origin at the TOP LEFT and y down (cairo's convention, unlike the engine's). Every shape helper
// fills first, then strokes an outline when outlineWidth > 0. Move-only.
class Canvas {
  public:
    Canvas(int width, int height);  // fully transparent
    static Canvas fromImage(const Image& image);
    ~Canvas();
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&& other) noexcept;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    cairo_t* cr() const { return cr_; }  // for custom paths; restore any state you change
    cairo_surface_t* surface() const { return surface_; }

    void fill(Colour colour);  // the whole canvas
    void verticalGradient(double x, double y, double w, double h, Colour top, Colour bottom);
    void radialGlow(double cx, double cy, double radius, Colour centre, Colour edge);
    void roundedRect(double x, double y, double w, double h, double radius, Colour fill,
                     Colour outline = palette::outline, double outlineWidth = 4);
    void circle(double cx, double cy, double radius, Colour fill, Colour outline = palette::outline,
                double outlineWidth = 4);
    void ellipse(double cx, double cy, double rx, double ry, Colour fill,
                 Colour outline = palette::outline, double outlineWidth = 4);
    void star(double cx, double cy, double outerRadius, double innerRadius, int points, Colour fill,
              Colour outline = palette::outline, double outlineWidth = 4,
              double rotationDegrees = 0);
    void polygon(const std::vector<Point>& points, Colour fill, Colour outline = palette::outline,
                 double outlineWidth = 4);
    void line(double x1, double y1, double x2, double y2, Colour colour, double width);
    // A friendly face (eyes, cheeks, smile) centred at (cx, cy) for a head of the given radius.
    void smile(double cx, double cy, double radius);

    // Text centred (or aligned) on x, vertically centred on y. Outline 0 draws none.
    void text(const std::string& utf8, double x, double y, double size, Colour fill,
              Font font = Font::Round, Colour outline = palette::outline, double outlineWidth = 0,
              Align align = Align::Center);
    double textWidth(const std::string& utf8, double size, Font font = Font::Round) const;
    // The largest size <= maxSize at which the text fits maxWidth.
    double fitTextSize(const std::string& utf8, double maxWidth, double maxSize,
                       Font font = Font::Round) const;

    // Renders a hand-written SVG document into the box (x, y, w, h).
    void svg(const std::string& svgDocument, double x, double y, double w, double h);
    // Draws another canvas with its top left at (x, y), scaled, at the given opacity.
    void draw(const Canvas& other, double x, double y, double scale = 1.0, double opacity = 1.0);

    Image toImage() const;                           // straight alpha RGBA
    std::vector<uint8_t> toPng() const;              // deterministic PNG bytes
    std::vector<uint8_t> toJpeg(int quality) const;  // deterministic baseline JPEG on white

  private:
    int width_ = 0;
    int height_ = 0;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

}  // namespace content
