/*
 * Draws 2D pictures with cairo and hands them out as pixels, PNG or JPEG. Each Canvas owns one
 * ARGB32 surface and one context on it, and its drawing calls paint through that context, so later
 * ones cover earlier ones. The shape helpers build a path, set their own colour and line settings,
 * then fill or stroke, which empties the path for the next call. Cairo stores colour premultiplied
 * by alpha while Image holds it straight, so fromImage and toImage convert between the two, and
 * both encoders start from toImage.
 */
#include "content/toolkit/Canvas.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <stdexcept>

#include "content/toolkit/FontFaces.h"
#include "content/toolkit/PngWriter.h"

namespace content {

namespace {

void setColour(cairo_t* cr, Colour c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// Fills the current path, then strokes it with round joins when an outline is wanted.
void fillAndStroke(cairo_t* cr, Colour fill, Colour outline, double outlineWidth) {
    setColour(cr, fill);
    // The preserving fill keeps the path alive for the stroke. Since the stroke is centred on the
    // path, half of the outline's width covers the edge of the fill.
    if (outlineWidth > 0) {
        cairo_fill_preserve(cr);
        setColour(cr, outline);
        cairo_set_line_width(cr, outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}

// A trailing newline adds no line, while a blank line in the middle is kept: "a\n" gives one line
// and "a\n\nb" gives three.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream stream(text);
    std::string line;
    while (std::getline(stream, line))
        lines.push_back(line);
    // An empty text still counts as one empty line, so callers always have at least one line to
    // lay out.
    if (lines.empty()) lines.emplace_back();
    return lines;
}

// Changes the context's font state and leaves it changed, so callers wrap it in save and restore.
// With hinting of outlines and metrics off, advances grow in proportion to the size, which
// fitTextSize relies on.
void selectFont(cairo_t* cr, Font font, double size) {
    cairo_set_font_face(cr, FontFaces::face(font));
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    // The context took a copy of the options, so this object has to be freed here.
    cairo_font_options_destroy(options);
}

}  // namespace

Canvas::Canvas(int width, int height) : width_(width), height_(height) {
    // Checked before anything is created, because the destructor does not run when a constructor
    // throws. fromImage goes through here too, so an image without area is refused the same way.
    if (width <= 0 || height <= 0) throw std::runtime_error("canvas without area");
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cr_ = cairo_create(surface_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

Canvas Canvas::fromImage(const Image& image) {
    Canvas canvas(image.width, image.height);
    // Cairo must finish pending drawing before its pixels are touched directly, and must be told
    // afterwards through mark_dirty that they changed.
    cairo_surface_flush(canvas.surface_);
    unsigned char* data = cairo_image_surface_get_data(canvas.surface_);
    const int stride = cairo_image_surface_get_stride(canvas.surface_);
    for (int y = 0; y < image.height; ++y) {
        // Rows are found by the stride cairo reports, in bytes, which need not be equal to width *
        // 4.
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.pixel(x, y);
            const uint32_t a = p[3];
            // Cairo expects each component already multiplied by alpha. A red of 200 at alpha 128
            // is stored as 200 * 128 / 255 = 100, rounded down; at alpha 255 the value is
            // unchanged.
            const uint32_t r = p[0] * a / 255, g = p[1] * a / 255, b = p[2] * a / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(canvas.surface_);
    return canvas;
}

// The pointers are null after a move, so the handles are released only by the canvas that holds
// them last.
Canvas::~Canvas() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

// Takes over both handles and nulls the source's. The source keeps its width and height but can no
// longer draw; it may only be destroyed or assigned to.
Canvas::Canvas(Canvas&& other) noexcept
    : width_(other.width_), height_(other.height_), surface_(other.surface_), cr_(other.cr_) {
    other.surface_ = nullptr;
    other.cr_ = nullptr;
}

Canvas& Canvas::operator=(Canvas&& other) noexcept {
    // Without this check a self-assignment would destroy the very handles it is about to keep.
    if (this != &other) {
        if (cr_) cairo_destroy(cr_);
        if (surface_) cairo_surface_destroy(surface_);
        width_ = other.width_;
        height_ = other.height_;
        surface_ = other.surface_;
        cr_ = other.cr_;
        other.surface_ = nullptr;
        other.cr_ = nullptr;
    }
    return *this;
}

void Canvas::fill(Colour colour) {
    cairo_save(cr_);
    // SOURCE replaces the pixels, alpha included, so a translucent or fully transparent colour
    // really becomes the content instead of being blended over it. The restore brings back the
    // former operator for later drawing.
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    setColour(cr_, colour);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

void Canvas::verticalGradient(double x, double y, double w, double h, Colour top, Colour bottom) {
    // Only the y values matter for a vertical gradient, so the axis can stand at x = 0 wherever
    // the rectangle is.
    cairo_pattern_t* pattern = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(pattern, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(pattern, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_rectangle(cr_, x, y, w, h);
    cairo_set_source(cr_, pattern);
    cairo_fill(cr_);
    // The context holds its own reference to the pattern; this gives up only the one from its
    // creation.
    cairo_pattern_destroy(pattern);
}

void Canvas::radialGlow(double cx, double cy, double radius, Colour centre, Colour edge) {
    // The inner circle has radius 0, so the blend runs from the very centre to the rim. An edge
    // colour with alpha 0 makes the glow fade out without a visible border.
    cairo_pattern_t* pattern = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(pattern, 0, centre.r, centre.g, centre.b, centre.a);
    cairo_pattern_add_color_stop_rgba(pattern, 1, edge.r, edge.g, edge.b, edge.a);
    cairo_arc(cr_, cx, cy, radius, 0, 2 * std::numbers::pi);
    cairo_set_source(cr_, pattern);
    cairo_fill(cr_);
    cairo_pattern_destroy(pattern);
}

void Canvas::roundedRect(double x, double y, double w, double h, double radius, Colour fill,
                         Colour outline, double outlineWidth) {
    // The corners may not be larger than half a side, or the arcs would overlap. For w = 100, h =
    // 40 and radius 30 this gives 20, so the short ends become half circles.
    const double r = std::min({radius, w / 2, h / 2});
    // Starts without a current point; otherwise cairo would join the last point of an earlier path
    // to the first arc.
    cairo_new_sub_path(cr_);
    // The arcs run clockwise from the top right corner, as angles grow clockwise when y points
    // down. Cairo links each arc to the one before with a straight line, which makes the sides,
    // and closing the path adds the top.
    cairo_arc(cr_, x + w - r, y + r, r, -std::numbers::pi / 2, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, std::numbers::pi / 2);
    cairo_arc(cr_, x + r, y + h - r, r, std::numbers::pi / 2, std::numbers::pi);
    cairo_arc(cr_, x + r, y + r, r, std::numbers::pi, 3 * std::numbers::pi / 2);
    cairo_close_path(cr_);
    fillAndStroke(cr_, fill, outline, outlineWidth);
}

void Canvas::circle(double cx, double cy, double radius, Colour fill, Colour outline,
                    double outlineWidth) {
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, cx, cy, radius, 0, 2 * std::numbers::pi);
    fillAndStroke(cr_, fill, outline, outlineWidth);
}

void Canvas::ellipse(double cx, double cy, double rx, double ry, Colour fill, Colour outline,
                     double outlineWidth) {
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    // Turns the unit circle below into the ellipse. Both radii must be non-zero, since a zero
    // scale cannot be inverted and puts the context into a lasting error state.
    cairo_scale(cr_, rx, ry);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_restore(cr_);  // the path keeps the ellipse; the stroke is drawn unscaled
    fillAndStroke(cr_, fill, outline, outlineWidth);
}

void Canvas::star(double cx, double cy, double outerRadius, double innerRadius, int points,
                  Colour fill, Colour outline, double outlineWidth, double rotationDegrees) {
    std::vector<Point> corners;
    for (int i = 0; i < points * 2; ++i) {
        // Tips and notches alternate at equal steps: 5 points give 10 corners, 36 degrees apart.
        // The -90 puts the first tip straight up, and a positive rotation turns the star clockwise
        // on screen.
        const double angle = (rotationDegrees - 90 + i * 180.0 / points) * std::numbers::pi / 180;
        const double r = i % 2 == 0 ? outerRadius : innerRadius;
        corners.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    }
    polygon(corners, fill, outline, outlineWidth);
}

void Canvas::polygon(const std::vector<Point>& points, Colour fill, Colour outline,
                     double outlineWidth) {
    // The first point is read without a further check, so an empty list has to stop here. A star
    // with 0 points ends here as well.
    if (points.empty()) return;
    cairo_new_path(cr_);
    cairo_move_to(cr_, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i)
        cairo_line_to(cr_, points[i].x, points[i].y);
    cairo_close_path(cr_);
    fillAndStroke(cr_, fill, outline, outlineWidth);
}

void Canvas::line(double x1, double y1, double x2, double y2, Colour colour, double width) {
    cairo_new_path(cr_);
    cairo_move_to(cr_, x1, y1);
    cairo_line_to(cr_, x2, y2);
    setColour(cr_, colour);
    cairo_set_line_width(cr_, width);
    // Round caps reach half the width beyond both end points, so the drawn line is longer than the
    // distance between them.
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr_);
}

// Every offset is a fraction of the radius, so the face scales with the head. Eyes and cheeks are
// mirrored through side, and their outline width of 0 leaves them without a stroke.
void Canvas::smile(double cx, double cy, double radius) {
    const double eyeDx = radius * 0.36, eyeY = cy - radius * 0.12;
    for (double side : {-1.0, 1.0}) {
        ellipse(cx + side * eyeDx, eyeY, radius * 0.09, radius * 0.13, palette::outline,
                palette::outline, 0);
        // The highlight moves right and up in both eyes, not mirrored, as if one light shone on
        // them. It must follow the eye, which would cover it.
        circle(cx + side * eyeDx + radius * 0.03, eyeY - radius * 0.05, radius * 0.035,
               palette::white, palette::outline, 0);
        ellipse(cx + side * radius * 0.58, cy + radius * 0.18, radius * 0.14, radius * 0.09,
                palette::pink.withAlpha(0.7), palette::outline, 0);
    }
    cairo_new_path(cr_);
    // With y down, the arc from 27 to 153 degrees passes through the lowest point of its circle,
    // so the mouth curves upwards at its ends.
    cairo_arc(cr_, cx, cy + radius * 0.12, radius * 0.28, std::numbers::pi * 0.15,
              std::numbers::pi * 0.85);
    setColour(cr_, palette::outline);
    // Keeps the mouth visible on small heads: radius 20 would give 1.6 pixels and gets 2.
    cairo_set_line_width(cr_, std::max(2.0, radius * 0.08));
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr_);
}

void Canvas::text(const std::string& utf8, double x, double y, double size, Colour fill, Font font,
                  Colour outline, double outlineWidth, Align align) {
    cairo_save(cr_);
    selectFont(cr_, font, size);
    cairo_font_extents_t fontExtents;
    cairo_font_extents(cr_, &fontExtents);
    const auto lines = splitLines(utf8);
    const double lineHeight = size * 1.25;
    // The block of lines is centred on y. Two lines of size 40 at y = 100 have slots 50 high, so
    // the block starts at 50 and the slot centres lie at 75 and 125.
    const double blockTop = y - lineHeight * static_cast<double>(lines.size()) / 2;
    cairo_new_path(cr_);
    for (size_t i = 0; i < lines.size(); ++i) {
        cairo_text_extents_t extents;
        cairo_text_extents(cr_, lines[i].c_str(), &extents);
        // Aligns by the advance, not by the inked area, so leading and trailing spaces count
        // towards the width.
        double left = x - extents.x_advance / 2;
        if (align == Align::Left) left = x;
        if (align == Align::Right) left = x - extents.x_advance;
        // Centre each line box on its slot using the face's ascent and descent.
        const double baseline = blockTop + lineHeight * (static_cast<double>(i) + 0.5) +
                                (fontExtents.ascent - fontExtents.descent) / 2;
        cairo_move_to(cr_, left, baseline);
        cairo_text_path(cr_, lines[i].c_str());
    }
    // All lines are in one path by now, and the outline goes down before the fill. So no line's
    // outline can cover the letters of another, and the preserved path is still there to be
    // filled.
    if (outlineWidth > 0) {
        setColour(cr_, outline);
        cairo_set_line_width(cr_, outlineWidth * 2);  // half of it hides under the fill
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr_);
    }
    setColour(cr_, fill);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

double Canvas::textWidth(const std::string& utf8, double size, Font font) const {
    cairo_save(cr_);
    selectFont(cr_, font, size);
    double widest = 0;
    // The width of a text is that of its widest line, matching how text() splits it. The save and
    // restore around the measuring leave the context as it was.
    for (const auto& line : splitLines(utf8)) {
        cairo_text_extents_t extents;
        cairo_text_extents(cr_, line.c_str(), &extents);
        widest = std::max(widest, extents.x_advance);
    }
    cairo_restore(cr_);
    return widest;
}

double Canvas::fitTextSize(const std::string& utf8, double maxWidth, double maxSize,
                           Font font) const {
    const double width = textWidth(utf8, maxSize, font);
    // Text that fits keeps maxSize unrounded, and a width of 0 must not reach the division below.
    if (width <= maxWidth || width <= 0) return maxSize;
    // One measurement is enough because width grows in proportion to size. If the text is 300 wide
    // at size 40 and may take 200, the result is floor(26.67) = 26; rounding down keeps it inside
    // the limit.
    return std::floor(maxSize * maxWidth / width);
}

void Canvas::svg(const std::string& svgDocument, double x, double y, double w, double h) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(
        reinterpret_cast<const guint8*>(svgDocument.data()), svgDocument.size(), &error);
    if (!handle) {
        // The message is copied before the GError that owns it is freed.
        const std::string message = error ? error->message : "unknown";
        if (error) g_error_free(error);
        throw std::runtime_error("bad SVG: " + message);
    }
    RsvgRectangle viewport{x, y, w, h};
    const bool drawn = rsvg_handle_render_document(handle, cr_, &viewport, &error);
    // Released before the result is looked at, so the handle is freed on the throwing path too.
    g_object_unref(handle);
    if (!drawn) {
        const std::string message = error ? error->message : "unknown";
        if (error) g_error_free(error);
        throw std::runtime_error("SVG did not render: " + message);
    }
}

void Canvas::draw(const Canvas& other, double x, double y, double scale, double opacity) {
    cairo_save(cr_);
    // Translating before scaling keeps x and y in this canvas's pixels. The other way round, x =
    // 100 at scale 0.5 would land at 50.
    cairo_translate(cr_, x, y);
    cairo_scale(cr_, scale, scale);
    cairo_set_source_surface(cr_, other.surface_, 0, 0);
    // The filter belongs to the source pattern, so it has to be set after the surface becomes the
    // source.
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(cr_, opacity);
    cairo_restore(cr_);
}

Image Canvas::toImage() const {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    Image image{width_, height_, std::vector<uint8_t>(static_cast<size_t>(width_) * height_ * 4)};
    for (int y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width_; ++x) {
            const uint32_t argb = row[x];
            const uint32_t a = argb >> 24;
            uint8_t* p = image.pixel(x, y);
            p[3] = static_cast<uint8_t>(a);
            for (int c = 0; c < 3; ++c) {
                // Shifts of 16, 8 and 0 pick red, green and blue in turn.
                const uint32_t premultiplied = (argb >> (16 - 8 * c)) & 0xff;
                // Undoes the premultiplication with rounding: a stored 100 at alpha 128 gives
                // (25500 + 64) / 128 = 199. Alpha 0 has no colour to recover and would divide by
                // zero, and the cap holds a component larger than its alpha within a byte.
                p[c] = a == 0 ? 0
                              : static_cast<uint8_t>(
                                    std::min<uint32_t>(255, (premultiplied * 255 + a / 2) / a));
            }
        }
    }
    return image;
}

std::vector<uint8_t> Canvas::toPng() const {
    return PngWriter::png(toImage());
}

std::vector<uint8_t> Canvas::toJpeg(int quality) const {
    return PngWriter::jpeg(toImage(), quality);
}

}  // namespace content
