/*
 * Draws the promotion pictures and writes them as PNG files under "promo/". generatePromo() is the
 * only way in: it has each picture drawn on a fresh Canvas, encodes it and passes it to the
 * Output. The two popup pictures share one function, which takes the title, the colours and a flag
 * for the scene in the middle.
 */
#include "content/promo/PromoContent.h"

#include "content/toolkit/Canvas.h"
#include "content/toolkit/Palette.h"

namespace content {

namespace {
// A red play button on a white rounded card, the video channel's sign.
Canvas youtubeButton() {
    Canvas c(112, 84);
    c.roundedRect(4, 4, 104, 76, 18, palette::white, palette::outline, 4);
    c.roundedRect(26, 18, 60, 42, 12, palette::red, palette::outline, 3);
    // The triangle's centre of mass is at (55, 39), next to the red button's middle at (56, 39),
    // so the sign looks centred.
    c.polygon({{49, 28}, {49, 50}, {67, 39}}, palette::white, palette::outline, 0);
    c.text("Video", 56, 71, 13, palette::outline);
    return c;
}

// The promoted colouring app: a crayon box on a yellow tile.
Canvas moreIcon() {
    Canvas c(112, 112);
    c.roundedRect(4, 4, 104, 104, 24, palette::yellow, palette::outline, 4);
    const Colour crayons[] = {palette::red, palette::blue, palette::green, palette::purple};
    for (int i = 0; i < 4; ++i) {
        // The crayons start at x 24, 41, 58 and 75; at 14 wide they stand 3 pixels apart.
        double x = 24 + i * 17;
        c.roundedRect(x, 20, 14, 50, 5, crayons[i], palette::outline, 3);
        c.polygon({{x + 1, 22}, {x + 13, 22}, {x + 7, 10}}, crayons[i], palette::outline, 3);
    }
    // The box comes after the crayons because it hides their lower ends, from y 58 to 70.
    c.roundedRect(16, 58, 80, 40, 10, palette::orange, palette::outline, 4);
    c.text("Colour", 56, 79, 17, palette::white, Font::Round, palette::outline, 3);
    return c;
}

// A popup picture: a bright scene with room for the popup's own text at y 396 from the bottom.
Canvas popupPicture(const char* title, Colour sky, Colour ground, bool puzzle) {
    // y counts from the top here, so the popup's text at 396 from the bottom falls at 460 - 396 =
    // 64. The scenes stay below that height.
    Canvas c(720, 460);
    c.roundedRect(4, 4, 712, 452, 36, sky, palette::outline, 6);
    c.roundedRect(4, 300, 712, 156, 36, ground, palette::outline, 0);
    c.circle(620, 110, 44, palette::yellow, palette::outline, 4);
    c.smile(620, 110, 44);
    if (puzzle) {
        c.roundedRect(180, 150, 150, 150, 20, palette::orange, palette::outline, 5);
        // The knob reaches from the first piece's edge at x 330 to 360, exactly where the second
        // piece begins.
        c.circle(330, 225, 30, palette::orange, palette::outline, 5);
        c.roundedRect(360, 150, 150, 150, 20, palette::teal, palette::outline, 5);
        c.circle(435, 150, 30, palette::teal, palette::outline, 5);
    } else {
        c.ellipse(300, 250, 90, 70, palette::brown, palette::outline, 5);
        c.circle(300, 180, 48, palette::brown, palette::outline, 5);
        c.smile(300, 180, 48);
        c.ellipse(470, 260, 70, 55, palette::white, palette::outline, 5);
        c.circle(520, 210, 36, palette::white, palette::outline, 5);
        c.smile(520, 210, 36);
    }
    c.text(title, 360, 380, 44, palette::white, Font::Round, palette::outline, 6);
    return c;
}
}  // namespace

void generatePromo(Output& out) {
    out.write("promo/youtube_button.png", youtubeButton().toPng());
    out.write("promo/more_colouring.png", moreIcon().toPng());
    out.write("promo/popup_puzzles.png",
              popupPicture("Puzzle World", palette::sky, palette::green, true).toPng());
    out.write("promo/popup_animals.png",
              popupPicture("Animal Friends", palette::pink, palette::green, false).toPng());
}

}  // namespace content
