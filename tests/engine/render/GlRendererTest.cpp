#include "engine/render/gl/GlRenderer.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "GlTestFixture.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/AffineTransform.h"

using namespace engine;
using namespace engine::test;

namespace {

// A 2x2 texture, one colour per corner, so orientation mistakes show.
Ref<Texture2D> cornersTexture() {
    Image image = Image::blank(2, 2);
    const Color4B colours[4] = {red, green, blue, white};  // top-left, top-right, bottom-...
    for (int i = 0; i < 4; ++i) {
        uint8_t* p = image.pixel(i % 2, i / 2);
        p[0] = colours[i].r, p[1] = colours[i].g, p[2] = colours[i].b, p[3] = colours[i].a;
    }
    auto texture = Texture2D::createWithImage(std::move(image));
    texture->linearFilter = false;
    return texture;
}

}  // namespace

using GlRendererTest = GlTest;

TEST_F(GlRendererTest, TexturedTintedQuadLandsOnItsPixels) {
    struct Case {
        const char* name;
        Color4B tint;  // premultiplied
        Color4B topLeft, topRight, bottomLeft, bottomRight;
    };
    const Case cases[] = {
        {"plain", white, red, green, blue, white},
        {"tinted", {255, 0, 255, 255}, red, black, blue, {255, 0, 255, 255}},
        // Half opacity over the black frame: the premultiplied blend halves every channel.
        {"half opacity",
         {128, 128, 128, 128},
         {128, 0, 0, 255},
         {0, 128, 0, 255},
         {0, 0, 128, 255},
         {128, 128, 128, 255}},
    };
    auto texture = cornersTexture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderer->beginFrame({64, 64});
        Quad quad = rectQuad({16, 16, 32, 32}, c.tint);
        renderer->drawQuads(texture, BlendFunc::premultiplied(), {&quad, 1});
        renderer->endFrame();
        Image image = frame();
        ASSERT_EQ(image.width, 64);
        ASSERT_EQ(image.height, 64);
        EXPECT_PRED3(near, colourAt(image, 20, 44), c.topLeft, 2);
        EXPECT_PRED3(near, colourAt(image, 44, 44), c.topRight, 2);
        EXPECT_PRED3(near, colourAt(image, 20, 20), c.bottomLeft, 2);
        EXPECT_PRED3(near, colourAt(image, 44, 20), c.bottomRight, 2);
        EXPECT_EQ(colourAt(image, 8, 8), black);
        EXPECT_EQ(colourAt(image, 56, 56), black);
    }
}

// A run drawn without the tint while all its quads are white must take the tint again as soon
// as one quad of it is tinted, whichever comes first, drawn in one call or two, as quads or
// as points.
TEST_F(GlRendererTest, EveryQuadOfARunKeepsItsTint) {
    auto texture = solidTexture(4, 4, {200, 160, 80, 255});
    const Color4B magenta{255, 0, 255, 255};
    const Color4B plainTexel{200, 160, 80, 255}, tintedTexel{200, 0, 80, 255};
    struct Case {
        const char* name;
        Color4B left, right;  // the two squares' tints
        bool oneCall;
    };
    const Case cases[] = {
        {"white, then tinted, in one call", white, magenta, true},
        {"white, then tinted, in two calls", white, magenta, false},
        {"tinted, then white, in two calls", magenta, white, false},
        {"both white", white, white, true},
    };
    for (const Case& c : cases) {
        for (bool points : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (points ? " as points" : " as quads"));
            renderer->setPointSprites(points, 1);
            renderer->beginFrame({64, 64});
            const Quad quads[] = {rectQuad({8, 24, 16, 16}, c.left),
                                  rectQuad({40, 24, 16, 16}, c.right)};
            if (c.oneCall) {
                renderer->drawQuads(texture, BlendFunc::premultiplied(), quads);
            } else {
                renderer->drawQuads(texture, BlendFunc::premultiplied(), {&quads[0], 1});
                renderer->drawQuads(texture, BlendFunc::premultiplied(), {&quads[1], 1});
            }
            renderer->endFrame();
            Image image = frame();
            auto expected = [&](Color4B tint) { return tint == white ? plainTexel : tintedTexel; };
            EXPECT_PRED3(near, colourAt(image, 16, 32), expected(c.left), 2);
            EXPECT_PRED3(near, colourAt(image, 48, 32), expected(c.right), 2);
        }
    }
}

