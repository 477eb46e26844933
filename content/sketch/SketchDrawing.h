#pragma once

#include <functional>
#include <vector>

#include "content/toolkit/Canvas.h"

typedef struct _cairo cairo_t;

namespace content {

// One colouring page as a list of shapes, drawn twice: as the line image (thick black
// outlines round transparent areas that the paint shows through; a shape in front clears
// the lines behind it) and as the coloured picture that the eraser reveals. Coordinates are
// pixels of the 1024 x 522 picture area, origin at the top left.
class SketchDrawing {
  public:
    static constexpr int kWidth = 1024, kHeight = 522;

    explicit SketchDrawing(Colour sky = Colour::hex(0xbfe9ff),
                           Colour ground = Colour::hex(0x9be37a));

    SketchDrawing& circle(double cx, double cy, double r, Colour fill);
    SketchDrawing& ellipse(double cx, double cy, double rx, double ry, Colour fill,
                           double degrees = 0);
    SketchDrawing& rect(double x, double y, double w, double h, double radius, Colour fill);
    SketchDrawing& polygon(const std::vector<Point>& points, Colour fill);
    SketchDrawing& star(double cx, double cy, double outer, double inner, int points, Colour fill);
    SketchDrawing& line(double x1, double y1, double x2, double y2);  // black in both
    SketchDrawing& arc(double cx, double cy, double r, double fromDegrees, double toDegrees);
    SketchDrawing& eye(double cx, double cy, double r);  // black with a white shine

    Canvas lines() const;
    Canvas coloured() const;

  private:
    enum class Kind { Area, Ink, Stroke, Shine };
    struct Shape {
        Kind kind;
        std::function<void(cairo_t*)> path;
        Colour fill;
    };
    SketchDrawing& add(Kind kind, std::function<void(cairo_t*)> path, Colour fill);
    void draw(Canvas& canvas, bool withColour) const;

    Colour sky_, ground_;
    std::vector<Shape> shapes_;
};

}  // namespace content
