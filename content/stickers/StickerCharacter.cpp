/*
 * Draws a sticker character once, at construction, and derives the rest from that one picture. The
 * constructor trims the drawing symmetrically around its centre and keeps it in picture_. From
 * there sticker() makes a scaled copy with a white edge, shadow() a flat translucent copy of the
 * same size, and skeleton() a one-part skeleton with a looping motion. Those three only read the
 * stored state, so they can be called in any order.
 */
#include "content/stickers/StickerCharacter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace content {

namespace {

constexpr int kDrawBox = 150;  // the uncut drawing; every character fits well inside
constexpr int kCutMargin = 3;
constexpr int kStickerDirections = 16;
constexpr double kShadowOpacity = 0.42;

// The picture in one flat colour, keeping its shape (and its soft edges) in the alpha channel.
Canvas silhouette(const Canvas& picture, Colour colour, double opacity) {
    Image image = picture.toImage();
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = static_cast<uint8_t>(colour.r * 255);
        image.rgba[i + 1] = static_cast<uint8_t>(colour.g * 255);
        image.rgba[i + 2] = static_cast<uint8_t>(colour.b * 255);
        // Scaling the existing alpha leaves empty pixels empty: at opacity 0.42 an alpha of 255
        // becomes 107 and 0 stays 0.
        image.rgba[i + 3] = static_cast<uint8_t>(image.rgba[i + 3] * opacity);
    }
    return Canvas::fromImage(image);
}

// The half width and half height around the centre that hold every drawn pixel.
void drawnHalfSize(const Canvas& c, int& halfWidth, int& halfHeight) {
    const Image image = c.toImage();
    const int cx = image.width / 2, cy = image.height / 2;
    // Starting at 1 keeps the size positive even when nothing was drawn.
    halfWidth = halfHeight = 1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.pixel(x, y)[3] > 0) {
                // The + 1 counts the pixel itself. With a centre of 75, a pixel at x = 120 lies 45
                // away and needs 46 columns from the centre.
                halfWidth = std::max(halfWidth, std::abs(x - cx) + 1);
                halfHeight = std::max(halfHeight, std::abs(y - cy) + 1);
            }
}

}  // namespace

StickerCharacter::StickerCharacter(StickerLook look) : look_(look), picture_(drawn(look)) {}

Canvas StickerCharacter::drawn(const StickerLook& look) {
    Canvas whole(kDrawBox, kDrawBox);
    StickerArt::draw(whole, look.kind, kDrawBox / 2.0, kDrawBox / 2.0, kDrawSize, look.main,
                     look.accent);
    int halfWidth = 0, halfHeight = 0;
    drawnHalfSize(whole, halfWidth, halfHeight);
    halfWidth += kCutMargin;
    halfHeight += kCutMargin;
    // Twice the half size keeps the drawing's centre in the middle, even if one side has more
    // empty space. A half width of 46 plus the margin of 3 gives 49, so the cut is 98 wide.
    Canvas cut(2 * halfWidth, 2 * halfHeight);
    // Moves the old centre onto the new one: 49 - 75 = -26, so column 75 lands on column 49.
    cut.draw(whole, halfWidth - kDrawBox / 2, halfHeight - kDrawBox / 2);
    return cut;
}

Canvas StickerCharacter::sticker(int longestSide) const {
    // Capped at 1, so a small picture is never enlarged.
    const double scale = std::min(
        1.0, static_cast<double>(longestSide) / std::max(picture_.width(), picture_.height()));
    const int border = kStickerBorder;
    // Rounded up so that no partly covered pixel is lost. A side of 90 at scale 0.82 gives 73.8,
    // so 74, plus 2 * 7 for the border: 88.
    const int width = static_cast<int>(std::ceil(picture_.width() * scale)) + 2 * border;
    const int height = static_cast<int>(std::ceil(picture_.height() * scale)) + 2 * border;
    Canvas c(width, height);
    const Canvas white = silhouette(picture_, palette::white, 1.0);
    const Canvas dark = silhouette(picture_, palette::outline, 1.0);
    // The drop shadow comes first, under everything else. Its copies reach at most 4 + 2.5 = 6.5
    // pixels down, which is why the border is 3 wider than the edge.
    for (int i = 0; i < kStickerDirections; ++i) {
        const double a = 2 * std::numbers::pi * i / kStickerDirections;
        c.draw(dark, border + kStickerEdge * std::cos(a) + 1.5,
               border + kStickerEdge * std::sin(a) + 2.5, scale, 0.12);
    }
    // White copies shifted 4 pixels in 16 directions merge into an even outline that follows the
    // shape. The picture must be drawn after them or they would cover it.
    for (int i = 0; i < kStickerDirections; ++i) {
        const double a = 2 * std::numbers::pi * i / kStickerDirections;
        c.draw(white, border + kStickerEdge * std::cos(a), border + kStickerEdge * std::sin(a),
               scale);
    }
    c.draw(picture_, border, border, scale);
    return c;
}

