// What the renderer is spared must not change a pixel: transparent borders left out of a
// sprite's quad, opaque pictures drawn without blending, and the frame's clear left out when
// an opaque picture covers it.

#include <string>

#include "GlTestFixture.h"
#include "engine/base/AffineTransform.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using namespace engine::test;

namespace {

constexpr int kWidth = 96, kHeight = 64;
constexpr Color4B kBackdrop{40, 90, 160, 255};

// A picture in the middle of a transparent border, with soft (half transparent) edges and
// colours that change across it, so that filtering at its borders shows.
Image badgeImage() {
    Image image = Image::blank(40, 30);
    for (int y = 5; y < 23; ++y) {
        for (int x = 7; x < 29; ++x) {
            uint8_t* p = image.pixel(x, y);
            bool edge = x == 7 || x == 28 || y == 5 || y == 22;
            p[0] = uint8_t(40 + x * 7), p[1] = uint8_t(250 - y * 9), p[2] = uint8_t(x * y % 256);
            p[3] = edge ? 128 : 255;
        }
    }
    return image;
}

// An opaque picture of changing colours.
Image opaqueImage(int width, int height) {
    Image image = Image::blank(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = image.pixel(x, y);
            p[0] = uint8_t(x * 5), p[1] = uint8_t(y * 7), p[2] = uint8_t((x + y) * 3), p[3] = 255;
        }
    }
    return image;
}

// The same pixels, as a texture that knows nothing of them (as if never measured): drawn
// with every border and with blending.
Ref<Texture2D> unmeasured(const Image& image) {
    auto texture = Texture2D::createWithImage(image);
    texture->mutableImage();
    return texture;
}

struct Placement {
    const char* name;
    Vec2 position;
    float scale = 1;
    float rotation = 0;
    bool flipX = false, flipY = false;
    Rect textureRect;  // empty: the whole texture
};

const Placement kPlacements[] = {
    {"whole pixels", {40, 30}},
    {"between pixels", {40.3f, 29.6f}},
    {"scaled up", {48, 32}, 1.7f},
    {"scaled down", {48, 32}, 0.45f},
    {"rotated", {48, 32}, 1.2f, 33},
    {"flipped x", {44.5f, 31}, 1, 0, true},
    {"flipped y", {44, 31.5f}, 1.3f, 0, false, true},
    {"part of the texture", {40, 30}, 1.5f, 10, false, false, {3, 2, 20, 24}},
};

class GlFillTest : public GlTest {
  protected:
    void SetUp() override { open(kWidth, kHeight); }

    Ref<Sprite> place(Ref<Texture2D> texture, const Placement& p) {
        auto sprite = p.textureRect.size.empty()
                          ? Sprite::createWithTexture(texture)
                          : Sprite::createWithTexture(texture, p.textureRect);
        sprite->setPosition(p.position);
        sprite->setScale(p.scale);
        sprite->setRotation(p.rotation);
        sprite->setFlippedX(p.flipX);
        sprite->setFlippedY(p.flipY);
        return sprite;
    }

    Image drawOverBackdrop(Node& node) {
        renderer->beginFrame({kWidth, kHeight});
        Quad backdrop = rectQuad({0, 0, kWidth, kHeight}, kBackdrop);
        renderer->drawQuads(nullptr, BlendFunc::premultiplied(), {&backdrop, 1});
        node.visit(*renderer, AffineTransform::identity());
        renderer->endFrame();
        return frame();
    }

    Image drawAlone(std::initializer_list<Node*> nodes) {
        renderer->beginFrame({kWidth, kHeight});
        for (Node* node : nodes)
            node->visit(*renderer, AffineTransform::identity());
        renderer->endFrame();
        return frame();
    }
};

// The largest difference of any channel of any pixel.
int largestDifference(const Image& a, const Image& b) {
    if (a.width != b.width || a.height != b.height) return 256;
    int largest = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i)
        largest = std::max(largest, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
    return largest;
}

}  // namespace

TEST_F(GlFillTest, TrimmedPictureDrawsLikeTheUntrimmed) {
    const Image badge = badgeImage();
    auto trimmed = Texture2D::createWithImage(badge);
    auto whole = unmeasured(badge);
    ASSERT_EQ(trimmed->visibleRect(), (Rect{7, 5, 22, 18}));
    for (BlendFunc blend : {BlendFunc::premultiplied(), BlendFunc::additive()}) {
        for (const Placement& p : kPlacements) {
            SCOPED_TRACE(std::string(p.name) +
                         (blend == BlendFunc::additive() ? ", additive" : ""));
            auto a = place(trimmed, p), b = place(whole, p);
            a->setBlendFunc(blend);
            b->setBlendFunc(blend);
            EXPECT_EQ(a->getContentSize(), b->getContentSize());
            EXPECT_EQ(a->getBoundingBox(), b->getBoundingBox());
            EXPECT_EQ(largestDifference(drawOverBackdrop(*a), drawOverBackdrop(*b)), 0);
        }
    }
}

