/*
 * Holds the look shared by the music toy's pictures: a colour for each key, and an eighth note
 * drawn from a stem with a flag and a tilted head.
 */
#include "content/music/MusicLook.h"

#include <cairo.h>

namespace content {

// The remainder makes colours repeat after the last key, but a negative key would index before the
// table.
Colour MusicLook::keyColour(int key) {
    static constexpr Colour kColours[kKeys] = {
        Colour::hex(0xff5a5f), Colour::hex(0xff9f1c), Colour::hex(0xffd93d), Colour::hex(0x6bcb77),
        Colour::hex(0x2ec4b6), Colour::hex(0x4dabf7), Colour::hex(0x9d6bff)};
    return kColours[key % kKeys];
}

void MusicLook::eighthNote(Canvas& c, double x, double y, double size, Colour fill,
                           double outlineWidth) {
    cairo_t* cr = c.cr();
    // All measures scale with size, from the head's centre. At size 100 the stem's right edge is
    // 42 to the right, inside the head's radius of 50, and its top is 190 above.
    const double stemX = x + size * 0.42, stemTop = y - size * 1.9, stemWidth = size * 0.16;
    // The stem and the flag first, so the head's outline lies over the stem's foot.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, stemX - stemWidth, stemTop, stemWidth, y - stemTop);
    cairo_move_to(cr, stemX, stemTop);
    cairo_curve_to(cr, stemX + size * 0.2, stemTop + size * 0.5, stemX + size * 0.9,
                   stemTop + size * 0.6, stemX + size * 0.55, stemTop + size * 1.25);
    cairo_curve_to(cr, stemX + size * 0.6, stemTop + size * 0.85, stemX + size * 0.2,
                   stemTop + size * 0.75, stemX, stemTop + size * 0.6);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, fill.r, fill.g, fill.b, fill.a);
    cairo_fill_preserve(cr);
    if (outlineWidth > 0) {
        const Colour o = palette::outline;
        // The outline takes the fill's alpha, so a translucent note fades as a whole.
        cairo_set_source_rgba(cr, o.r, o.g, o.b, fill.a);
        cairo_set_line_width(cr, outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    cairo_save(cr);
    // Moving the origin first makes the head tilt around its own centre.
    cairo_translate(cr, x, y);
    cairo_rotate(cr, -0.45);
    c.ellipse(0, 0, size * 0.5, size * 0.36, fill, palette::outline.withAlpha(fill.a),
              outlineWidth);
    cairo_restore(cr);
}

}  // namespace content
