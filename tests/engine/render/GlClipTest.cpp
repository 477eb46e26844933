// Stencil clipping through the renderer: what a mask lets through, nested and inverted.

#include <functional>
#include <vector>

#include "GlTestFixture.h"

using namespace engine;
using namespace engine::test;

namespace {

// One circle used twice: to draw a clip mask and to predict which pixels it lets through.
// contains() ignores inverted, so callers compare the two: a pixel is let through when contains(p)
// != inverted.
struct Mask {
    Vec2 centre;
    float radius;
    bool inverted;
    bool contains(Vec2 p) const { return p.distance(centre) <= radius; }
    // Pixels this close to the circle's edge are not judged.
    bool nearEdge(Vec2 p) const { return std::abs(p.distance(centre) - radius) < 1.5f; }
};

class GlClipTest : public GlTest {
  protected:
    // Leaves the clip active when it returns, so each call needs its own popClip() later in the
    // frame. What is drawn between beginClipMask and endClipMask shapes the mask and does not
    // show.
    void drawMask(const Mask& mask, float threshold = 0.05f) {
        renderer->beginClipMask(threshold, mask.inverted);
        // The quad is the square around the circle. The disc texture's alpha, compared with the
        // threshold, cuts it down to the circle.
        Quad quad = rectQuad({mask.centre.x - mask.radius, mask.centre.y - mask.radius,
                              2 * mask.radius, 2 * mask.radius});
        renderer->drawQuads(disc_, BlendFunc::premultiplied(), {&quad, 1});
        renderer->endClipMask();
    }

    // Covers the whole 64 x 64 frame without a texture, so the active clips alone decide where the
    // colour lands.
    void fill(Color4B colour) {
        Quad quad = rectQuad({0, 0, 64, 64}, colour);
        renderer->drawQuads(nullptr, BlendFunc::premultiplied(), {&quad, 1});
    }

    Ref<Texture2D> disc_ = discTexture(64);
};

}  // namespace

TEST_F(GlClipTest, PictureShowsOnlyWhereTheMasksAllow) {
    // The circles overlap: on row 32, a spans x from 6 to 42 and b from 22 to 58. There are thus
    // pixels in both, in only one and in neither, which tells the cases below apart.
    const Mask a{{24, 32}, 18, false}, b{{40, 32}, 18, false};
    Mask notB = b;
    notB.inverted = true;
    struct Case {
        const char* name;
        std::vector<Mask> masks;  // nested: each inside the previous
    };
    const Case cases[] = {
        {"one mask", {a}},
        {"inverted", {notB}},
        {"nested", {a, b}},
        {"inverted inside a mask", {a, notB}},
        {"mask inside an inverted one", {notB, a}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderer->beginFrame({64, 64});
        for (const Mask& mask : c.masks)
            drawMask(mask);
        fill(red);
        for (size_t i = 0; i < c.masks.size(); ++i)
            renderer->popClip();
        Quad strip = rectQuad({0, 0, 64, 4}, green);  // after the pops nothing is clipped
        renderer->drawQuads(nullptr, BlendFunc::premultiplied(), {&strip, 1});
        renderer->endFrame();

        Image image = frame();
        int judged = 0;
        // Rows 0 to 3 hold the green strip, so judging begins at row 4.
        for (int y = 4; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                Vec2 p(x + 0.5f, y + 0.5f);
                bool shown = true, skip = false;
                for (const Mask& m : c.masks) {
                    skip |= m.nearEdge(p);
                    // Each mask in the nest has to let the pixel through. With notB, the point
                    // (24.5, 32.5) lies about 15.5 from the centre of b, so contains() and
                    // inverted are both true and the pixel stays black.
                    shown &= m.contains(p) != m.inverted;
                }
                if (skip) continue;
                ASSERT_EQ(colourAt(image, x, y), shown ? red : black) << x << "," << y;
                ++judged;
            }
        }
        // Of the 60 x 64 = 3840 pixels, only a ring of about 340 per circle is skipped. The count
        // makes sure the loop did not pass by skipping nearly everything.
        EXPECT_GT(judged, 3000);
        EXPECT_EQ(colourAt(image, 2, 2), green);
        EXPECT_EQ(colourAt(image, 62, 2), green);
    }
}

TEST_F(GlClipTest, PoppingAnInnerClipRestoresTheOuterOne) {
    const Mask outer{{24, 32}, 18, false};
    for (bool innerInverted : {false, true}) {
        SCOPED_TRACE(innerInverted ? "inverted inner clip" : "inner clip");
        renderer->beginFrame({64, 64});
        drawMask(outer);
        drawMask({{40, 32}, 18, innerInverted});
        fill(red);
        renderer->popClip();
        fill(green);  // the whole outer mask again, where the inner one was too
        renderer->popClip();
        renderer->endFrame();
        Image image = frame();
        // The centre of this pixel is 10.5 to the right of the outer centre and 5.5 to the left of
        // the inner one. With the inverted inner clip the red fill missed it, yet the green fill
        // must reach it in both rounds.
        EXPECT_EQ(colourAt(image, 34, 32), green) << "inside both";
        EXPECT_EQ(colourAt(image, 12, 32), green) << "inside the outer one only";
        EXPECT_EQ(colourAt(image, 52, 32), black) << "inside the inner one only";
    }
}