// With an alpha threshold of 1 or more a mask counts its quads as whole rectangles, so the
// transparent border of the stencil must still be drawn; below it, only the visible part.
TEST_F(GlFillTest, StencilCountsTheWholePictureWhereItsRectangleCounts) {
    const Image badge = badgeImage();
    for (float threshold : {1.0f, 0.0f}) {
        SCOPED_TRACE("threshold " + std::to_string(threshold));
        Image frames[2];
        int i = 0;
        for (auto texture : {Texture2D::createWithImage(badge), unmeasured(badge)}) {
            auto clip = ClippingNode::create(place(texture, kPlacements[4]));
            clip->setAlphaThreshold(threshold);
            auto content = Sprite::createWithTexture(solidTexture(kWidth, kHeight, green));
            content->setAnchorPoint({0, 0});
            clip->addChild(content);
            frames[i++] = drawAlone({clip.get()});
        }
        EXPECT_EQ(largestDifference(frames[0], frames[1]), 0);
    }
}

TEST_F(GlFillTest, OpaquePictureWithoutBlendingDrawsTheSame) {
    const Image picture = opaqueImage(30, 20);
    auto opaque = Texture2D::createWithImage(picture);
    auto blended = unmeasured(picture);
    for (const Placement& p : kPlacements) {
        SCOPED_TRACE(p.name);
        auto a = place(opaque, p), b = place(blended, p);
        a->setColor({200, 255, 120});
        b->setColor({200, 255, 120});
        ASSERT_EQ(a->drawBlend(), BlendFunc::replace());
        ASSERT_EQ(b->drawBlend(), BlendFunc::premultiplied());
        EXPECT_EQ(largestDifference(drawOverBackdrop(*a), drawOverBackdrop(*b)), 0);
    }
}

TEST_F(GlFillTest, OnlyOpaquePicturesAtFullOpacityWithTheDefaultBlendReplace) {
    auto opaque = Sprite::createWithTexture(Texture2D::createWithImage(opaqueImage(4, 4)));
    EXPECT_EQ(opaque->drawBlend(), BlendFunc::replace());
    opaque->setOpacity(254);
    EXPECT_EQ(opaque->drawBlend(), BlendFunc::premultiplied());
    opaque->setOpacity(255);
    opaque->setBlendFunc(BlendFunc::additive());
    EXPECT_EQ(opaque->drawBlend(), BlendFunc::additive());
    auto soft = Sprite::createWithTexture(Texture2D::createWithImage(badgeImage()));
    EXPECT_EQ(soft->drawBlend(), BlendFunc::premultiplied());
}

// Frames after one whose clear was left out: whatever the covering picture left behind must
// be gone wherever the next frame does not draw.
TEST_F(GlFillTest, SkippedClearLeavesNoStalePixels) {
    const Color4B clearColour{255, 255, 0, 255};
    renderer->setClearColor({1, 1, 0, 1});
    const Image picture = opaqueImage(kWidth, kHeight);
    auto cover = Sprite::createWithTexture(Texture2D::createWithImage(picture));
    cover->setAnchorPoint({0, 0});
    auto left = Sprite::createWithTexture(cover->getTexture(), {0, 0, kWidth / 2, kHeight});
    auto right =
        Sprite::createWithTexture(cover->getTexture(), {kWidth / 2, 0, kWidth / 2, kHeight});
    left->setAnchorPoint({0, 0});
    right->setAnchorPoint({0, 0});
    right->setPosition(kWidth / 2, 0);
    auto small = Sprite::createWithTexture(solidTexture(8, 8, red));
    small->setPosition(20, 20);
    const Image expectedCover = drawOverBackdrop(*cover);

    EXPECT_EQ(largestDifference(drawAlone({cover.get()}), expectedCover), 0);
    Image next = drawAlone({small.get()});
    EXPECT_EQ(colourAt(next, 20, 20), red);
    EXPECT_EQ(colourAt(next, 80, 50), clearColour) << "the picture of the frame before is gone";

    drawAlone({cover.get()});
    cover->setPositionX(1);  // leaves the first column uncovered
    next = drawAlone({cover.get()});
    EXPECT_EQ(colourAt(next, 0, 30), clearColour);
    EXPECT_EQ(colourAt(next, 0, 0), clearColour);
    cover->setPositionX(0);

    drawAlone({cover.get()});
    cover->setOpacity(128);  // blended now: over the clear colour
    next = drawAlone({cover.get()});
    cover->setOpacity(255);
    Color4B seen = colourAt(next, 50, 30), beneath = colourAt(expectedCover, 50, 30);
    EXPECT_NEAR(seen.r, beneath.r / 2 + 127, 2);
    EXPECT_NEAR(seen.b, beneath.b / 2, 2);

    // Two halves that cover the frame together, drawn in one batch.
    EXPECT_EQ(largestDifference(drawAlone({left.get(), right.get()}), expectedCover), 0);
}

