#include "content/sliding/SlidingCharacter.h"

#include <numbers>

#include <cairo.h>

#include "content/menu/CritterLook.h"
#include "content/menu/CritterSkeleton.h"
#include "content/toolkit/Palette.h"

namespace content {

namespace {
const Colour kBelly = palette::cream;

// A frown on a patch of belly colour, laid over the smile drawn on the body.
Canvas frown() {
    Canvas c(22, 12);
    c.ellipse(11, 6, 9, 4.5, kBelly, palette::outline, 0);
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_arc(cr, 11, 10.5, 4.5, 1.15 * std::numbers::pi, 1.85 * std::numbers::pi);
    cairo_set_source_rgba(cr, palette::outline.r, palette::outline.g, palette::outline.b, 1);
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    return c;
}
}  // namespace

SkeletonWriter SlidingCharacter::build() {
    const CritterLook kitten{"sliding", CritterLook::Ears::Cat, Colour::hex(0xff9a4d),
                             kBelly,    Colour::hex(0xd9652b),  false};
    SkeletonWriter s = CritterSkeleton(kitten).build();  // "1" idle, "2" a hop with waving arms
    // Over the mouth of the body picture, in the body bone's space; shown only when sad.
    s.addSlot("mouth", "body", "");
    s.addRegion("mouth", "mouth_sad", frown(), 0, 22);
    addCheer(s);
    addSad(s);
    return s;
}

// Big hops with both arms high and a happy face the whole time.
void SlidingCharacter::addCheer(SkeletonWriter& s) {
    const double t = kCheerSeconds;
    const double hop[][2] = {{0, 0}, {t * 0.3, 40}, {t * 0.6, 0}, {t, 0}};
    for (const auto& k : hop)
        s.translate("3", "root", k[0], 0, k[1]);
    const double squash[][3] = {
        {0, 1.15, 0.85}, {t * 0.2, 0.92, 1.1}, {t * 0.6, 1.12, 0.88}, {t, 1.15, 0.85}};
    for (const auto& k : squash)
        s.scale("3", "body", k[0], k[1], k[2]);
    const double arms[][2] = {{0, -120}, {t * 0.5, -150}, {t, -120}};
    for (const auto& k : arms) {
        s.rotate("3", "armL", k[0], k[1]);
        s.rotate("3", "armR", k[0], -k[1]);
    }
    s.attachment("3", "eyes", 0, "eyes_happy");
}

// Shrinks a little, lets arms and ears hang and shakes its head slowly, eyes shut.
void SlidingCharacter::addSad(SkeletonWriter& s) {
    const double t = kSadSeconds;
    for (int i = 0; i <= 4; ++i) {
        const double at = t * i / 4;
        s.scale("4", "body", at, 1.04, i % 2 ? 0.9 : 0.93);
        s.rotate("4", "body", at, i == 1 ? 6 : i == 3 ? -6 : 0);
    }
    s.rotate("4", "armL", 0, 25);
    s.rotate("4", "armR", 0, -25);
    s.rotate("4", "earL", 0, 35);
    s.rotate("4", "earR", 0, -35);
    s.attachment("4", "eyes", 0, "eyes_closed");
    s.attachment("4", "mouth", 0, "mouth_sad");
}

}  // namespace content