Canvas StickerCharacter::shadow() const {
    return silhouette(picture_, palette::outline, kShadowOpacity);
}

SkeletonWriter StickerCharacter::skeleton() const {
    SkeletonWriter s(picture_.width(), picture_.height());
    s.addBone({"root", "", 0, 0});
    // animate() addresses this part by the name "body", so the two names have to change together.
    s.addPart("body", "root", 0, 0, picture_);
    animate(s);
    return s;
}

// Every motion starts and ends in the setup pose, so the loop runs without a jump.
void StickerCharacter::animate(SkeletonWriter& s) const {
    const double t = kLoopSeconds;
    const std::string a = "animation", bone = "body";
    switch (look_.motion) {
        case StickerLook::Motion::Hop:
            // Up by 0.4 s, down at 0.8 s, then at rest until 1.6 s. The last key holds the rest to
            // the full loop length.
            s.translate(a, bone, 0, 0, 0);
            s.translate(a, bone, t * 0.25, 0, 18);
            s.translate(a, bone, t * 0.5, 0, 0);
            s.translate(a, bone, t, 0, 0);
            s.scale(a, bone, 0, 1, 1);
            // Holds the normal size until the landing, otherwise the squash would already begin in
            // the air.
            s.scale(a, bone, t * 0.5, 1, 1);
            s.scale(a, bone, t * 0.6, 1.12, 0.88);
            s.scale(a, bone, t * 0.75, 1, 1);
            break;
        case StickerLook::Motion::Swim:
            for (int i = 0; i <= 4; ++i) {
                // The sine runs 0, 1, 0, -1, 0 over the five keys. The offsets are therefore (0,
                // 0), (8, -4), (0, -8), (-8, -4) and back to (0, 0), a closed oval.
                const double phase = std::sin(i * std::numbers::pi / 2);
                s.rotate(a, bone, t * i / 4, 7 * phase);
                s.translate(a, bone, t * i / 4, 8 * phase,
                            4 * std::cos(i * std::numbers::pi / 2) - 4);
            }
            break;
        case StickerLook::Motion::Flap:
            for (int i = 0; i <= 4; ++i) {
                // Only the odd keys are narrow, which gives two flaps per loop and full width at
                // both ends.
                const double squeeze = i % 2 == 1 ? 0.84 : 1.0;
                s.scale(a, bone, t * i / 4, squeeze, 1);
            }
            s.translate(a, bone, 0, 0, 0);
            s.translate(a, bone, t / 2, 0, 12);
            s.translate(a, bone, t, 0, 0);
            break;
        case StickerLook::Motion::Float:
            s.translate(a, bone, 0, 0, 0);
            s.translate(a, bone, t / 2, 0, 12);
            s.translate(a, bone, t, 0, 0);
            s.rotate(a, bone, 0, 0);
            s.rotate(a, bone, t / 4, 5);
            s.rotate(a, bone, t * 3 / 4, -5);
            s.rotate(a, bone, t, 0);
            break;
        case StickerLook::Motion::Wobble:
            for (int i = 0; i <= 4; ++i)
                s.rotate(a, bone, t * i / 4, 10 * std::sin(i * std::numbers::pi / 2));
            s.scale(a, bone, 0, 1, 1);
            s.scale(a, bone, t / 2, 1.08, 1.08);
            s.scale(a, bone, t, 1, 1);
            break;
    }
}

}  // namespace content