// The stencil's clear waits for the first clip; a clip after a covering picture still
// clips exactly.
TEST_F(GlFillTest, ClipAfterACoveringPictureStartsFromAClearStencil) {
    auto cover =
        Sprite::createWithTexture(Texture2D::createWithImage(opaqueImage(kWidth, kHeight)));
    cover->setAnchorPoint({0, 0});
    auto stencil = Sprite::createWithTexture(solidTexture(20, 20, white));
    stencil->setPosition(30, 30);
    auto clip = ClippingNode::create(stencil);
    auto content = Sprite::createWithTexture(solidTexture(kWidth, kHeight, green));
    content->setAnchorPoint({0, 0});
    clip->addChild(content);
    for (int frameNumber = 0; frameNumber < 2; ++frameNumber) {
        SCOPED_TRACE(frameNumber);
        Image image = drawAlone({cover.get(), clip.get()});
        EXPECT_EQ(colourAt(image, 30, 30), green);
        EXPECT_NE(colourAt(image, 60, 30), green);
        EXPECT_NE(colourAt(image, 5, 5), green);
    }
}

// Texels shown one to one on whole pixels are sampled with nearest filtering, which must give
// exactly what linear filtering gives there: the texels themselves. Anything else (between
// pixels, scaled, or batched with such a quad) stays filtered.
TEST_F(GlFillTest, TexelsOnWholePixelsShowExactlyAndEverythingElseStaysFiltered) {
    Image picture = opaqueImage(16, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            if ((x + y) % 2) picture.pixel(x, y)[1] = 255;  // neighbours differ
    auto texture = Texture2D::createWithImage(picture);
    auto texel = [&](int x, int yFromTop, bool flipX = false) {
        const uint8_t* p = picture.pixel(flipX ? 15 - x : x, yFromTop);
        return Color4B{p[0], p[1], p[2], 255};
    };
    auto placed = [&](Vec2 position, float scale = 1, bool flipX = false) {
        auto sprite = Sprite::createWithTexture(texture);
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(position);
        sprite->setScale(scale);
        sprite->setFlippedX(flipX);
        return sprite;
    };
    auto showsTexels = [&](const Image& image, Vec2 at, bool flipX) {
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x)
                if (colourAt(image, int(at.x) + x, int(at.y) + 11 - y) != texel(x, y, flipX))
                    return false;
        return true;
    };
    for (bool flipX : {false, true}) {
        SCOPED_TRACE(flipX ? "flipped" : "upright");
        auto sprite = placed({10, 20}, 1, flipX);
        EXPECT_TRUE(showsTexels(drawAlone({sprite.get()}), {10, 20}, flipX));
    }

    // Half a pixel to the right: each pixel mixes two texels, as linear filtering does.
    Image between = drawAlone({placed({10.5f, 20}).get()});
    Color4B left = texel(3, 11), right = texel(4, 11), seen = colourAt(between, 14, 20);
    EXPECT_NEAR(seen.g, (left.g + right.g) / 2, 2) << "filtered between pixels";

    // Scaled up twice: every other pixel mixes texels.
    Image scaled = drawAlone({placed({10, 20}, 2).get()});
    EXPECT_NE(colourAt(scaled, 10 + 2 * 3 + 1, 20), texel(3, 11));
    EXPECT_NE(colourAt(scaled, 10 + 2 * 3 + 1, 20), texel(4, 11));

    // One batch with a quad between pixels: the exact one still shows its texels.
    auto exact = placed({2, 2}), off = placed({40.5f, 30});
    Image mixed = drawAlone({exact.get(), off.get()});
    EXPECT_EQ(renderer->drawCallsLastFrame(), 1);
    EXPECT_TRUE(showsTexels(mixed, {2, 2}, false));
    EXPECT_NEAR(colourAt(mixed, 44, 30).g, (left.g + right.g) / 2, 2);
}