TEST_F(GlRendererTest, UntexturedQuadDrawsItsVertexColour) {
    renderer->beginFrame({64, 64});
    Quad quad = rectQuad({0, 0, 32, 64}, {0, 200, 0, 255});
    renderer->drawQuads(nullptr, BlendFunc::premultiplied(), {&quad, 1});
    renderer->endFrame();
    Image image = frame();
    EXPECT_EQ(colourAt(image, 10, 30), Color4B(0, 200, 0, 255));
    EXPECT_EQ(colourAt(image, 50, 30), black);
}

TEST_F(GlRendererTest, NonPowerOfTwoTextureIsSampled) {
    // ES 2 samples such textures only with clamping and without mipmaps; otherwise black.
    auto texture = solidTexture(3, 5, green);
    renderer->beginFrame({64, 64});
    Quad quad = rectQuad({0, 0, 64, 64});
    renderer->drawQuads(texture, BlendFunc::premultiplied(), {&quad, 1});
    renderer->endFrame();
    EXPECT_EQ(colourAt(frame(), 32, 32), green);
}

TEST_F(GlRendererTest, DesignAreaIsStretchedToTheDrawable) {
    open(200, 100);
    renderer->beginFrame({100, 100});  // exact fit: x doubled, y kept
    Quad quad = rectQuad({0, 50, 50, 50});
    renderer->drawQuads(nullptr, BlendFunc::premultiplied(), {&quad, 1});
    renderer->endFrame();
    Image image = frame();
    ASSERT_EQ(image.width, 200);
    ASSERT_EQ(image.height, 100);
    EXPECT_EQ(colourAt(image, 95, 95), white);
    EXPECT_EQ(colourAt(image, 105, 95), black);
    EXPECT_EQ(colourAt(image, 95, 45), black);
}

TEST_F(GlRendererTest, RotatedScaledQuadCoversTheTransformedRectangle) {
    // A 16x8 rectangle around the origin, scaled by 2 and rotated 30 degrees clockwise, at
    // (32, 32): the node transform a sprite would compute.
    const float angle = -30 * 3.14159265f / 180, scale = 2;
    AffineTransform transform{scale * std::cos(angle),
                              scale * std::sin(angle),
                              -scale * std::sin(angle),
                              scale * std::cos(angle),
                              32,
                              32};
    Quad quad = rectQuad({-8, -4, 16, 8});
    for (QuadVertex* v : {&quad.bl, &quad.br, &quad.tl, &quad.tr})
        v->pos = transform.apply(v->pos);
    renderer->beginFrame({64, 64});
    renderer->drawQuads(nullptr, BlendFunc::premultiplied(), {&quad, 1});
    renderer->endFrame();
    Image image = frame();

    AffineTransform inverse = transform.inverse();
    int checked = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            Vec2 local = inverse.apply({x + 0.5f, y + 0.5f});
            // Distance to the edge in local units; a pixel is up to 1/scale * 0.71 away.
            float margin = std::min(8 - std::abs(local.x), 4 - std::abs(local.y));
            if (std::abs(margin) < 0.75f) continue;
            Color4B expected = margin > 0 ? white : black;
            ASSERT_EQ(colourAt(image, x, y), expected) << "pixel " << x << "," << y;
            ++checked;
        }
    }
    EXPECT_GT(checked, 3500);
}

