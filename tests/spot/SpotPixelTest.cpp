// What the child sees, drawn through the GL renderer on a headless EGL context: the two
// pictures differ on screen where the game's circles are and nowhere else, so the circles,
// their y flip and the pictures' places agree; a find draws its ring round the same spot on
// both pictures.

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "SpotFixture.h"
#include "engine/assets/Image.h"
#include "support/GlPixelTest.h"

using namespace engine;
using testsupport::keepForALook;
using testsupport::pixelAt;
using testsupport::Rgb;

namespace {
constexpr int kHeight = testsupport::kFrameHeight;
constexpr int kBarHeight = 113;
constexpr int kBlockReach = 24;  // JPEG blocks next to a circle may differ a little
constexpr int kTolerance = 6;    // summed channels, for the GPU's rounding
constexpr int kPlainlyDiffers = 60;
constexpr Vec2 kPauseButton{984, 574};

int difference(const Image& image, int x1, int x2, int yUp) {
    const Rgb a = pixelAt(image, x1, yUp), b = pixelAt(image, x2, yUp);
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

bool isRingRed(const Image& image, Vec2 at) {
    const Rgb p = pixelAt(image, static_cast<int>(at.x), static_cast<int>(at.y));
    return p.r > 200 && p.g < 130 && p.b < 130;
}
}  // namespace

using SpotPixelTest = testsupport::GlPixelTest<SpotFixture>;

TEST_F(SpotPixelTest, ThePicturesDifferOnScreenExactlyAtTheCirclesAndAFindIsRingedOnBoth) {
    start();
    const Image frame = drawFrame();
    keepForALook("SPOT_PIXEL_DUMP", frame, "start");

    std::vector<int> changed(game->differences.size(), 0);
    int worstElsewhere = 0;
    for (int y = kBarHeight; y < kHeight; ++y)
        for (int x = 0; x < 512; ++x) {
            const Vec2 left{static_cast<float>(x), static_cast<float>(y)};
            if (left.distance(kPauseButton - Vec2{512, 0}) < 48) continue;
            bool nearACircle = false;
            for (size_t i = 0; i < game->differences.size(); ++i) {
                const ItemData& d = *game->differences[i];
                const float distance = left.distance({d.x, d.y});
                if (distance < d.radius && difference(frame, x, x + 512, y) >= kPlainlyDiffers)
                    ++changed[i];
                nearACircle = nearACircle || distance < d.radius + kBlockReach;
            }
            if (!nearACircle)
                worstElsewhere = std::max(worstElsewhere, difference(frame, x, x + 512, y));
        }
    EXPECT_LE(worstElsewhere, kTolerance) << "the pictures differ away from every circle";
    for (size_t i = 0; i < changed.size(); ++i)
        EXPECT_GE(changed[i], 200) << "no change on screen inside circle " << i;

    const Vec2 centre = onScreen(0, Side::Right) - Vec2{512, 0};
    h.tap(onScreen(0, Side::Right));
    h.step(2.1f);  // the sparkles and the touch stars have gone
    const Image found = drawFrame();
    keepForALook("SPOT_PIXEL_DUMP", found, "found");
    // The ring (radius 44, red 8 points wide with a light line in its middle) in both pictures.
    for (Vec2 picture : {Vec2{0, 0}, Vec2{512, 0}})
        EXPECT_TRUE(isRingRed(found, picture + centre + Vec2{0, 41}))
            << "no ring in the picture at x " << picture.x;
}
