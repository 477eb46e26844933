/*
 * Draws into offscreen render targets and checks the results pixel by pixel, either read back
 * through readTargetPixels or shown in a frame. Each target is pushed, cleared, drawn to and
 * popped, and pushes nest, with a pop returning to whatever was drawn to before. Quads are placed
 * with y pointing up while images count rows from the top, so a point at height y in a target of
 * height h is looked up in row h - 1 - y.
 */
#include "engine/render/gl/GlRenderTarget.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "GlTestFixture.h"

using namespace engine;
using namespace engine::test;

namespace {

// A file that cannot be opened gives an empty vector, which then shows up as a wrong size after
// decoding.
std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Returns the stored bytes as they are, so colours from a target are still premultiplied.
Color4B imagePixel(const Image& image, int x, int yDown) {
    const uint8_t* p = image.pixel(x, yDown);
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace

using GlRenderTargetTest = GlTest;

TEST_F(GlRenderTargetTest, EraserClearsWhereTheDabIsOpaque) {
    auto target = renderer->createRenderTarget(48, 32);
    auto dab = discTexture(16);
    renderer->pushTarget(target);
    renderer->clearTarget({0, 0, 1, 1});
    // Covers 8 to 24 in both directions, so (16, 16) is the middle of the disc and (9, 9) lies
    // inside the quad but outside the disc.
    Quad quad = rectQuad({8, 8, 16, 16});
    renderer->drawQuads(dab, BlendFunc::eraser(), {&quad, 1});
    renderer->popTarget();

    Image pixels;
    ASSERT_TRUE(renderer->readTargetPixels(target, pixels));
    ASSERT_EQ(pixels.width, 48);
    ASSERT_EQ(pixels.height, 32);
    EXPECT_EQ(imagePixel(pixels, 16, 31 - 16), transparent) << "the dab's centre";
    EXPECT_EQ(imagePixel(pixels, 40, 16), blue) << "away from the dab";
    EXPECT_EQ(imagePixel(pixels, 9, 31 - 9), blue) << "the dab's transparent corner";
}

TEST_F(GlRenderTargetTest, PixelsReadBackPremultipliedRowsFromTheTop) {
    auto target = renderer->createRenderTarget(32, 32);
    renderer->pushTarget(target);
    renderer->clearTarget({1, 1, 1, 0.5f});  // half-transparent white, stored premultiplied
    Quad bottomLeft = rectQuad({0, 0, 8, 8}, red);
    renderer->drawQuads(nullptr, BlendFunc::premultiplied(), {&bottomLeft, 1});
    renderer->popTarget();

    Image pixels;
    ASSERT_TRUE(renderer->readTargetPixels(target, pixels));
    // Row 29 from the top is height 2 from the bottom (31 - 29), inside the 8 high red quad.
    EXPECT_EQ(imagePixel(pixels, 2, 29), red) << "drawn at the bottom, read at the bottom";
    // White at half alpha is stored as 0.5 * 255 = 127.5 in every channel, hence the tolerance of
    // 1 for rounding.
    EXPECT_PRED3(near, imagePixel(pixels, 20, 5), Color4B(128, 128, 128, 128), 1);
}

TEST_F(GlRenderTargetTest, SavedJpegHasThePaintedColourAtThePaintedSpot) {
    auto target = renderer->createRenderTarget(96, 64);
    renderer->pushTarget(target);
    renderer->clearTarget({1, 1, 1, 1});
    Quad paint = rectQuad({8, 8, 24, 24}, {200, 30, 40, 255});
    renderer->drawQuads(nullptr, BlendFunc::premultiplied(), {&paint, 1});
    renderer->popTarget();

    Image pixels;
    ASSERT_TRUE(renderer->readTargetPixels(target, pixels));
    // The process id keeps test runs at the same time from writing to one another's file.
    std::string path = testing::TempDir() + "gl_target_" + std::to_string(::getpid()) + ".jpg";
    ASSERT_TRUE(pixels.saveJpeg(path));
    Image decoded = Image::decode(readFile(path), path);
    // Removed before the assertions, so a failing one leaves no file behind.
    std::remove(path.c_str());
    ASSERT_EQ(decoded.width, 96);
    ASSERT_EQ(decoded.height, 64);
    // JPEG is lossy, so colours may be off by 12. Both samples lie well away from the edge of the
    // paint, where compression blurs most.
    EXPECT_PRED3(near, imagePixel(decoded, 20, 63 - 20), Color4B(200, 30, 40, 255), 12);
    EXPECT_PRED3(near, imagePixel(decoded, 70, 20), white, 12);
}

TEST_F(GlRenderTargetTest, TargetTextureDrawsUprightWithFlippedV) {
    auto target = renderer->createRenderTarget(16, 16);
    renderer->pushTarget(target);
    renderer->clearTarget({0, 0, 0, 0});
    Quad lowerHalf = rectQuad({0, 0, 16, 8}, red);
    renderer->drawQuads(nullptr, BlendFunc::premultiplied(), {&lowerHalf, 1});
    renderer->popTarget();

    Ref<Texture2D> texture = target->texture();
    EXPECT_TRUE(texture->gpuOnly);
    EXPECT_EQ(texture->pixelsWide(), 16);
    target.reset();  // the texture keeps its GPU copy on its own

    Quad sprite = rectQuad({0, 0, 64, 64});
    // OpenGL keeps a target's bottom row first, while pictures are loaded top row first, so v is
    // turned round to draw the target upright.
    for (QuadVertex* v : {&sprite.bl, &sprite.br, &sprite.tl, &sprite.tr})
        v->v = 1 - v->v;
    renderer->beginFrame({64, 64});
    renderer->drawQuads(texture, BlendFunc::premultiplied(), {&sprite, 1});
    renderer->endFrame();
    Image image = frame();
    // The 16 pixel target is drawn 64 high, so its red lower 8 rows fill heights 0 to 32: height
    // 10 is red, and 54 shows the frame's black through the transparent half.
    EXPECT_EQ(colourAt(image, 32, 10), red);
    EXPECT_EQ(colourAt(image, 32, 54), black);
}

TEST_F(GlRenderTargetTest, TargetsNestAndRestoreTheFrame) {
    auto outer = renderer->createRenderTarget(8, 8);
    auto inner = renderer->createRenderTarget(4, 4);
    renderer->beginFrame({64, 64});
    Quad left = rectQuad({0, 0, 32, 64}, green);
    // Drawn before the targets are pushed, so it also proves that switching to them and back keeps
    // what the frame already holds.
    renderer->drawQuads(nullptr, BlendFunc::premultiplied(), {&left, 1});
    renderer->pushTarget(outer);
    renderer->clearTarget({1, 0, 0, 1});
    renderer->pushTarget(inner);
    renderer->clearTarget({0, 0, 1, 1});
    renderer->popTarget();
    Quad corner = rectQuad({0, 0, 2, 2}, green);  // outer's own 8x8 coordinates
    renderer->drawQuads(nullptr, BlendFunc::premultiplied(), {&corner, 1});
    renderer->popTarget();
    Quad right = rectQuad({32, 0, 32, 64}, blue);  // design coordinates again
    renderer->drawQuads(nullptr, BlendFunc::premultiplied(), {&right, 1});
    renderer->endFrame();

    Image image = frame();
    EXPECT_EQ(colourAt(image, 10, 10), green);
    EXPECT_EQ(colourAt(image, 50, 50), blue);
    Image outerPixels, innerPixels;
    ASSERT_TRUE(renderer->readTargetPixels(outer, outerPixels));
    ASSERT_TRUE(renderer->readTargetPixels(inner, innerPixels));
    // The 2x2 corner fills rows 6 and 7 of the outer target. Had the pop left the frame's 64 unit
    // coordinates in force, it would have shrunk to a quarter of a pixel (2 * 8 / 64) and been
    // missing here.
    EXPECT_EQ(imagePixel(outerPixels, 0, 7), green);
    EXPECT_EQ(imagePixel(outerPixels, 6, 1), red);
    EXPECT_EQ(imagePixel(innerPixels, 1, 1), blue);
}

TEST_F(GlRenderTargetTest, ForeignTargetsAreRefusedSafely) {
    // Made directly with an empty Lifetime instead of by this renderer, so the renderer must not
    // treat it as its own.
    auto foreign = make<GlRenderTarget>(GlContext::Lifetime{}, 4, 4);
    Image pixels;
    EXPECT_FALSE(renderer->readTargetPixels(foreign, pixels));
    EXPECT_FALSE(renderer->readTargetPixels(nullptr, pixels));
    renderer->beginFrame({64, 64});
    // Even a refused push takes a level: drawing is dropped until the matching pop, instead of
    // landing in the frame and turning it red.
    renderer->pushTarget(nullptr);
    Quad quad = rectQuad({0, 0, 64, 64}, red);
    renderer->drawQuads(nullptr, BlendFunc::premultiplied(), {&quad, 1});  // dropped
    renderer->popTarget();
    renderer->popTarget();  // one too many: ignored
    renderer->endFrame();
    EXPECT_EQ(colourAt(frame(), 32, 32), black);
}