TEST_F(GlRendererTest, BatchesRunsOfTheSameTextureAndBlend) {
    auto a = solidTexture(4, 4, red);
    auto b = solidTexture(4, 4, green);
    struct Case {
        const char* name;
        bool alternateTexture;
        bool alternateBlend;
        int drawCalls;
    };
    const Case cases[] = {
        {"one texture", false, false, 1},
        {"alternating textures", true, false, 100},
        {"alternating blends", false, true, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderer->beginFrame({64, 64});
        for (int i = 0; i < 100; ++i) {
            Quad quad = rectQuad({float(i % 60), float(i / 2), 4, 4});
            Texture2D* texture = c.alternateTexture && i % 2 ? b.get() : a.get();
            BlendFunc blend =
                c.alternateBlend && i % 2 ? BlendFunc::additive() : BlendFunc::premultiplied();
            renderer->drawQuads(texture, blend, {&quad, 1});
        }
        renderer->endFrame();
        EXPECT_EQ(renderer->drawCallsLastFrame(), c.drawCalls);
    }
}

TEST_F(GlRendererTest, LargeBatchesSplitAtTheIndexLimitAndDrawEveryQuad) {
    renderer->setPointSprites(false);  // squares would go as points, which need no indices
    std::vector<Quad> quads(20000, rectQuad({0, 0, 1, 1}, transparent));
    quads.back() = rectQuad({60, 60, 4, 4}, blue);  // the last quad is in the second draw
    renderer->beginFrame({64, 64});
    renderer->drawQuads(nullptr, BlendFunc::premultiplied(), quads);
    renderer->endFrame();
    EXPECT_EQ(renderer->drawCallsLastFrame(), 2);
    EXPECT_EQ(colourAt(frame(), 62, 62), blue);
}

// A program no frame used between two scene changes is freed, and made again when a batch
// needs it: the points draw as before.
TEST_F(GlRendererTest, ProgramsIdleSinceTheLastReleaseAreFreedAndMadeAgainWhenNeeded) {
    std::vector<Quad> points(300, rectQuad({8, 8, 2, 2}, blue));
    auto drawPoints = [&] {
        renderer->beginFrame({64, 64});
        renderer->drawQuads(nullptr, BlendFunc::premultiplied(), points);
        renderer->endFrame();
    };
    auto drawPlain = [&] {
        renderer->beginFrame({64, 64});
        renderer->drawQuads(nullptr, BlendFunc::premultiplied(),
                            std::vector<Quad>{rectQuad({0, 0, 4, 4}, blue)});
        renderer->endFrame();
    };
    drawPoints();
    const size_t withPoints = renderer->compiledPrograms();
    renderer->releaseIdleResources();
    EXPECT_EQ(renderer->compiledPrograms(), withPoints) << "used since the start";
    drawPlain();
    renderer->releaseIdleResources();
    EXPECT_LT(renderer->compiledPrograms(), withPoints);
    EXPECT_GE(renderer->compiledPrograms(), 1u) << "the plain program stays";
    drawPoints();
    EXPECT_EQ(renderer->compiledPrograms(), withPoints);
    EXPECT_EQ(colourAt(frame(), 9, 9), blue);
}

// Batches of upright squares go to the GPU as one point each; the pixels must be those of the
// quads, whatever part of the texture they show, mirrored, tinted, off the pixel grid or scaled.
TEST_F(GlRendererTest, PointSpritesDrawThePixelsOfTheirQuads) {
    Image gradient = Image::blank(16, 16);  // every texel differs, so any shift shows
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            uint8_t* p = gradient.pixel(x, y);
            p[0] = uint8_t(x * 16), p[1] = uint8_t(y * 16), p[2] = uint8_t(255 - x * 8), p[3] = 255;
        }
    }
    auto linear = Texture2D::createWithImage(gradient);
    auto nearest = Texture2D::createWithImage(gradient);
    nearest->linearFilter = false;
    // A square in design units showing texels [u0, u1] x [v0, v1] (v down).
    auto square = [](float x, float y, float side, float u0, float v0, float u1, float v1,
                     Color4B tint = white) {
        return Quad{{{x, y}, u0, v1, tint},
                    {{x + side, y}, u1, v1, tint},
                    {{x, y + side}, u0, v0, tint},
                    {{x + side, y + side}, u1, v0, tint}};
    };
    struct Case {
        const char* name;
        Texture2D* texture;
        Size design;  // the frame is 64 x 64 pixels
        std::vector<Quad> quads;
    };
    const Case cases[] = {
        {"whole texture on the pixel grid",
         nearest.get(),
         {64, 64},
         {square(8, 8, 16, 0, 0, 1, 1)}},
        {"part of the texture, off the grid",
         linear.get(),
         {64, 64},
         {square(10.3f, 20.6f, 13.5f, 0.25f, 0.125f, 0.75f, 0.625f)}},
        {"mirrored both ways", nearest.get(), {64, 64}, {square(30, 4, 16, 1, 1, 0, 0)}},
        {"tinted and translucent",
         linear.get(),
         {64, 64},
         {square(4, 36, 20, 0, 0, 1, 1, {60, 30, 0, 128})}},
        {"design units of two pixels",
         nearest.get(),
         {32, 32},
         {square(3.25f, 5.5f, 8, 0, 0, 1, 1), square(16, 16, 12, 0.5f, 0, 1, 0.5f)}},
        {"many, overlapping",
         linear.get(),
         {64, 64},
         [&] {
             std::vector<Quad> many;
             for (int i = 0; i < 40; ++i)
                 many.push_back(square(float(i) * 1.37f, float(i % 9) * 5.1f, 9, 0, 0, 1, 1));
             return many;
         }()},
    };
    auto draw = [&](const Case& c, bool points) {
        renderer->setPointSprites(points, 1);
        renderer->beginFrame(c.design);
        renderer->drawQuads(c.texture, BlendFunc::premultiplied(), c.quads);
        renderer->endFrame();
        return frame();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image asQuads = draw(c, false), asPoints = draw(c, true);
        int differing = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                Color4B q = colourAt(asQuads, x, y), p = colourAt(asPoints, x, y);
                if (!near(q, p, 3) && differing++ < 3) {
                    std::ostringstream text;
                    text << "at " << x << "," << y << ": quads " << q << ", points " << p;
                    ADD_FAILURE() << text.str();
                }
            }
        }
        EXPECT_EQ(differing, 0);
    }

    // The point path is taken: 20,000 squares need two indexed draws as quads, one as points.
    std::vector<Quad> squares(20000, square(1, 1, 2, 0, 0, 1, 1));
    for (bool points : {false, true}) {
        renderer->setPointSprites(points);  // by default only for batches of many
        renderer->beginFrame({64, 64});
        renderer->drawQuads(linear.get(), BlendFunc::premultiplied(), squares);
        renderer->endFrame();
        EXPECT_EQ(renderer->drawCallsLastFrame(), points ? 1 : 2);
    }
}

