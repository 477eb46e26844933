// What the board shows, drawn through the GL renderer on a headless EGL context: each tile,
// wherever it stands, shows exactly the part of the picture that belongs to its home cell, with
// its number readable in white on a dark outline; the empty cell shows the white board.

#include <string>

#include "SlidingFixture.h"
#include "engine/assets/Image.h"
#include "support/GlPixelTest.h"

using namespace engine;
using testsupport::near;
using testsupport::pixelAt;
using testsupport::Rgb;

namespace {
constexpr int kTolerance = 12;  // JPEG decode, filtering at third-pixel tile positions
constexpr int kGrid = 6;
constexpr int kLabelBox = 60;  // the number's corner, top right of a tile

// A board far from solved: every tile off its home cell, the empty cell in the middle.
constexpr SlidingFixture::Layout kMixed{8, 7, 6, 5, 0, 4, 3, 2, 1};
}  // namespace

using SlidingPixelTest = testsupport::GlPixelTest<SlidingFixture>;

TEST_F(SlidingPixelTest, EveryTileShowsItsHomePartOfThePictureAndItsNumber) {
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    arrange(kMixed);
    const Image frame = drawFrame();
    testsupport::keepForALook("SLIDING_PIXEL_DUMP", frame, "board");
    const Image picture = testsupport::loadImage(game->fullPictureFile(game->themeIndex));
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
                matching += near(shown, pixelAt(picture, px, py), kTolerance);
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
