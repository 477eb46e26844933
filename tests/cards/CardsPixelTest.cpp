// What a card shows on screen, drawn through the GL renderer on a headless EGL context: face
// down exactly its back (the invisible holder above it and the hidden face must not show),
// turned up exactly its face.

#include <cstdlib>
#include <string>
#include <vector>

#include "CardsFixture.h"
#include "engine/assets/Image.h"
#include "engine/assets/SpriteFrameCache.h"
#include "support/GlPixelTest.h"

using namespace engine;

namespace {
constexpr int kTolerance = 3;  // blending rounds differently on the GPU
constexpr int kGrid = 7;       // sample every seventh pixel of a card

bool samePixel(const uint8_t* a, const uint8_t* b) {
    for (int c = 0; c < 3; ++c)
        if (std::abs(a[c] - b[c]) > kTolerance) return false;
    return true;
}
}  // namespace

class CardsPixelTest : public testsupport::GlPixelTest<CardsFixture> {
  protected:
    // One frame through GL, the touch stars taken away first.
    Image drawFrame() {
        std::vector<Node*> stars;
        for (const Ref<Node>& child : game->getChildren())
            if (child->getLocalZOrder() == GameScene::kEffectZ) stars.push_back(child.get());
        for (Node* star : stars)
            star->removeFromParent();
        return GlPixelTest::drawFrame();
    }

    // Counts the opaque pixels of `frameName` that card `index` shows unchanged on screen; a
    // differing pixel fails the test.
    int matchingPixels(const Image& screen, int index, const std::string& frameName) {
        const Image sheet = testsupport::loadImage(game->gamePath + "data_card.png");
        const Rect rect =
            SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName)->getRect();
        const Vec2 centre = onScreen(index);
        const int w = static_cast<int>(rect.size.width), h = static_cast<int>(rect.size.height);
        const int left = static_cast<int>(centre.x) - w / 2;
        const int top = static_cast<int>(centre.y) + h / 2 - 1;  // y up
        int matching = 0;
        for (int v = 0; v < h; v += kGrid)
            for (int u = 0; u < w; u += kGrid) {
                const uint8_t* expected = sheet.pixel(static_cast<int>(rect.origin.x) + u,
                                                      static_cast<int>(rect.origin.y) + v);
                if (expected[3] != 255) continue;  // the rounded corners blend with the table
                const uint8_t* shown = screen.pixel(left + u, screen.height - 1 - (top - v));
                EXPECT_TRUE(samePixel(shown, expected))
                    << frameName << " at (" << u << ", " << v << ")";
                if (HasFailure()) return matching;
                ++matching;
            }
        return matching;
    }
};

TEST_F(CardsPixelTest, AFaceDownCardShowsItsBackAndATurnedCardItsFace) {
    start();
    const std::string letter = game->stageLetters[0];
    const Image before = drawFrame();
    EXPECT_GT(matchingPixels(before, 0, letter + ".png"), 300);

    tapCard(0);
    h.step(0.5f);  // the flip is over
    const Image after = drawFrame();
    EXPECT_GT(matchingPixels(after, 0, letter + "_" + std::to_string(card(0)->getTag()) + ".png"),
              300);
    EXPECT_GT(matchingPixels(after, 1, letter + ".png"), 300) << "the other cards stay down";
}
