// What the sketch book paints, drawn through the GL renderer on a headless EGL context: a
// stroke's colour under the finger, a stroke across the middle on both canvases without a gap,
// the eraser's hole showing the picture below, and the saved JPEG cut to the picture area.

#include <cstdlib>
#include <string>

#include "Classes/popups/ToastBox.h"
#include "SketchFixture.h"
#include "engine/assets/Image.h"
#include "engine/base/WallClock.h"
#include "engine/ui/MenuItemImage.h"
#include "support/GlPixelTest.h"

using namespace engine;
using testsupport::loadImage;

namespace {
constexpr int kWidth = testsupport::kFrameWidth, kHeight = testsupport::kFrameHeight;
constexpr int kPalette = 92;
constexpr int kJpegTolerance = 14;  // JPEG blurs colours a little

struct Rgba {
    int r, g, b, a;
};

// (x, y) in design points, y up from the bottom of the image.
Rgba at(const Image& image, int x, int yUp) {
    const uint8_t* p = image.pixel(x, image.height - 1 - yUp);
    return {p[0], p[1], p[2], p[3]};
}

bool near(Rgba a, Color3B b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}
bool near(Rgba a, Rgba b, int tolerance) {
    return near(
        a, Color3B{static_cast<uint8_t>(b.r), static_cast<uint8_t>(b.g), static_cast<uint8_t>(b.b)},
        tolerance);
}

// The frame is the same colour all round (x, y): JPEG keeps such places nearly exact.
bool flat(const Image& image, int x, int y) {
    const Rgba centre = at(image, x, y);
    for (int dx = -3; dx <= 3; ++dx)
        for (int dy = -3; dy <= 3; ++dy) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= image.width || ny >= image.height) return false;
            if (!near(at(image, nx, ny), centre, 2)) return false;
        }
    return true;
}
}  // namespace

class SketchPixelTest : public testsupport::GlPixelTest<SketchFixture> {
  protected:
    void SetUp() override {
        GlPixelTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The canvases are render targets of the renderer in use when the page is built.
        useGlRenderer();
    }

    Image canvas(GameSketchBook::Side side) {
        Image image;
        EXPECT_TRUE(game->halves[side].working->readPixels(image));
        return image;
    }
    // The next frame, with the line image hidden so that only paint and the lower image show.
    Image frameWithoutLines() {
        for (const Ref<Node>& child : game->pictureLayer->getChildren())
            if (child->getLocalZOrder() == 1) child->setVisible(false);
        h.frames(1);
        return readFrame();
    }
    void dump(const Image& image, const std::string& name) {
        testsupport::keepForALook("SKETCH_PIXEL_DUMP", image, name);
    }
};

TEST_F(SketchPixelTest, AStrokePaintsThePensColourUnderItAndNothingBeside) {
    start();
    pickPen(1);
    stroke({200, 300}, {300, 300});
    const Image left = canvas(GameSketchBook::Left);
    dump(left, "stroke");
    const Color3B red = GameSketchBook::penColour(1);
    for (int x = 200; x <= 300; x += 10)
        EXPECT_TRUE(near(at(left, x, 300 - kPalette), red, 3)) << "x " << x;
    EXPECT_TRUE(near(at(left, 250, 300 - kPalette + 8), red, 3));  // the dab's width
    EXPECT_TRUE(near(at(left, 250, 300 - kPalette + 40), Color3B{255, 255, 255}, 0));
    EXPECT_TRUE(near(at(left, 100, 300 - kPalette), Color3B{255, 255, 255}, 0));
}

TEST_F(SketchPixelTest, AStrokeAcrossTheMiddleHasNoGapAtTheSeam) {
    start();
    pickPen(8);
    stroke({420, 300}, {620, 300});
    const Image frame = frameWithoutLines();
    dump(frame, "seam");
    const Color3B blue = GameSketchBook::penColour(8);
    for (int x = 420; x <= 620; ++x)
        for (int dy : {-6, 0, 6})
            ASSERT_TRUE(near(at(frame, x, 300 + dy), blue, 3)) << "x " << x << " dy " << dy;
    EXPECT_TRUE(near(at(canvas(GameSketchBook::Left), 511, 300 - kPalette), blue, 3));
    EXPECT_TRUE(near(at(canvas(GameSketchBook::Right), 0, 300 - kPalette), blue, 3));
}

