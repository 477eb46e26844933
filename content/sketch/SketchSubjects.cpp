/*
 * Holds the colouring pages as lists of simple shapes, one function for each page, and picks one
 * by its letter. Every function fills a fresh SketchDrawing and returns it, so pages share nothing
 * but the face helper and the palette. Shapes are listed from back to front: tails, ears and stems
 * come before the bodies that cover their ends, and details come last. Moving a line can therefore
 * hide a part or uncover a joint, even when its numbers stay the same.
 */
#include "content/sketch/SketchSubjects.h"

#include <cmath>
#include <vector>

namespace content {

namespace {
using namespace palette;

// Everything scales with size, measured from the face's centre. For the cat's 100 the eyes sit 38
// to either side and 10 up with radius 13, and the mouth has radius 30. Heads with a muzzle, the
// bear's and the dog's, place their own eyes and mouth instead.
void face(SketchDrawing& d, double cx, double cy, double size) {
    d.eye(cx - size * 0.38, cy - size * 0.1, size * 0.13);
    d.eye(cx + size * 0.38, cy - size * 0.1, size * 0.13);
    d.arc(cx, cy + size * 0.1, size * 0.3, 20, 160);
}

SketchDrawing cat() {
    SketchDrawing d;
    d.ellipse(700, 360, 60, 22, orange, -50);  // tail
    d.ellipse(512, 370, 150, 115, orange);
    // The ears mirror each other around x 512 (82, 72 and 22 to either side). They come before the
    // head so that it covers their lower corners.
    d.polygon({{430, 130}, {440, 40}, {490, 100}}, orange);
    d.polygon({{594, 130}, {584, 40}, {534, 100}}, orange);
    d.circle(512, 170, 100, orange);
    d.ellipse(450, 470, 40, 26, cream);
    d.ellipse(574, 470, 40, 26, cream);
    d.ellipse(512, 360, 70, 80, cream);
    face(d, 512, 170, 100);
    d.polygon({{500, 180}, {524, 180}, {512, 194}}, pink);
    // The offset is doubled at the outer end, so the whiskers fan out from 18 apart at the cheek
    // to 36 at the tips.
    for (double dy : {-8.0, 10.0}) {
        d.line(420, 190 + dy, 350, 180 + dy * 2);
        d.line(604, 190 + dy, 674, 180 + dy * 2);
    }
    return d;
}

SketchDrawing house() {
    SketchDrawing d;
    d.circle(150, 110, 60, yellow);
    d.rect(660, 70, 50, 110, 6, brown);  // chimney
    d.rect(330, 220, 380, 270, 10, cream);
    // The eaves at 240 lie 20 below the top of the wall, so the roof has to follow the wall to
    // cover its upper corners.
    d.polygon({{300, 240}, {520, 60}, {740, 240}}, red);
    d.rect(470, 350, 90, 140, 40, brown);
    d.circle(540, 425, 8, yellow);
    d.rect(370, 270, 80, 80, 10, sky);
    d.rect(590, 270, 80, 80, 10, sky);
    d.line(410, 270, 410, 350);
    d.line(630, 270, 630, 350);
    d.circle(520, 160, 34, sky);
    d.ellipse(870, 300, 80, 100, green);  // a tree
    // The trunk starts at 380, inside the crown that ends at 400, which leaves no gap between
    // them.
    d.rect(850, 380, 40, 110, 8, brown);
    return d;
}

SketchDrawing car() {
    // Like the other pages that pass two colours, this one replaces the default pair used by the
    // rest.
    SketchDrawing d(Colour::hex(0xc9ecff), Colour::hex(0xb4b9c2));
    d.rect(330, 130, 330, 150, 50, red);
    d.rect(180, 240, 660, 150, 50, red);
    d.rect(365, 160, 120, 90, 20, sky);
    d.rect(505, 160, 120, 90, 20, sky);
    d.circle(805, 290, 22, yellow);
    d.rect(190, 300, 50, 30, 10, orange);
    // The hub is added after its tyre, as the larger circle would cover it.
    for (double x : {330.0, 690.0}) {
        d.circle(x, 400, 75, Colour::hex(0x4a4a55));
        d.circle(x, 400, 32, grey);
    }
    d.line(520, 260, 560, 260);
    return d;
}

SketchDrawing flower() {
    SketchDrawing d;
    // The stem runs behind both ends of the flower: the petals cover its top at 250, and the pot,
    // from 420 down, hides its foot at 450.
    d.rect(500, 250, 24, 200, 10, green);
    d.ellipse(420, 360, 80, 32, green, -30);
    d.ellipse(604, 330, 80, 32, green, 30);
    // Eight petals stand 45 degrees apart on a circle of 105. Neighbours are about 80 apart with
    // radius 58, so they overlap, and the even count keeps red and pink alternating all the way
    // round.
    for (int i = 0; i < 8; ++i) {
        const double a = i * 3.14159265358979 / 4;
        d.circle(512 + 105 * std::cos(a), 170 + 105 * std::sin(a), 58, i % 2 ? pink : red);
    }
    // The petals leave a hole of radius 47 in the middle, which this circle of 75 closes.
    d.circle(512, 170, 75, yellow);
    face(d, 512, 170, 70);
    d.polygon({{400, 420}, {624, 420}, {590, 510}, {434, 510}}, orange);
    d.circle(180, 140, 30, yellow);
    d.star(850, 110, 40, 18, 5, yellow);
    return d;
}

SketchDrawing fish() {
    SketchDrawing d(Colour::hex(0x8fd8ff), Colour::hex(0xf5d98b));
    // The tail's tip at x 720 reaches into the body, which ends at 750 and is added later.
    d.polygon({{720, 260}, {880, 130}, {880, 390}}, orange);
    d.polygon({{470, 150}, {560, 60}, {620, 160}}, orange);
    d.ellipse(500, 270, 250, 160, yellow);
    d.ellipse(520, 280, 60, 40, orange, 20);
    d.eye(350, 230, 24);
    d.arc(330, 290, 40, 20, 120);
    // Four equal arcs 70 apart make the scales; the added 60 moves their centres to 460, 530, 600
    // and 670.
    for (double x : {400.0, 470.0, 540.0, 610.0})
        d.arc(x + 60, 270, 70, -40, 40);
    d.circle(190, 120, 24, sky);
    d.circle(150, 60, 16, sky);
    d.circle(220, 40, 12, sky);
    return d;
}

SketchDrawing butterfly() {
    SketchDrawing d;
    // The wings are mirrored around x 512, so a change on one side needs its twin at 1024 - x,
    // with the opposite angle for the tilted ellipses.
    d.ellipse(380, 170, 150, 110, purple, -20);
    d.ellipse(644, 170, 150, 110, purple, 20);
    d.ellipse(400, 350, 110, 90, pink, 25);
    d.ellipse(624, 350, 110, 90, pink, -25);
    d.circle(360, 170, 45, yellow);
    d.circle(664, 170, 45, yellow);
    d.circle(400, 360, 30, sky);
    d.circle(624, 360, 30, sky);
    d.line(500, 110, 450, 30);
    d.line(524, 110, 574, 30);
    d.circle(450, 30, 14, red);
    d.circle(574, 30, 14, red);
    d.ellipse(512, 280, 38, 170, brown);
    face(d, 512, 150, 40);
    return d;
}

SketchDrawing rocket() {
    SketchDrawing d(Colour::hex(0x6c7bd9), Colour::hex(0xc9b8ff));
    // The flame starts at 440 and the hull ends at 460, so the hull, added later, covers the
    // flame's flat top.
    d.polygon({{480, 440}, {512, 515}, {544, 440}}, orange);
    d.polygon({{430, 330}, {350, 450}, {440, 430}}, red);
    d.polygon({{594, 330}, {674, 450}, {584, 430}}, red);
    d.ellipse(512, 270, 95, 190, cream);
    // At y 150 the hull is about 74 wide on either side of the middle, so the cone's 72 sits
    // almost flush with it.
    d.polygon({{440, 150}, {512, 20}, {584, 150}}, red);
    d.circle(512, 240, 50, sky);
    d.rect(452, 380, 120, 40, 12, blue);
    // The vector type is spelled out because the loop can't deduce an element type from bare
    // nested braces.
    for (Point p : std::vector<Point>{{180, 90}, {830, 140}, {230, 340}, {800, 380}})
        d.star(p.x, p.y, 40, 17, 5, yellow);
    d.circle(130, 220, 26, yellow);
    return d;
}

SketchDrawing bear() {
    SketchDrawing d;
    d.circle(400, 70, 45, brown);
    d.circle(624, 70, 45, brown);
    d.ellipse(512, 380, 140, 120, brown);
    d.ellipse(360, 330, 45, 80, brown, 30);
    d.ellipse(664, 330, 45, 80, brown, -30);
    d.ellipse(420, 480, 60, 36, brown);
    d.ellipse(604, 480, 60, 36, brown);
    d.ellipse(512, 390, 80, 80, cream);
    // The head follows the body and ears, covering the ears' lower parts and overlapping the body
    // between 260 and 280. The star at 270 marks that joint.
    d.circle(512, 165, 115, brown);
    d.ellipse(512, 210, 55, 42, cream);
    d.eye(470, 145, 14);
    d.eye(554, 145, 14);
    d.ellipse(512, 192, 20, 14, Colour::hex(0x4a3a3a));
    d.arc(512, 200, 30, 30, 150);
    d.star(512, 270, 26, 12, 5, red);
    return d;
}

SketchDrawing snail() {
    SketchDrawing d;
    d.polygon({{180, 470}, {230, 380}, {760, 400}, {820, 470}}, green);
    d.ellipse(250, 360, 70, 110, green, -10);
    d.line(220, 260, 190, 170);
    d.line(275, 260, 300, 170);
    d.circle(190, 170, 16, yellow);
    d.circle(300, 170, 16, yellow);
    // Each smaller circle lies wholly inside the one before, its centre shifted right and up,
    // which gives the shell its lopsided coil.
    d.circle(540, 280, 170, orange);
    d.circle(560, 270, 110, yellow);
    d.circle(575, 265, 55, orange);
    face(d, 250, 330, 55);
    d.circle(880, 120, 50, yellow);
    return d;
}

SketchDrawing turtle() {
    SketchDrawing d;
    // The feet begin at 408, so the shell's yellow rim, which ends at 436 and is added later,
    // covers their tops.
    d.ellipse(330, 450, 55, 42, green);
    d.ellipse(670, 450, 55, 42, green);
    d.polygon({{200, 400}, {130, 430}, {205, 440}}, green);
    d.rect(740, 300, 90, 70, 30, green);
    d.circle(840, 280, 75, green);
    std::vector<Point> dome;
    // The 25 points trace a half circle from (200, 400) over (500, 100) to (800, 400). The
    // polygon's closing side forms the flat base, which the yellow rim then covers.
    for (int i = 0; i <= 24; ++i) {
        const double a = 3.14159265358979 * i / 24;
        dome.push_back({500 - 300 * std::cos(a), 400 - 300 * std::sin(a)});
    }
    d.polygon(dome, teal);
    d.rect(180, 380, 640, 56, 28, yellow);
    d.circle(380, 290, 52, green);
    d.circle(620, 290, 52, green);
    d.circle(500, 190, 52, green);
    d.circle(500, 330, 34, green);
    face(d, 850, 270, 55);
    d.circle(150, 110, 55, yellow);
    return d;
}

SketchDrawing duck() {
    SketchDrawing d(Colour::hex(0xbfe9ff), Colour::hex(0x7cc6ff));
    d.ellipse(540, 350, 240, 130, yellow);
    d.polygon({{760, 300}, {860, 250}, {800, 370}}, yellow);
    d.ellipse(520, 350, 110, 60, orange, -15);
    d.circle(340, 190, 100, yellow);
    d.polygon({{230, 190}, {140, 215}, {230, 245}}, orange);
    d.eye(330, 170, 18);
    d.arc(300, 215, 30, 30, 110);
    // Four equal arcs 220 apart make the ripples on the water.
    for (double x : {180.0, 400.0, 620.0, 840.0})
        d.arc(x, 500, 50, 200, 340);
    d.circle(880, 90, 55, yellow);
    return d;
}

SketchDrawing boat() {
    SketchDrawing d(Colour::hex(0xbfe9ff), Colour::hex(0x4dabf7));
    d.rect(500, 50, 20, 330, 6, brown);
    d.polygon({{530, 70}, {530, 350}, {760, 350}}, cream);
    d.polygon({{490, 110}, {490, 350}, {300, 350}}, yellow);
    d.polygon({{520, 50}, {600, 70}, {520, 90}}, red);
    // The hull's top at 370 covers the foot of the mast, which ends at 380.
    d.polygon({{200, 370}, {830, 370}, {740, 480}, {290, 480}}, red);
    for (double x : {370.0, 480.0, 590.0, 700.0})
        d.circle(x, 420, 22, cream);
    d.circle(140, 100, 60, yellow);
    d.ellipse(820, 110, 90, 40, white);
    return d;
}

SketchDrawing iceCream() {
    SketchDrawing d(Colour::hex(0xffd6ec), Colour::hex(0xff9fcf));
    d.polygon({{390, 270}, {634, 270}, {512, 510}}, orange);
    d.line(440, 330, 560, 440);
    d.line(580, 330, 470, 440);
    // The scoops come after the cone so that they spill over its top edge at 270.
    d.circle(430, 250, 80, pink);
    d.circle(594, 250, 80, green);
    d.circle(512, 150, 90, cream);
    d.circle(512, 50, 30, red);
    face(d, 512, 160, 70);
    d.star(180, 130, 45, 20, 5, yellow);
    d.star(850, 300, 45, 20, 5, sky);
    return d;
}

SketchDrawing train() {
    SketchDrawing d;
    d.rect(170, 90, 60, 110, 10, grey);    // chimney
    d.ellipse(210, 50, 60, 36, white);     // puff
    d.rect(120, 200, 300, 190, 30, blue);  // engine
    d.rect(300, 110, 170, 280, 24, red);   // cab
    d.rect(330, 150, 110, 90, 16, sky);
    d.rect(520, 200, 380, 190, 24, green);  // wagon
    d.rect(480, 340, 60, 26, 10, grey);
    for (double x : {600.0, 720.0, 820.0})
        d.circle(x, 290, 36, yellow);
    // Engine, cab and wagon all end at 390, so one wheel height of 420 serves them all, with the
    // wheels reaching 30 up over the bodies.
    for (double x : {190.0, 340.0, 600.0, 820.0}) {
        d.circle(x, 420, 60, Colour::hex(0x4a4a55));
        d.circle(x, 420, 24, orange);
    }
    return d;
}

SketchDrawing dog() {
    SketchDrawing d;
    d.ellipse(720, 330, 25, 70, brown, 40);  // tail
    d.ellipse(560, 380, 170, 105, cream);
    d.ellipse(450, 480, 40, 26, cream);
    d.ellipse(660, 480, 40, 26, cream);
    // The ears hang 110 to either side of the head's centre and tilt in opposite directions; the
    // head then covers their inner halves.
    d.ellipse(300, 200, 50, 110, brown, 15);
    d.ellipse(520, 200, 50, 110, brown, -15);
    d.circle(410, 190, 110, cream);
    d.ellipse(410, 245, 60, 45, white);
    d.eye(365, 170, 16);
    d.eye(455, 170, 16);
    d.ellipse(410, 225, 24, 17, Colour::hex(0x4a3a3a));
    d.arc(410, 240, 34, 30, 150);
    d.rect(480, 300, 40, 30, 10, red);  // collar tag
    d.circle(880, 100, 55, yellow);
    return d;
}
}  // namespace

// The letter alone decides the page, whatever the order of the functions above. Any letter outside
// 'a' to 'n' gives the train, so 'o' has no case of its own.
SketchDrawing SketchSubjects::page(char letter) {
    switch (letter) {
        case 'a':
            return cat();
        case 'b':
            return dog();
        case 'c':
            return house();
        case 'd':
            return car();
        case 'e':
            return flower();
        case 'f':
            return fish();
        case 'g':
            return butterfly();
        case 'h':
            return rocket();
        case 'i':
            return bear();
        case 'j':
            return snail();
        case 'k':
            return turtle();
        case 'l':
            return duck();
        case 'm':
            return boat();
        case 'n':
            return iceCream();
        default:
            return train();
    }
}

}  // namespace content