// Each clip lowers the stencil only around its own mask when it closes: the next clip,
// wherever it is, sees nothing of the one before.
TEST_F(GlClipTest, AClosedClipLeavesNoTraceForTheNext) {
    const Mask second{{40, 32}, 18, false};
    for (bool firstInverted : {false, true}) {
        SCOPED_TRACE(firstInverted ? "after an inverted clip" : "after a clip");
        const Mask first{{24, 32}, 18, firstInverted};
        renderer->beginFrame({64, 64});
        drawMask(first);
        fill(red);
        renderer->popClip();
        drawMask(second);
        fill(green);
        renderer->popClip();
        renderer->endFrame();
        Image image = frame();
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                Vec2 p(x + 0.5f, y + 0.5f);
                if (first.nearEdge(p) || second.nearEdge(p)) continue;
                // Green was filled last, so the second mask is asked first: where both let a pixel
                // through, green covers red.
                Color4B expected = second.contains(p)                    ? green
                                   : first.contains(p) != first.inverted ? red
                                                                         : black;
                ASSERT_EQ(colourAt(image, x, y), expected) << x << "," << y;
            }
        }
    }
}

TEST_F(GlClipTest, AlphaThresholdDecidesWhichMaskPixelsCount) {
    struct Case {
        uint8_t maskAlpha;
        float threshold;
        bool shown;
    };
    // An alpha of 128 is about 0.502, which passes 0.4 and fails 0.6. Alpha 0 at threshold 0 does
    // not count, so alpha has to be above the threshold and not just equal to it.
    const Case cases[] = {
        {128, 0.4f, true},
        {128, 0.6f, false},
        {0, 0.0f, false},
        {0, 1.0f, true},  // threshold 1: the quad's rectangle counts whatever its alpha
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.maskAlpha) << " at " << c.threshold);
        auto maskTexture = solidTexture(4, 4, {255, 255, 255, c.maskAlpha});
        renderer->beginFrame({64, 64});
        renderer->beginClipMask(c.threshold, false);
        Quad maskQuad = rectQuad({16, 16, 32, 32});
        renderer->drawQuads(maskTexture, BlendFunc::premultiplied(), {&maskQuad, 1});
        renderer->endClipMask();
        fill(red);
        renderer->popClip();
        renderer->endFrame();
        Image image = frame();
        // The mask quad spans 16 to 48 in both directions, so (32, 32) lies inside it and (8, 8)
        // outside.
        EXPECT_EQ(colourAt(image, 32, 32), c.shown ? red : black);
        EXPECT_EQ(colourAt(image, 8, 8), black) << "outside the mask nothing shows";
    }
}

TEST_F(GlClipTest, MaskDrawsDoNotShowAndClipsDoNotLeakIntoTheNextFrame) {
    renderer->beginFrame({64, 64});
    drawMask({{32, 32}, 20, false});
    renderer->endFrame();  // a frame that ends inside a clip
    EXPECT_EQ(colourAt(frame(), 32, 32), black) << "the mask itself is not drawn";

    renderer->beginFrame({64, 64});
    fill(blue);
    renderer->endFrame();
    // This pixel is about 42 from the centre of the earlier mask, whose radius is 20, so a clip
    // left over from the frame before would keep it black.
    EXPECT_EQ(colourAt(frame(), 2, 2), blue);
}

// A render target gets its stencil with its first clip: the mask holds there as in the frame,
// also for a target drawn into before without any clip.
TEST_F(GlClipTest, ClipsInsideARenderTargetHoldFromTheFirstOne) {
    auto target = renderer->createRenderTarget(64, 64);
    renderer->beginFrame({64, 64});
    renderer->pushTarget(target.get());
    renderer->clearTarget({0, 0, 0, 1});
    // Puts content into the target before any clip exists. Outside the mask this green must
    // survive the first clip and the red fill.
    fill(green);  // no clip yet
    const Mask mask{{32, 32}, 16, false};
    drawMask(mask);
    fill(red);
    // The clip was opened inside the target, so it is closed before the target is popped.
    renderer->popClip();
    renderer->popTarget();
    renderer->endFrame();
    Image pixels;
    ASSERT_TRUE(renderer->readTargetPixels(target.get(), pixels));
    int judged = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Image rows run downwards while y in the scene runs upwards, so row 0 stands for y =
            // 63.5 and row 63 for y = 0.5.
            Vec2 p(x + 0.5f, 63.5f - y);  // the read-back is upright, row 0 at the top
            if (mask.nearEdge(p)) continue;
            ASSERT_EQ(colourAt(pixels, x, y), mask.contains(p) ? red : green) << x << "," << y;
            ++judged;
        }
    }
    // Of 4096 pixels, about 300 lie in the ring that is skipped, so more than 3500 have to be
    // judged.
    EXPECT_GT(judged, 3500);
}
