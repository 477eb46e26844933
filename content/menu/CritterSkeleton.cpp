/*
 * Paints the parts of a small round animal with cairo and assembles them into an animated
 * skeleton. Building runs in a fixed order: bones, slots and pictures come first, then the idle
 * and reaction keys that refer to them by name. The look picks shapes and colours on the way, and
 * its flying flag swaps the feet for wings and adds wing beats to both animations. The painted
 * face and the separately hung eyes take their place from one shared eye position, so they stay
 * aligned. Pictures are drawn with margins to spare and trimmed as they are added.
 */
#include "content/menu/CritterSkeleton.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace content {

namespace {

// Half-axes of the body ellipse. With the outline centred on its edge the body needs 2 * 34 + 3 =
// 71 by 65 pixels, so the 76 by 70 picture leaves 2.5 on each side. Raise the picture size along
// with the radii, or the outline gets cut off.
constexpr double kBodyRx = 34, kBodyRy = 31;
constexpr int kBodyW = 76, kBodyH = 70;
constexpr double kOutlineWidth = 3;
using Ears = CritterLook::Ears;
using Curve = SkeletonWriter::Curve;

void strokeArc(cairo_t* cr, double cx, double cy, double r, double from, double to, double width) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, from, to);
    cairo_set_source_rgba(cr, palette::outline.r, palette::outline.g, palette::outline.b, 1);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// Body-bone coordinates (y up, origin at the body's base) to body-picture pixels.
Point toBodyPicture(Point p) {
    // The picture's middle row, 35, lies kBodyRy above the bone. The usual eye height of 38 gives
    // row 35 - (38 - 31) = 28, the frog's 56 gives row 10.
    return {p.x + kBodyW / 2.0, kBodyH / 2.0 - (p.y - kBodyRy)};
}

}  // namespace

CritterSkeleton::CritterSkeleton(CritterLook look) : look_(std::move(look)) {}

double CritterSkeleton::bodyBase() const {
    // The body picture is centred 31 above this bone, so -31 puts the flyer's middle on the
    // origin. The others sit at 10, low enough to overlap the feet, whose picture spans 0 to 18.
    return look_.flying ? -kBodyRy : 10;
}

Point CritterSkeleton::eyeCentre() const {
    return look_.ears == Ears::Frog ? Point{0, 56} : Point{0, 38};
}

CritterSkeleton::EarPlacement CritterSkeleton::earPlacement() const {
    switch (look_.ears) {
        case Ears::Bunny:
            return {13, 52, 18, 10};
        case Ears::Bear:
            return {22, 52, 4, 0};
        case Ears::Frog:
            // Taken from the eye functions instead of typed in, so moving the frog's eyes moves
            // these discs too. Without lift the disc's centre is the bone itself, and it turns in
            // place.
            return {eyeSpacing(), eyeCentre().y, 0, 0};  // the eyes sit on them
        case Ears::Cat:
            return {18, 52, 8, 0};
        case Ears::Bee:
            return {9, 52, 14, 15};
    }
    return {};
}

double CritterSkeleton::eyeSpacing() const {
    return look_.ears == Ears::Frog ? 15 : 13;
}

Canvas CritterSkeleton::feet() const {
    Canvas c(56, 18);
    for (double x : {15.0, 41.0})
        c.ellipse(x, 9, 11, 6.5, look_.detail, palette::outline, kOutlineWidth);
    return c;
}

Canvas CritterSkeleton::ear(bool left) const {
    const Colour fill = look_.body,
                 inner = look_.ears == Ears::Bunny ? palette::pink : look_.detail;
    switch (look_.ears) {
        case Ears::Bunny: {
            Canvas c(22, 46);
            c.ellipse(11, 23, 8.5, 20, fill, palette::outline, kOutlineWidth);
            c.ellipse(11, 25, 4, 14, inner.withAlpha(0.8), palette::outline, 0);
            return c;
        }
        case Ears::Bear: {
            Canvas c(28, 28);
            c.circle(14, 14, 11, fill, palette::outline, kOutlineWidth);
            c.circle(14, 14, 6, inner, palette::outline, 0);
            return c;
        }
        case Ears::Frog: {
            Canvas c(32, 32);
            c.circle(16, 16, 13.5, fill, palette::outline, kOutlineWidth);
            c.circle(16, 16, 10, palette::white, palette::outline, 0);
            return c;
        }
        case Ears::Cat: {
            Canvas c(30, 30);
            // The tip leans away from the head: 9 and 21 mirror each other in the 30 wide picture.
            // The bee's feelers mirror around 12 in the same way; the other ears are symmetric and
            // ignore `left`.
            const double tipX = left ? 9 : 21;
            c.polygon({{3, 27}, {tipX, 4}, {27, 27}}, fill, palette::outline, kOutlineWidth);
            c.polygon({{9, 25}, {tipX, 12}, {21, 25}}, palette::pink.withAlpha(0.8),
                      palette::outline, 0);
            return c;
        }
        case Ears::Bee: {
            Canvas c(24, 32);
            cairo_t* cr = c.cr();
            cairo_new_path(cr);
            cairo_move_to(cr, 12, 31);
            cairo_curve_to(cr, 12, 22, left ? 6 : 18, 16, left ? 8 : 16, 9);
            cairo_set_source_rgba(cr, palette::outline.r, palette::outline.g, palette::outline.b,
                                  1);
            cairo_set_line_width(cr, kOutlineWidth);
            cairo_stroke(cr);
            c.circle(left ? 8 : 16, 8, 5, palette::red, palette::outline, 2.5);
            return c;
        }
    }
    // Only a value outside Ears gets here. Nothing is drawn, and addCropped throws for a picture
    // without a visible pixel.
    return Canvas(1, 1);
}

