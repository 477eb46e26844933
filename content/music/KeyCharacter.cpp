/*
 * Builds one keyboard dancer as a skeleton: small pictures of the body, topper, arms and feet or
 * wings are painted and hung on bones, then the dance is keyed onto those bones. The key number
 * settles both the kind and the colour, and the kind selects the face, the topper and whether the
 * figure has feet or wings. build() ties it together, and its offsets depend on the picture sizes,
 * so the two have to be changed together.
 */
#include "content/music/KeyCharacter.h"

#include <cairo.h>

#include "content/music/MusicLook.h"

namespace content {

namespace {

constexpr int kBodyW = 84, kBodyH = 78;
// The radii leave 4 pixels at the sides and 5 above and below in the 84 by 78 picture, enough for
// the outline, which reaches 2 pixels past the ellipse.
constexpr double kBodyRx = 38, kBodyRy = 34;
constexpr int kTopperW = 84, kTopperH = 50;

}  // namespace

// The remainder is used directly as the enum value, so the order of Kind decides who stands on
// which key: key 5 is the bird, and key 7 would be a bear again. The key must not be negative.
KeyCharacter::KeyCharacter(int key, double feetAboveOrigin)
    : key_(key),
      kind_(static_cast<Kind>(key % 7)),
      colour_(MusicLook::keyColour(key)),
      feetAboveOrigin_(feetAboveOrigin) {}

Canvas KeyCharacter::body() const {
    Canvas c(kBodyW, kBodyH);
    const double cx = kBodyW / 2.0, cy = kBodyH / 2.0;
    c.ellipse(cx, cy, kBodyRx, kBodyRy, colour_, palette::outline, 4);
    c.ellipse(cx, cy + 14, kBodyRx * 0.55, kBodyRy * 0.45, colour_.lighter(0.55), palette::outline,
              0);
    if (kind_ == Kind::Frog) {
        // Frog eyes sit on top of the head instead of on the face.
        cairo_t* cr = c.cr();
        cairo_new_path(cr);
        // With y pointing down, angles from 0.15 to 0.85 of pi pass through the lowest point of
        // the circle, which makes the arc a smile.
        cairo_arc(cr, cx, cy + 2, 14, 0.15 * 3.14159, 0.85 * 3.14159);
        cairo_set_source_rgba(cr, palette::outline.r, palette::outline.g, palette::outline.b, 1);
        cairo_set_line_width(cr, 3.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    } else {
        c.smile(cx, cy - 4, 32);
    }
    // The beak comes after the face so that it lies over it.
    if (kind_ == Kind::Bird)
        c.polygon({{cx - 7, cy + 4}, {cx + 7, cy + 4}, {cx, cy + 13}}, palette::orange,
                  palette::outline, 2.5);
    return c;
}

Canvas KeyCharacter::topper() const {
    Canvas c(kTopperW, kTopperH);
    // The shapes are measured upwards from base, 4 pixels above the picture's bottom, and mirrored
    // through side. The height is tight: a bunny ear is centred 22 above base with a radius of 22,
    // so it ends at y 2 and its outline at y 0.
    const double cx = kTopperW / 2.0, base = kTopperH - 4;
    const Colour inner = colour_.lighter(0.55);
    switch (kind_) {
        case Kind::Bear:
            for (double side : {-1.0, 1.0}) {
                c.circle(cx + side * 26, base - 12, 13, colour_, palette::outline, 4);
                c.circle(cx + side * 26, base - 12, 6, inner, palette::outline, 0);
            }
            break;
        case Kind::Bunny:
            for (double side : {-1.0, 1.0}) {
                c.ellipse(cx + side * 14, base - 22, 9, 22, colour_, palette::outline, 4);
                c.ellipse(cx + side * 14, base - 20, 4, 15, palette::pink, palette::outline, 0);
            }
            break;
        case Kind::Cat:
            for (double side : {-1.0, 1.0})
                c.polygon({{cx + side * 12, base},
                           {cx + side * 32, base - 6},
                           {cx + side * 28, base - 32}},
                          colour_, palette::outline, 4);
            break;
        case Kind::Frog:
            for (double side : {-1.0, 1.0}) {
                c.circle(cx + side * 18, base - 14, 14, colour_, palette::outline, 4);
                c.circle(cx + side * 18, base - 14, 8, palette::white, palette::outline, 2);
                // The pupil sits one pixel lower than the white of the eye.
                c.circle(cx + side * 18, base - 13, 4.5, palette::outline, palette::outline, 0);
            }
            break;
        case Kind::Bug:
            for (double side : {-1.0, 1.0}) {
                c.line(cx + side * 8, base, cx + side * 20, base - 30, palette::outline, 4);
                c.circle(cx + side * 20, base - 32, 7, palette::yellow, palette::outline, 3);
            }
            break;
        case Kind::Bird:
            for (int i = -1; i <= 1; ++i)
                c.ellipse(cx + i * 8, base - 10 - (i == 0 ? 6 : 0), 5, 13, colour_.darker(0.1),
                          palette::outline, 3);
            break;
        case Kind::PartyHat:
            c.polygon({{cx - 20, base + 2}, {cx + 20, base + 2}, {cx, base - 38}}, palette::yellow,
                      palette::outline, 4);
            c.line(cx - 12, base - 12, cx + 10, base - 6, palette::red, 4);
            c.circle(cx, base - 40, 6, palette::pink, palette::outline, 3);
            break;
    }
    return c;
}

Canvas KeyCharacter::arm() const {
    Canvas c(20, 38);
    c.roundedRect(3, 3, 14, 32, 7, colour_, palette::outline, 3.5);
    return c;
}

Canvas KeyCharacter::feet() const {
    Canvas c(70, 22);
    for (double side : {-1.0, 1.0})
        c.ellipse(35 + side * 17, 11, 14, 8, colour_.darker(0.15), palette::outline, 3.5);
    return c;
}

Canvas KeyCharacter::wing() const {
    Canvas c(40, 26);
    c.ellipse(20, 13, 17, 10, colour_.lighter(0.35), palette::outline, 3.5);
    return c;
}

// Adds parent bones before their children and each slot before the region that fills it. Walkers
// carry the body 12 above the root to leave room for the feet; the bird has no feet, so its body
// starts at the root.
SkeletonWriter KeyCharacter::build() const {
    SkeletonWriter s(100, 130);
    const bool flies = kind_ == Kind::Bird;
    s.addBone({"root", "", 0, feetAboveOrigin_});
    s.addBone({"body", "root", 0, flies ? 0.0 : 12.0});
    s.addBone({"armL", "body", -kBodyRx + 4, 34, -25});
    s.addBone({"armR", "body", kBodyRx - 4, 34, 25});
    if (flies) {
        s.addBone({"wingL", "body", -30, 40, 15});
        s.addBone({"wingR", "body", 30, 40, -15});
        s.addSlot("wingL", "wingL", "wingL");
        s.addRegion("wingL", "wingL", wing(), -16, 0);
        s.addSlot("wingR", "wingR", "wingR");
        s.addRegion("wingR", "wingR", wing(), 16, 0);
    } else {
        s.addSlot("feet", "root", "feet");
        s.addRegion("feet", "feet", feet(), 0, 10);
    }
    s.addSlot("topper", "body", "topper");
    // The centre lies at 68 + 25 - 12 = 81, so the picture starts at 56, while the body's ellipse
    // ends at 39 + 34 = 73. This overlap keeps ears and hats from floating above the head.
    s.addRegion("topper", "topper", topper(), 0, 2 * kBodyRy + kTopperH / 2.0 - 12);
    s.addSlot("armL", "armL", "armL");
    // Shifting the arm picture by -14 puts the bone near its upper end, so the arm swings from the
    // shoulder and not around its middle.
    s.addRegion("armL", "armL", arm(), 0, -14);
    s.addSlot("armR", "armR", "armR");
    s.addRegion("armR", "armR", arm(), 0, -14);
    s.addSlot("body", "body", "body");
    s.addRegion("body", "body", body(), 0, kBodyH / 2.0);
    addDance(s);
    return s;
}

// Two hops with a sway, arms swinging up on each hop, a squash on landing; ends at rest.
void KeyCharacter::addDance(SkeletonWriter& s) const {
    // Every track below has its last key at t with a neutral value, 0 or a scale of 1; a new track
    // needs the same to end at rest.
    const double t = kDanceSeconds;
    const double hop[][2] = {{0, 0},   {0.15, 26}, {0.3, 0},  {0.45, 18},
                             {0.6, 0}, {0.8, 10},  {0.95, 0}, {t, 0}};
    for (const auto& k : hop)
        s.translate("1", "root", k[0], 0, k[1]);
    const double sway[][2] = {{0, 0}, {0.15, 10}, {0.45, -10}, {0.8, 8}, {1.05, 0}, {t, 0}};
    for (const auto& k : sway)
        s.rotate("1", "body", k[0], k[1]);
    // The body gets wider as it gets lower, 1.12 by 0.88, which keeps its area nearly constant.
    // The strongest squash comes 0.02 seconds before the hop reaches the ground at 0.3 and 0.6.
    const double squash[][3] = {{0, 1, 1},        {0.28, 1.12, 0.88}, {0.38, 1, 1},
                                {0.58, 1.1, 0.9}, {0.7, 1, 1},        {t, 1, 1}};
    for (const auto& k : squash)
        s.scale("1", "body", k[0], k[1], k[2]);
    const double arms[][2] = {{0, 0},     {0.15, -120}, {0.3, -40}, {0.45, -130},
                              {0.6, -40}, {0.8, -100},  {t, 0}};
    // The arms peak at 0.15, 0.45 and 0.8, the same times as the hops. The right arm takes the
    // negated angle to mirror the left.
    for (const auto& k : arms) {
        s.rotate("1", "armL", k[0], k[1]);
        s.rotate("1", "armR", k[0], -k[1]);
    }
    // Nine keys 0.15 seconds apart give four flaps; the even ones, including the last, return the
    // wings to 0.
    if (kind_ == Kind::Bird)
        for (int i = 0; i <= 8; ++i) {
            s.rotate("1", "wingL", t * i / 8, i % 2 ? 35 : 0);
            s.rotate("1", "wingR", t * i / 8, i % 2 ? -35 : 0);
        }
}

}  // namespace content