TEST_F(GlRendererTest, ChangedTexturePixelsAreUploadedAgain) {
    auto texture = solidTexture(2, 2, red);
    Quad quad = rectQuad({0, 0, 64, 64});
    auto drawFrame = [&] {
        renderer->beginFrame({64, 64});
        renderer->drawQuads(texture, BlendFunc::premultiplied(), {&quad, 1});
        renderer->endFrame();
        return colourAt(frame(), 32, 32);
    };
    EXPECT_EQ(drawFrame(), red);
    for (size_t i = 0; i < texture->mutableImage().rgba.size(); i += 4) {
        texture->mutableImage().rgba[i] = 0;
        texture->mutableImage().rgba[i + 1] = 255;
    }
    EXPECT_EQ(drawFrame(), red) << "unchanged version: the GPU copy stays";
    texture->markDirty();
    EXPECT_EQ(drawFrame(), green);

    // Changed between two quads of one run: the first keeps the old pixels.
    Quad left = rectQuad({0, 0, 32, 64}), right = rectQuad({32, 0, 32, 64});
    renderer->beginFrame({64, 64});
    renderer->drawQuads(texture, BlendFunc::premultiplied(), {&left, 1});
    texture->mutableImage() = solidTexture(2, 2, blue)->image();
    texture->markDirty();
    renderer->drawQuads(texture, BlendFunc::premultiplied(), {&right, 1});
    renderer->endFrame();
    EXPECT_EQ(colourAt(frame(), 16, 32), green);
    EXPECT_EQ(colourAt(frame(), 48, 32), blue);
}

