// What a placed piece shows, drawn through the GL renderer on a headless EGL context: inside
// its mask exactly the full picture's pixels at that spot of the board, outside its mask
// nothing of its own. A mask and a picture placement that disagree show up here.

#include <string>
#include <vector>

#include "JigsawFixture.h"
#include "engine/assets/Image.h"
#include "engine/assets/SpriteFrameCache.h"
#include "support/GlPixelTest.h"

using namespace engine;
using testsupport::keepForALook;
using testsupport::loadImage;
using testsupport::near;
using testsupport::pixelAt;

namespace {
constexpr Vec2 kBoardCentre{652, 307};
constexpr int kTolerance = 3;  // JPEG decode and blending round differently on the GPU
constexpr int kGrid = 5;       // sample every fifth pixel of a piece

// Alpha of a sheet frame at (u, v), v up from the frame's bottom; 0 outside the frame.
class FrameAlpha {
  public:
    FrameAlpha(const Image& sheet, const std::string& frame)
        : sheet_(sheet),
          rect_(SpriteFrameCache::getInstance()->getSpriteFrameByName(frame)->getRect()) {}

    int at(int u, int v) const {
        const int w = static_cast<int>(rect_.size.width), h = static_cast<int>(rect_.size.height);
        if (u < 0 || v < 0 || u >= w || v >= h) return 0;
        const int x = static_cast<int>(rect_.origin.x) + u;
        const int y = static_cast<int>(rect_.origin.y) + h - 1 - v;
        return sheet_.pixel(x, y)[3];
    }
    // The alpha is `value` all round (u, v): the point is away from the shape's edge.
    bool all(int u, int v, int value) const {
        for (int du = -2; du <= 2; ++du)
            for (int dv = -2; dv <= 2; ++dv)
                if (at(u + du, v + dv) != value) return false;
        return true;
    }

  private:
    const Image& sheet_;
    Rect rect_;
};
}  // namespace

class JigsawPixelTest : public testsupport::GlPixelTest<JigsawFixture> {
  protected:
    // The sparkle and the touch stars would cover the piece for a while.
    void removeEffects() {
        std::vector<Node*> effects;
        for (const Ref<Node>& child : game->background->getChildren())
            if (child->getLocalZOrder() == GameScene::kSparkleZ) effects.push_back(child.get());
        for (const Ref<Node>& child : game->getChildren())
            if (child->getLocalZOrder() == GameScene::kEffectZ) effects.push_back(child.get());
        for (Node* effect : effects)
            effect->removeFromParent();
    }
};

TEST_F(JigsawPixelTest, APlacedPieceShowsThePictureThroughItsMaskAndNothingElse) {
    start();
    const Image sheet = loadImage(game->gamePath + "data_item.png");
    const Image picture = loadImage(game->fullPictureFile(game->themeIndex));
    ASSERT_EQ(picture.width, 508);
    const Vec2 pictureOrigin = kBoardCentre - Vec2{picture.width / 2.0f, picture.height / 2.0f};

    while (!game->trayPieces.empty()) {
        const int index = firstIndexInSight();
        ASSERT_GE(index, 0);
        const int tag = tagAt(index);
        const Image before = drawFrame();
        const Vec2 target = game->targets[tag];
        ASSERT_TRUE(pick(index));
        h.move(0, target);
        h.up(0, target);
        h.step(0.2f);  // before the ninth piece's fade begins at 0.5 s
        removeEffects();
        const Image after = drawFrame();
        h.step(JigsawFixture::kSettle);
        keepForALook("JIGSAW_PIXEL_DUMP", before, "before" + std::to_string(tag));
        keepForALook("JIGSAW_PIXEL_DUMP", after, "after" + std::to_string(tag));

        const std::string n = std::to_string(tag + 1);
        const FrameAlpha mask(sheet, "piece" + n + "-2.png"), outline(sheet, "piece" + n + ".png");
        const Size size = boardPiece(tag)->getContentSize();
        const Vec2 corner = game->targets[tag] - Vec2{size.width / 2, size.height / 2};
        int inside = 0, outside = 0;
        for (int v = 0; v < static_cast<int>(size.height); v += kGrid) {
            for (int u = 0; u < static_cast<int>(size.width); u += kGrid) {
                if (!outline.all(u, v, 0)) continue;  // the outline is drawn over the picture
                const int x = static_cast<int>(corner.x) + u, y = static_cast<int>(corner.y) + v;
                if (mask.all(u, v, 255)) {
                    const int px = x - static_cast<int>(pictureOrigin.x);
                    const int py = y - static_cast<int>(pictureOrigin.y);
                    ASSERT_TRUE(near(pixelAt(after, x, y), pixelAt(picture, px, py), kTolerance))
                        << "piece " << n << " at (" << u << ", " << v << ")";
                    ++inside;
                } else if (mask.all(u, v, 0)) {
                    ASSERT_TRUE(near(pixelAt(after, x, y), pixelAt(before, x, y), kTolerance))
                        << "piece " << n << " draws outside its mask at (" << u << ", " << v << ")";
                    ++outside;
                }
            }
        }
        EXPECT_GT(inside, 500) << "piece " << n;
        EXPECT_GT(outside, 20) << "piece " << n;
    }
}