Canvas CritterSkeleton::body() const {
    Canvas c(kBodyW, kBodyH);
    const double cx = kBodyW / 2.0, cy = kBodyH / 2.0;
    c.ellipse(cx, cy, kBodyRx, kBodyRy, look_.body, palette::outline, kOutlineWidth);
    cairo_t* cr = c.cr();
    // This outer save brackets the clip, so the face painted after its restore is free of it.
    cairo_save(cr);
    cairo_new_path(cr);
    // The inner pair only stretches a unit circle into an ellipse: the path outlives the restore,
    // the scale does not. Taking 1.5, half the outline width, off each radius stops the belly or
    // stripes at the outline's inner edge.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, kBodyRx - 1.5, kBodyRy - 1.5);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_restore(cr);
    cairo_clip(cr);
    if (look_.ears == Ears::Bee) {
        for (double y : {cy + 4, cy + 18})
            c.roundedRect(cx - 40, y, 80, 8, 0, palette::outline.lighter(0.15), palette::outline,
                          0);
    } else {
        c.ellipse(cx, cy + 16, 22, 18, look_.belly, palette::outline, 0);
    }
    cairo_restore(cr);
    const Point eye = toBodyPicture(eyeCentre());
    // The frog's eyes are so high that its mouth gets a row of its own, 33; on the others it lies
    // 13 below the eyes, on row 41. Cheeks, muzzle, nose and whiskers are all placed from this
    // row.
    const double mouthY = look_.ears == Ears::Frog ? cy - 2 : eye.y + 13;
    for (double side : {-1.0, 1.0})
        c.ellipse(cx + side * 22, mouthY - 3, 5.5, 3.5, palette::pink.withAlpha(0.85),
                  palette::outline, 0);
    if (look_.ears == Ears::Bear) {
        c.ellipse(cx, mouthY - 1, 11, 8, look_.belly, palette::outline, 2);
        c.ellipse(cx, mouthY - 4, 4, 3, palette::outline, palette::outline, 0);
    } else if (look_.ears == Ears::Bunny || look_.ears == Ears::Cat) {
        c.polygon({{cx - 3, mouthY - 5}, {cx + 3, mouthY - 5}, {cx, mouthY - 2}}, palette::pink,
                  palette::outline, 1.5);
    }
    if (look_.ears == Ears::Cat) {
        for (double side : {-1.0, 1.0}) {
            c.line(cx + side * 12, mouthY - 2, cx + side * 26, mouthY - 5, palette::outline, 1.5);
            c.line(cx + side * 12, mouthY + 1, cx + side * 26, mouthY + 2, palette::outline, 1.5);
        }
    }
    // The frog gets one wide arc in the middle. The others get two small arcs, 3.5 to either side,
    // that run into each other at the centre.
    const double smile = look_.ears == Ears::Frog ? 12 : 5;
    strokeArc(cr, cx - (look_.ears == Ears::Frog ? 0 : 3.5), mouthY, smile, 0.15 * std::numbers::pi,
              0.85 * std::numbers::pi, 2.5);
    if (look_.ears != Ears::Frog)
        strokeArc(cr, cx + 3.5, mouthY, smile, 0.15 * std::numbers::pi, 0.85 * std::numbers::pi,
                  2.5);
    return c;
}