TEST_F(GlRendererTest, NearestAndLinearFiltering) {
    auto texture = cornersTexture();
    Quad quad = rectQuad({0, 0, 64, 64});
    // Just right of the centre of the top row: nearest shows green, linear mixes in red.
    auto sample = [&](bool linear) {
        texture->linearFilter = linear;
        renderer->beginFrame({64, 64});
        renderer->drawQuads(texture, BlendFunc::premultiplied(), {&quad, 1});
        renderer->endFrame();
        return colourAt(frame(), 34, 63);
    };
    EXPECT_EQ(sample(false), green);
    Color4B mixed = sample(true);
    EXPECT_GT(mixed.r, 60);
    EXPECT_GT(mixed.g, 60);
}

TEST_F(GlRendererTest, TextureOutlivesItsContextAndUploadsToTheNextOne) {
    auto texture = solidTexture(2, 2, blue);
    Quad quad = rectQuad({0, 0, 64, 64});
    renderer->beginFrame({64, 64});
    renderer->drawQuads(texture, BlendFunc::premultiplied(), {&quad, 1});
    renderer->endFrame();
    ASSERT_NE(texture->backend(), nullptr);

    open(64, 64);  // the first context is gone; its texture name must not be freed
    renderer->beginFrame({64, 64});
    renderer->drawQuads(texture, BlendFunc::premultiplied(), {&quad, 1});
    renderer->endFrame();
    EXPECT_EQ(colourAt(frame(), 32, 32), blue);
}

TEST_F(GlRendererTest, EmptyTextureDrawsNothing) {
    auto empty = Texture2D::createWithPremultiplied(Image{});
    Quad quad = rectQuad({0, 0, 64, 64});
    renderer->beginFrame({64, 64});
    renderer->drawQuads(empty, BlendFunc::premultiplied(), {&quad, 1});
    renderer->endFrame();
    EXPECT_EQ(renderer->drawCallsLastFrame(), 0);
    EXPECT_EQ(colourAt(frame(), 32, 32), black);
}

// A texture read from a file gives up its CPU pixels once uploaded; a renderer on a new
// context reads the file again and draws the same picture.
TEST_F(GlRendererTest, AFileTextureDrawsFromItsGpuCopyAndAgainOnANewContext) {
    const std::string path =
        ::testing::TempDir() + "gl-release-corners-" + std::to_string(::getpid()) + ".png";
    ASSERT_TRUE(cornersTexture()->image().savePng(path));  // opaque: premultiplied is straight
    Ref<Texture2D> texture = TextureCache::getInstance()->addImage(path);
    ASSERT_TRUE(texture);
    texture->linearFilter = false;
    for (int context = 0; context < 2; ++context) {
        SCOPED_TRACE(context == 0 ? "first context" : "new context");
        if (context == 1) open(64, 64);
        renderer->beginFrame({64, 64});
        Quad quad = rectQuad({16, 16, 32, 32});
        renderer->drawQuads(texture, BlendFunc::premultiplied(), {&quad, 1});
        renderer->endFrame();
        EXPECT_TRUE(texture->pixelsReleased());
        Image image = frame();
        EXPECT_PRED3(near, colourAt(image, 20, 44), red, 2);
        EXPECT_PRED3(near, colourAt(image, 44, 20), white, 2);
    }
    TextureCache::destroyInstance();
    std::remove(path.c_str());
}
