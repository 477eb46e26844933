// What the board shows, drawn through the GL renderer on a headless EGL context: each tile,
// wherever it stands, shows exactly the part of the picture that belongs to its home cell, with
// its number readable in white on a dark outline; the empty cell shows the white board.

#include <cstdlib>
#include <memory>
#include <string>

#include "SlidingFixture.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/Image.h"
#include "engine/render/gl/EglContext.h"
#include "engine/render/gl/GlRenderer.h"

using namespace engine;

namespace {
constexpr int kWidth = 1024, kHeight = 614;
constexpr int kTolerance = 12;  // JPEG decode, filtering at third-pixel tile positions
constexpr int kGrid = 6;
constexpr int kLabelBox = 60;  // the number's corner, top right of a tile

struct Rgb {
    int r, g, b;
};

Rgb pixelAt(const Image& image, int x, int yUp) {
    const uint8_t* p = image.pixel(x, image.height - 1 - yUp);
    return {p[0], p[1], p[2]};
}

bool near(Rgb a, Rgb b, int tolerance = kTolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// A board far from solved: every tile off its home cell, the empty cell in the middle.
constexpr SlidingFixture::Layout kMixed{8, 7, 6, 5, 0, 4, 3, 2, 1};
}  // namespace

class SlidingPixelTest : public SlidingFixture {
  protected:
    void SetUp() override {
        context = std::make_unique<EglContext>(kWidth, kHeight);
        if (!context->isValid()) GTEST_SKIP() << "no surfaceless EGL context on this machine";
        renderer = std::make_unique<GlRenderer>(*context);
        ASSERT_TRUE(renderer->isValid());
    }
    void TearDown() override {
        if (Director::instanceIfExists()) h.director().setRenderer(&h.renderer());
        renderer.reset();
        context.reset();
    }

    Image drawFrame() {
        h.director().setRenderer(renderer.get());
        h.frames(1);
        Image image;
        EXPECT_TRUE(renderer->readFramePixels(image));
        h.director().setRenderer(&h.renderer());
        return image;
    }

    std::unique_ptr<EglContext> context;
    std::unique_ptr<GlRenderer> renderer;
};

TEST_F(SlidingPixelTest, EveryTileShowsItsHomePartOfThePictureAndItsNumber) {
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    arrange(kMixed);
    const Image frame = drawFrame();
    // SLIDING_PIXEL_DUMP=DIR keeps the frame for a look.
    if (const char* dir = std::getenv("SLIDING_PIXEL_DUMP"))
        frame.savePng(std::string(dir) + "/board.png");
    const std::string file = game->fullPictureFile(game->themeIndex);
    const Image picture = Image::decode(FileUtils::getInstance()->getDataFromFile(file), file);
    const int cell = static_cast<int>(game->cellSize.width);
    ASSERT_EQ(picture.width, 3 * game->cellSize.width);

    for (const auto& tile : game->pieces) {
        const Vec2 corner = onScreen(tile->row, tile->col) - Vec2{cell / 2.0f, cell / 2.0f};
        const int homeRow = (tile->number - 1) / 3, homeCol = (tile->number - 1) % 3;
        int matching = 0, samples = 0, white = 0, dark = 0;  // dark: the outline
        for (int v = 4; v < cell - 4; v += kGrid) {
            for (int u = 4; u < cell - 4; u += kGrid) {
                const Rgb shown = pixelAt(frame, static_cast<int>(corner.x) + u + 1,
                                          static_cast<int>(corner.y) + v + 1);
                if (u > cell - kLabelBox && v > cell - kLabelBox) continue;
                const int px = static_cast<int>(game->cellSize.width * homeCol) + u + 1;
                const int py = static_cast<int>(game->cellSize.height * (2 - homeRow)) + v + 1;
                matching += near(shown, pixelAt(picture, px, py));
                ++samples;
            }
        }
        for (int v = cell - kLabelBox; v < cell; v += 2) {
            for (int u = cell - kLabelBox; u < cell; u += 2) {
                const Rgb shown =
                    pixelAt(frame, static_cast<int>(corner.x) + u, static_cast<int>(corner.y) + v);
                white += near(shown, {255, 255, 255}, 30);
                dark += near(shown, {0, 0, 0}, 60);
            }
        }
        EXPECT_GT(matching, samples * 9 / 10) << "tile " << tile->number;
        EXPECT_GT(white, 8) << "tile " << tile->number << ": the number's fill";
        EXPECT_GT(dark, 8) << "tile " << tile->number << ": the number's outline";
    }

    const Vec2 empty = onScreen(1, 1);
    int whiteCells = 0;
    for (int dv = -60; dv <= 60; dv += 20)
        for (int du = -60; du <= 60; du += 20)
            whiteCells +=
                near(pixelAt(frame, static_cast<int>(empty.x) + du, static_cast<int>(empty.y) + dv),
                     {255, 255, 255}, 2);
    EXPECT_EQ(whiteCells, 49) << "the empty cell shows the board";
}
