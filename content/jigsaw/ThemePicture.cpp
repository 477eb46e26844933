/*
 * Turns a ThemeDesign into a still picture and an animated skeleton that show the same scene. Both
 * full() and skeleton() build on backdrop() and object(), one by drawing the objects onto a single
 * canvas, the other by hanging each on its own bone and passing it to animate(). They paint their
 * parts separately, so the two match only because the painting is repeatable and the positions are
 * worked out alike. write() stores both under the design's name.
 */
#include "content/jigsaw/ThemePicture.h"

#include <cmath>
#include <numbers>

#include "content/jigsaw/PieceGeometry.h"
#include "content/toolkit/Output.h"
#include "content/toolkit/SeededRandom.h"
#include "content/toolkit/WavyBand.h"

namespace content {

namespace {

constexpr int kSize = PieceGeometry::kPictureSize;
using Motion = ThemeDesign::Motion;
using Backdrop = ThemeDesign::Backdrop;

// y points down, so a larger baseY puts a hill lower. Callers draw the far hill first and let the
// nearer one cover its foot.
void hill(Canvas& c, double baseY, double amplitude, double phase, Colour colour) {
    WavyBand{baseY, amplitude, 1.3, phase, 0, kSize, 4, kSize, kSize}.draw(
        c, colour, palette::outline.withAlpha(0.6), 3);
}

void dots(Canvas& c, SeededRandom& scatter, int count, double maxY, double radius, Colour colour) {
    for (int i = 0; i < count; ++i) {
        // x, y and then the radius are drawn in separate steps, which fixes their order. As
        // arguments of one call they could be evaluated in any order, and the layout could change.
        const double x = scatter.next() * kSize, y = scatter.next() * maxY;
        c.circle(x, y, radius * (0.5 + scatter.next()), colour, palette::outline, 0);
    }
}

}  // namespace

ThemePicture::ThemePicture(const ThemeDesign& design) : design_(design) {}

Canvas ThemePicture::backdrop() const {
    Canvas c(kSize, kSize);
    // Seeding from the name makes each call scatter the dots alike, which keeps the still picture
    // and the skeleton's backdrop the same. Renaming a theme therefore rearranges its dots.
    SeededRandom scatter = SeededRandom::fromText(design_.name);
    c.verticalGradient(0, 0, kSize, kSize, design_.skyTop, design_.skyBottom);
    const Colour g = design_.ground;
    switch (design_.backdrop) {
        case Backdrop::Hills:
            hill(c, 340, 18, 0.5, g.lighter(0.25));
            hill(c, 390, 14, 2.0, g);
            dots(c, scatter, 18, kSize, 4, palette::white.withAlpha(0.6));
            break;
        case Backdrop::Lake:
            hill(c, 310, 14, 1.0, g.lighter(0.2));
            hill(c, 350, 10, 2.5, g);
            c.ellipse(kSize / 2.0, 450, 300, 70, palette::sky, palette::outline, 3);
            c.ellipse(kSize / 2.0 - 60, 440, 60, 8, palette::white.withAlpha(0.6), palette::outline,
                      0);
            break;
        case Backdrop::Snow:
            hill(c, 350, 16, 0.8, g.darker(0.04));
            hill(c, 400, 12, 2.2, g);
            dots(c, scatter, 40, kSize, 3, palette::white);
            break;
        case Backdrop::NightHills:
            // Stars come before the hills so that the hills cover any that fall behind them. In
            // the daytime scenes the dots come last and lie over the ground as well.
            dots(c, scatter, 30, 300, 2, palette::white.withAlpha(0.8));
            hill(c, 360, 20, 1.7, g.lighter(0.15));
            hill(c, 410, 14, 0.3, g);
            break;
        case Backdrop::Magic:
            dots(c, scatter, 26, kSize, 4, palette::white.withAlpha(0.5));
            for (int i = 0; i < 7; ++i)
                c.circle(i * 85.0, 470 + 18 * std::sin(i * 1.7), 70, g, palette::outline, 3);
            // The second pass needs its own loop. Centres are 85 apart and the radius is 70, so
            // neighbours overlap, and these slightly smaller discs paint over the outlines inside
            // the overlaps. That leaves one outline around the whole bank.
            for (int i = 0; i < 7; ++i)
                c.circle(i * 85.0, 470 + 18 * std::sin(i * 1.7), 67, g, palette::outline, 0);
            break;
        case Backdrop::Space:
            dots(c, scatter, 70, kSize, 1.8, palette::white);
            break;
        case Backdrop::MoonGround:
            dots(c, scatter, 60, 330, 1.8, palette::white);
            hill(c, 400, 12, 1.2, g);
            c.ellipse(90, 450, 40, 12, g.darker(0.15), palette::outline, 2);
            c.ellipse(400, 470, 55, 14, g.darker(0.15), palette::outline, 2);
            c.ellipse(250, 490, 30, 8, g.darker(0.15), palette::outline, 2);
            break;
    }
    return c;
}

// Side of the square canvas for one object: its size plus about a tenth on each side, rounded up
// to an even number. Size 101 gives 606 / 5 = 121, which becomes 122.
int ThemePicture::objectBox(size_t index) const {
    const int size = design_.objects[index].size;
    return (size * 6 / 5 + 1) / 2 * 2;  // even, so the picture sits on whole pixels
}

Canvas ThemePicture::object(size_t index) const {
    const auto& o = design_.objects[index];
    const int box = objectBox(index);
    Canvas c(box, box);
    ThemeArt::draw(c, o.kind, box / 2.0, box / 2.0, o.size, o.main, o.accent);
    return c;
}

Canvas ThemePicture::full() const {
    Canvas c = backdrop();
    for (size_t i = 0; i < design_.objects.size(); ++i) {
        const auto& o = design_.objects[i];
        const int box = objectBox(i);
        // The box is even, so box / 2 loses nothing and the object's middle falls exactly on its x
        // and y. The list runs back to front, so later objects cover earlier ones.
        c.draw(object(i), o.x - box / 2, o.y - box / 2);
    }
    return c;
}

SkeletonWriter ThemePicture::skeleton() const {
    SkeletonWriter s(kSize, kSize);
    // The root comes first because the parts below name it as their parent.
    s.addBone({"root", "", 0, 0});
    s.addSlot("backdrop", "root", "backdrop");
    s.addRegion("backdrop", "backdrop", backdrop(), 0, 0);
    for (size_t i = 0; i < design_.objects.size(); ++i) {
        const auto& o = design_.objects[i];
        const std::string name = "object" + std::to_string(i + 1);
        // Swaying things turn around their foot; everything else around its middle.
        const double pivot = o.motion == Motion::Sway ? std::round(o.size * 0.45) : 0;
        // Picture pixels have their origin at the top left with y down, the bones at the centre
        // with y up. An object at (300, 400) belongs at (46, -146). If it sways and has size 100,
        // the pivot is 45, so the bone drops to -191 and the image is raised by 45, which leaves
        // it in the same place.
        s.addPart(name, "root", o.x - kSize / 2.0, kSize / 2.0 - o.y - pivot, object(i), 0, pivot);
        animate(s, name, o.motion, o.size);
    }
    // A pale veil over the whole picture makes the setup pose a faint hint of the answer; the
    // living picture drops it.
    Canvas veil(kSize, kSize);
    veil.fill(palette::cream.withAlpha(kVeilOpacity));
    // Added after the objects so that the veil lies over them all.
    s.addSlot("veil", "root", "veil");
    s.addRegion("veil", "veil", veil, 0, 0);
    s.attachment("1", "veil", 0, "");
    return s;
}

// Writes the keys of one object's movement into animation "1". Each motion ends at kLoopSeconds in
// a pose that looks like its first, so the loop restarts without a jump; a new motion must do the
// same.
void ThemePicture::animate(SkeletonWriter& s, const std::string& bone, Motion motion,
                           int size) const {
    const double t = kLoopSeconds;
    // Small objects still rise by 10; above size 125 the height grows with the size, for example
    // 16 for size 200.
    const double lift = std::max(10.0, size * 0.08);
    constexpr double kSway[] = {0, 7, 0, -7, 0};
    switch (motion) {
        case Motion::None:
            break;
        case Motion::Bounce:
            // Two hops per loop. The keys at the start of the second hop are also the landing of
            // the first, wide and flat, and the keys after the loop do the same for the second
            // landing.
            for (double start : {0.0, t / 2}) {
                s.translate("1", bone, start, 0, 0);
                s.translate("1", bone, start + t * 0.18, 0, lift);
                s.scale("1", bone, start, 1.08, 0.92);
                s.scale("1", bone, start + t * 0.12, 1, 1);
            }
            s.translate("1", bone, t, 0, 0);
            s.scale("1", bone, t, 1.08, 0.92);
            break;
        case Motion::Sway:
            for (int i = 0; i <= 4; ++i)
                s.rotate("1", bone, t * i / 4, kSway[i]);
            break;
        case Motion::Float:
            s.translate("1", bone, 0, 0, 0);
            s.translate("1", bone, t / 2, 0, lift);
            s.translate("1", bone, t, 0, 0);
            s.rotate("1", bone, 0, 3);
            s.rotate("1", bone, t / 2, -3);
            s.rotate("1", bone, t, 3);
            break;
        case Motion::Twinkle:
            for (int i = 0; i <= 4; ++i) {
                // The five keys scale by 1, 1.35, 1, 0.8 and 1, so the object swells in the first
                // half and shrinks in the second.
                const double k = i % 2 == 0 ? 1.0 : (i == 1 ? 1.35 : 0.8);
                s.scale("1", bone, t * i / 4, k, k);
            }
            s.rotate("1", bone, 0, 0);
            s.rotate("1", bone, t / 2, -36);
            s.rotate("1", bone, t, -72);  // a five-pointed star looks the same after 72 degrees
            break;
        case Motion::Spin:
            // A full turn in three steps of 120 degrees. Each is less than half a turn, so the
            // direction stays clear even if angles are blended the shorter way; a single step of
            // 360 could look like no turn at all.
            for (int i = 0; i <= 3; ++i)
                s.rotate("1", bone, t * i / 3, -120.0 * i);
            break;
        case Motion::Pulse:
            s.scale("1", bone, 0, 1, 1);
            s.scale("1", bone, t / 2, 1.1, 1.1);
            s.scale("1", bone, t, 1, 1);
            break;
    }
}

// Both outputs take their names from the design, so two designs with the same name would write to
// the same files.
void ThemePicture::write(Output& out, const std::string& folder) const {
    out.write(folder + design_.name + "_full.jpg", full().toJpeg(90));
    skeleton().write(out, folder + design_.name);
}

}  // namespace content