Canvas CritterSkeleton::eyes(EyeMood mood) const {
    const double gap = eyeSpacing(), r = 7.5;
    // Leaves 3 pixels beside the outer eyes: a spacing of 13 gives 2 * (13 + 7.5) + 6 = 47, the
    // frog's 15 gives 51. The moods share this size, so one centre fits them all.
    const int w = static_cast<int>(2 * (gap + r) + 6), h = 24;
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    for (double side : {-1.0, 1.0}) {
        const double x = w / 2.0 + side * gap, y = h / 2.0;
        switch (mood) {
            case EyeMood::Open:
                c.circle(x, y, r, palette::outline, palette::outline, 0);
                c.circle(x + 2.5, y - 3, 2.8, palette::white, palette::outline, 0);
                c.circle(x - 2.5, y + 3, 1.3, palette::white, palette::outline, 0);
                break;
            case EyeMood::Closed:
                // This arc lies below its own centre, so the centre is raised by 3 to keep the lid
                // near the eye's middle. The happy arc lies above its centre and is lowered by 4
                // instead.
                strokeArc(cr, x, y - 3, 6, 0.2 * std::numbers::pi, 0.8 * std::numbers::pi, 3);
                break;
            case EyeMood::Happy:
                strokeArc(cr, x, y + 4, 6, 1.2 * std::numbers::pi, 1.8 * std::numbers::pi, 3);
                break;
        }
    }
    return c;
}

Canvas CritterSkeleton::arm() const {
    Canvas c(20, 28);
    c.ellipse(10, 14, 7, 11, look_.body, palette::outline, kOutlineWidth);
    return c;
}

Canvas CritterSkeleton::wing() const {
    Canvas c(34, 44);
    c.ellipse(17, 22, 14, 19, palette::sky.lighter(0.7).withAlpha(0.85), palette::outline,
              kOutlineWidth);
    c.ellipse(14, 16, 4, 7, palette::white.withAlpha(0.8), palette::outline, 0);
    return c;
}

// Finds the box around the visible pixels, copies only that, and shifts the region by the distance
// between the box's centre and the picture's. The eye moods crop to different sizes, yet hold
// their place when swapped.
void CritterSkeleton::addCropped(SkeletonWriter& s, const std::string& slot,
                                 const std::string& name, const Canvas& picture, double x,
                                 double y) {
    const Image image = picture.toImage();
    // An inverted box, so the first visible pixel sets all four edges; right stays -1 if there is
    // none.
    int left = image.width, top = image.height, right = -1, bottom = -1;
    for (int py = 0; py < image.height; ++py)
        for (int px = 0; px < image.width; ++px)
            if (image.pixel(px, py)[3] > 0) {
                left = std::min(left, px), right = std::max(right, px);
                top = std::min(top, py), bottom = std::max(bottom, py);
            }
    // Has to come before the crop, whose size would be negative for an empty picture.
    if (right < 0) throw std::runtime_error("empty character part " + name);
    Canvas cropped(right - left + 1, bottom - top + 1);
    cropped.draw(picture, -left, -top);
    // Picture rows run down, skeleton y runs up.
    const double shiftX = (left + right + 1) / 2.0 - image.width / 2.0;
    // right and bottom are inclusive, hence the + 1. If rows 6 to 25 of a 28 high picture are
    // drawn, the box's centre is 16, so shiftY is 2 and the region goes 2 lower.
    const double shiftY = (top + bottom + 1) / 2.0 - image.height / 2.0;
    s.addRegion(slot, name, cropped, x + shiftX, y - shiftY);
}

// The feet hang on the root, not the body, so breathing and swaying leave them still, while moving
// the root lifts the whole character. Other bones sit at the joints with the picture set off from
// them: an arm's centre is 8 below its shoulder, so a rotation swings it.
void CritterSkeleton::addParts(SkeletonWriter& s) const {
    s.addBone({"root", "", 0, 0});
    s.addBone({"body", "root", 0, bodyBase()});
    const Point eye = eyeCentre();
    const EarPlacement ears = earPlacement();
    s.addBone({"earL", "body", -ears.x, ears.y, ears.tilt});
    s.addBone({"earR", "body", ears.x, ears.y, -ears.tilt});
    s.addBone({"armL", "body", -kBodyRx + 4, 30, -30});
    s.addBone({"armR", "body", kBodyRx - 4, 30, 30});
    // The wing bones and slots exist only for the flyer, so both animations test the same flag
    // before setting keys on them.
    if (look_.flying) {
        s.addBone({"wingL", "body", -14, 52, 20});
        s.addBone({"wingR", "body", 14, 52, -20});
        s.addSlot("wingL", "wingL", "wingL");
        addCropped(s, "wingL", "wingL", wing(), -12, 14);
        s.addSlot("wingR", "wingR", "wingR");
        addCropped(s, "wingR", "wingR", wing(), 12, 14);
    } else {
        s.addSlot("feet", "root", "feet");
        addCropped(s, "feet", "feet", feet(), 0, 9);
    }
    s.addSlot("earL", "earL", "earL");
    addCropped(s, "earL", "earL", ear(true), 0, ears.lift);
    s.addSlot("earR", "earR", "earR");
    addCropped(s, "earR", "earR", ear(false), 0, ears.lift);
    s.addSlot("body", "body", "body");
    addCropped(s, "body", "body", body(), 0, kBodyRy);
    // One slot with three pictures. The animations switch between them by these names, so a rename
    // has to be made there too.
    s.addSlot("eyes", "body", "eyes_open");
    addCropped(s, "eyes", "eyes_open", eyes(EyeMood::Open), eye.x, eye.y);
    addCropped(s, "eyes", "eyes_closed", eyes(EyeMood::Closed), eye.x, eye.y);
    addCropped(s, "eyes", "eyes_happy", eyes(EyeMood::Happy), eye.x, eye.y);
    s.addSlot("armL", "armL", "armL");
    addCropped(s, "armL", "armL", arm(), 0, -8);
    s.addSlot("armR", "armR", "armR");
    addCropped(s, "armR", "armR", arm(), 0, -8);
}