TEST_F(SketchPixelTest, TheEraserMakesTheCanvasTransparentSoTheLowerImageShows) {
    start();
    pickPen(5);
    stroke({150, 250}, {350, 250});
    pickPen(0);
    stroke({250, 200}, {250, 300});
    const Image left = canvas(GameSketchBook::Left);
    EXPECT_EQ(at(left, 250, 250 - kPalette).a, 0);
    EXPECT_EQ(at(left, 250, 200 - kPalette).a, 0);
    EXPECT_EQ(at(left, 200, 250 - kPalette).a, 255);  // the green beside the hole stays
    const Image frame = frameWithoutLines();
    dump(frame, "eraser");
    const Image lower = loadImage(game->drawingFile(2));
    for (int y = 210; y <= 290; y += 20) {
        const Rgba picture = at(lower, 250, y - kPalette);
        EXPECT_TRUE(near(at(frame, 250, y), picture, 3)) << "y " << y;
    }
    EXPECT_TRUE(near(at(frame, 180, 250), GameSketchBook::penColour(5), 3));
}

// What the canvas shows through the history: paint A, paint B, undo, redo, clear, undo.
TEST_F(SketchPixelTest, UndoRedoAndClearShowTheHistoryOnTheCanvas) {
    start();
    const Color3B white{255, 255, 255}, red = GameSketchBook::penColour(1),
                                        blue = GameSketchBook::penColour(8);
    pickPen(1);
    stroke({200, 250}, {300, 250});  // A
    pickPen(8);
    stroke({200, 400}, {300, 400});  // B
    struct Step {
        const char* after;
        GameSketchBook::Button button;
        Color3B a, b;
    };
    const Step steps[] = {
        {"undo", GameSketchBook::Undo, red, white},
        {"redo", GameSketchBook::Redo, red, blue},
        {"clear", GameSketchBook::Clear, white, white},
        {"undo of the clear", GameSketchBook::Undo, red, blue},
    };
    for (const Step& step : steps) {
        press(step.button);
        const Image left = canvas(GameSketchBook::Left);
        EXPECT_TRUE(near(at(left, 250, 250 - kPalette), step.a, 3)) << "A after " << step.after;
        EXPECT_TRUE(near(at(left, 250, 400 - kPalette), step.b, 3)) << "B after " << step.after;
    }
}

TEST_F(SketchPixelTest, TheSavedJpegHoldsThePictureAreaWithoutThePaletteStrip) {
    start();
    pickPen(9);
    stroke({100, 130}, {900, 130});  // a little above the palette bar
    h.frames(1);
    Image frame;
    ASSERT_TRUE(renderer->readFramePixels(frame));
    press(GameSketchBook::Save);
    auto* box = dynamic_cast<ToastBox*>(h.findByTag(GameSketchBook::kSaveQuestionTag));
    ASSERT_NE(box, nullptr);
    MenuItemImage* confirm = box->getButton(1);
    h.tap(confirm->convertToWorldSpace(
        {confirm->getContentSize().width / 2, confirm->getContentSize().height / 2}));

    const std::string name = GameSketchBook::saveFileName(WallClock::now());
    const Image saved = loadImage(h.writableDir() + name);
    dump(saved, "saved");
    ASSERT_EQ(saved.width, kWidth);
    ASSERT_EQ(saved.height, kHeight - kPalette);
    int compared = 0;
    for (int y = kPalette; y < kHeight; y += 13) {
        for (int x = 3; x < kWidth; x += 17) {
            // the pause button and the raised crayon are no part of the drawing
            if (x > 940 && y > 530) continue;
            if (std::abs(x - static_cast<int>(kPenX[9])) < 26 && y < 120) continue;
            if (!flat(frame, x, y)) continue;
            ASSERT_TRUE(near(at(saved, x, y - kPalette), at(frame, x, y), kJpegTolerance))
                << "(" << x << ", " << y << ")";
            ++compared;
        }
    }
    EXPECT_GT(compared, 1500);
    EXPECT_TRUE(near(at(saved, 150, 130 - kPalette), GameSketchBook::penColour(9), kJpegTolerance));
}
