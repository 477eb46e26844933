/*
 * Records shapes as closures that lay down a cairo path, then replays them in the order they were
 * added, so a later shape covers an earlier one. The shape methods all end in add() and return the
 * drawing for chaining; no pixel is painted until lines() or coloured() makes a canvas and passes
 * it to draw(). Both replay the same list and differ in the background and in how areas are
 * filled, so the outlines of the two pictures match exactly.
 */
#include "content/sketch/SketchDrawing.h"

#include <cairo.h>

#include <cmath>
#include <numbers>

#include "content/toolkit/Pen.h"

namespace content {

namespace {
constexpr double kLineWidth = 7, kInkWidth = 6;
constexpr Colour kInk = Colour::hex(0x1e1e24);

double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

}  // namespace

SketchDrawing::SketchDrawing(Colour sky, Colour ground) : sky_(sky), ground_(ground) {}

// The path runs later, once for each picture drawn, so it must own what it needs: the callers
// capture their numbers and points by value.
SketchDrawing& SketchDrawing::add(Kind kind, std::function<void(cairo_t*)> path, Colour fill) {
    shapes_.push_back({kind, std::move(path), fill});
    return *this;
}

SketchDrawing& SketchDrawing::circle(double cx, double cy, double r, Colour fill) {
    return add(
        Kind::Area, [=](cairo_t* cr) { cairo_arc(cr, cx, cy, r, 0, 2 * std::numbers::pi); }, fill);
}

// The path is a unit circle stretched by rx and ry, which must not be 0 because cairo rejects a
// scale of 0. Restoring the matrix before draw() strokes the path keeps the outline equally thick
// all round. A positive angle turns clockwise, as y points down.
SketchDrawing& SketchDrawing::ellipse(double cx, double cy, double rx, double ry, Colour fill,
                                      double degrees) {
    return add(
        Kind::Area,
        [=](cairo_t* cr) {
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, radians(degrees));
            cairo_scale(cr, rx, ry);
            cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
            cairo_restore(cr);
        },
        fill);
}

SketchDrawing& SketchDrawing::rect(double x, double y, double w, double h, double radius,
                                   Colour fill) {
    return add(
        Kind::Area,
        [=](cairo_t* cr) {
            // Limits the radius to half the shorter side so that the corners cannot overlap: for
            // 100 x 40 with radius 30 it becomes 20.
            const double r = std::min(radius, std::min(w, h) / 2);
            // Only the corners are drawn explicitly. cairo_arc joins each one to the previous by a
            // straight side, and closing the path adds the top side.
            cairo_new_sub_path(cr);
            cairo_arc(cr, x + w - r, y + r, r, -std::numbers::pi / 2, 0);
            cairo_arc(cr, x + w - r, y + h - r, r, 0, std::numbers::pi / 2);
            cairo_arc(cr, x + r, y + h - r, r, std::numbers::pi / 2, std::numbers::pi);
            cairo_arc(cr, x + r, y + r, r, std::numbers::pi, 3 * std::numbers::pi / 2);
            cairo_close_path(cr);
        },
        fill);
}

SketchDrawing& SketchDrawing::polygon(const std::vector<Point>& points, Colour fill) {
    return add(
        Kind::Area,
        [points](cairo_t* cr) {
            for (size_t i = 0; i < points.size(); ++i) {
                if (i == 0)
                    cairo_move_to(cr, points[i].x, points[i].y);
                else
                    cairo_line_to(cr, points[i].x, points[i].y);
            }
            cairo_close_path(cr);
        },
        fill);
}

// Alternates outer and inner corners, starting straight up at -90 degrees. With 5 points there are
// 10 corners, 36 degrees apart.
SketchDrawing& SketchDrawing::star(double cx, double cy, double outer, double inner, int points,
                                   Colour fill) {
    std::vector<Point> corners;
    for (int i = 0; i < points * 2; ++i) {
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / points;
        const double r = i % 2 ? inner : outer;
        corners.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return polygon(corners, fill);
}

SketchDrawing& SketchDrawing::line(double x1, double y1, double x2, double y2) {
    return add(
        Kind::Stroke,
        [=](cairo_t* cr) {
            cairo_move_to(cr, x1, y1);
            cairo_line_to(cr, x2, y2);
        },
        kInk);
}

// Angles run clockwise from the right, so 0 to 180 is the lower half of the circle, a smile.
SketchDrawing& SketchDrawing::arc(double cx, double cy, double r, double fromDegrees,
                                  double toDegrees) {
    return add(
        Kind::Stroke,
        [=](cairo_t* cr) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, cy, r, radians(fromDegrees), radians(toDegrees));
        },
        kInk);
}

SketchDrawing& SketchDrawing::eye(double cx, double cy, double r) {
    add(
        Kind::Ink, [=](cairo_t* cr) { cairo_arc(cr, cx, cy, r, 0, 2 * std::numbers::pi); }, kInk);
    return add(
        Kind::Shine,
        [=](cairo_t* cr) {
            cairo_arc(cr, cx - r * 0.35, cy - r * 0.35, r * 0.35, 0, 2 * std::numbers::pi);
        },
        palette::white);
}

void SketchDrawing::draw(Canvas& canvas, bool withColour) const {
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (const Shape& shape : shapes_) {
        cairo_new_path(cr);
        shape.path(cr);
        switch (shape.kind) {
            case Kind::Area:
                if (withColour) {
                    Pen::setColour(cr, shape.fill);
                } else {
                    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);  // hide the lines behind
                }
                // Keeps the path, because the same one is stroked for the outline below.
                cairo_fill_preserve(cr);
                // The outline needs the normal operator again; with CLEAR still set it would be
                // erased instead of drawn.
                cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
                Pen::setColour(cr, kInk);
                cairo_set_line_width(cr, kLineWidth);
                cairo_stroke(cr);
                break;
            case Kind::Ink:
            case Kind::Shine:
                Pen::setColour(cr, shape.fill);
                cairo_fill(cr);
                break;
            case Kind::Stroke:
                Pen::setColour(cr, shape.fill);
                cairo_set_line_width(cr, kInkWidth);
                cairo_stroke(cr);
                break;
        }
    }
    cairo_restore(cr);
}

Canvas SketchDrawing::lines() const {
    Canvas c(kWidth, kHeight);
    draw(c, false);
    return c;
}

// The finished picture under the page: sky, a green hill and the subject in its colours.
Canvas SketchDrawing::coloured() const {
    Canvas c(kWidth, kHeight);
    c.verticalGradient(0, 0, kWidth, kHeight, sky_.lighter(0.3), sky_);
    // The ellipse's centre lies 120 pixels below the picture, so the hill's top is at y = 442 and
    // it slopes to about y = 493 at both sides.
    c.ellipse(kWidth / 2.0, kHeight + 120, kWidth * 0.75, 200, ground_, palette::outline, 0);
    draw(c, true);
    return c;
}

}  // namespace content