// The first and last of the five keys hold the same values, so the loop closes without a jump.
// Keys 1 and 3, at 0.6 and 1.8 seconds, are the breaths, with the body leaning one way and then
// the other.
void CritterSkeleton::addIdle(SkeletonWriter& s) const {
    const double t = kIdleSeconds;
    for (int i = 0; i <= 4; ++i) {
        const double at = t * i / 4;
        const bool breathIn = i % 2 == 1;
        s.scale("1", "body", at, breathIn ? 1.06 : 1, breathIn ? 0.94 : 1);
        s.rotate("1", "body", at, i == 1 ? 5 : i == 3 ? -5 : 0);
        s.rotate("1", "armL", at, i % 2 ? 12 : -6);
        s.rotate("1", "armR", at, i % 2 ? -12 : 6);
        s.rotate("1", "earL", at, i % 2 ? 6 : 0);
        s.rotate("1", "earR", at, i % 2 ? -6 : 0);
    }
    s.attachment("1", "eyes", 0, "eyes_open");
    // A blink from 1.488 seconds, lasting 0.15. The key at 0 makes each round start with open
    // eyes.
    s.attachment("1", "eyes", t * 0.62, "eyes_closed");
    s.attachment("1", "eyes", t * 0.62 + 0.15, "eyes_open");
    if (look_.flying) {
        // Keep the number of steps even: keys 0 and 12 then match, giving six whole beats of 0.4
        // seconds.
        for (int i = 0; i <= 12; ++i) {
            s.rotate("1", "wingL", t * i / 12, i % 2 ? 28 : -8);
            s.rotate("1", "wingR", t * i / 12, i % 2 ? -28 : 8);
        }
        s.translate("1", "root", 0, 0, 0);
        s.translate("1", "root", t / 2, 0, 8);
        s.translate("1", "root", t, 0, 0);
    }
}

// Only the last key of each table follows kReactionSeconds. The others are fixed times up to 0.8,
// so a reaction shorter than that would put the keys out of order.
void CritterSkeleton::addReaction(SkeletonWriter& s) const {
    const double t = kReactionSeconds;
    const double jump[][2] = {{0, 0}, {0.25, 34}, {0.5, 0}, {0.65, 12}, {0.8, 0}, {t, 0}};
    for (const auto& k : jump)
        s.translate("2", "root", k[0], 0, k[1]);
    // Timed against the jump: flat at the start, stretched on the way up, and flattest at 0.52,
    // just after the landing at 0.5.
    const double squash[][3] = {{0, 1.12, 0.88},    {0.12, 0.94, 1.08}, {0.45, 1, 1},
                                {0.52, 1.14, 0.86}, {0.62, 1, 1},       {t, 1, 1}};
    for (const auto& k : squash)
        s.scale("2", "body", k[0], k[1], k[2]);
    // Both arms up and waving, then down again.
    const double wave[][2] = {{0, 0},     {0.15, -110}, {0.3, -80}, {0.45, -115},
                              {0.6, -80}, {0.75, -110}, {t, 0}};
    for (const auto& k : wave) {
        s.rotate("2", "armL", k[0], k[1]);
        s.rotate("2", "armR", k[0], -k[1]);
    }
    s.attachment("2", "eyes", 0, "eyes_happy");
    // Switches back just before the end, so the happy eyes do not outlast the reaction.
    s.attachment("2", "eyes", t - 0.05, "eyes_open");
    if (look_.flying) {
        for (int i = 0; i <= 10; ++i) {
            s.rotate("2", "wingL", t * i / 10, i % 2 ? 35 : -10);
            s.rotate("2", "wingR", t * i / 10, i % 2 ? -35 : 10);
        }
    }
}

SkeletonWriter CritterSkeleton::build() const {
    // Skeleton size: the standing ones are measured from their feet, the flyer around its middle.
    SkeletonWriter s(90, look_.flying ? 110 : 100);
    addParts(s);
    addIdle(s);
    addReaction(s);
    return s;
}

}  // namespace content
