/*
 * Gives render tests a live GL setup and the means to check its output pixel by pixel. Tests build
 * quads with textures or plain colours, draw them through the fixture's renderer, read the frame
 * back as an image and compare single pixels against named colours. Positions have y pointing up
 * while image rows run downwards, so texture coordinates and pixel lookups each flip y. The
 * renderer is built on the context, so it is created after the context and destroyed before it.
 */
#pragma once
// A headless GL context and renderer per test, plus helpers to build quads and read pixels.
// Tests skip when this machine has no surfaceless EGL.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/render/gl/EglContext.h"
#include "engine/render/gl/GlRenderer.h"

namespace engine::test {

// Corners go bottom left, bottom right, top left, top right. The v coordinate is 1 at minY and 0
// at maxY, so the first image row ends up at the top of the rectangle.
inline Quad rectQuad(Rect r, Color4B colour = {255, 255, 255, 255}) {
    return {{{r.minX(), r.minY()}, 0, 1, colour},
            {{r.maxX(), r.minY()}, 1, 1, colour},
            {{r.minX(), r.maxY()}, 0, 0, colour},
            {{r.maxX(), r.maxY()}, 1, 0, colour}};
}

// A premultiplied texture in one colour (given straight).
inline Ref<Texture2D> solidTexture(int w, int h, Color4B c) {
    Image image = Image::blank(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = image.pixel(x, y);
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    return Texture2D::createWithImage(std::move(image));
}

// An opaque white disc on transparency, filling the texture.
inline Ref<Texture2D> discTexture(int size) {
    Image image = Image::blank(size, size);
    float r = size / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The test uses the pixel's centre. With size 4 the radius is 2: the corner pixel's
            // centre is about 2.12 away and stays transparent, while its neighbour at about 1.58
            // is filled.
            if (std::hypot(x + 0.5f - r, y + 0.5f - r) <= r) {
                uint8_t* p = image.pixel(x, y);
                p[0] = p[1] = p[2] = p[3] = 255;
            }
        }
    }
    return Texture2D::createWithImage(std::move(image));
}

inline Color4B colourAt(const Image& image, int x, int yUp) {
    // With a height of 64, yUp 0 reads row 63, the bottom one.
    const uint8_t* p = image.pixel(x, image.height - 1 - yUp);
    return {p[0], p[1], p[2], p[3]};
}

// Each channel, alpha included, may differ by the tolerance: 253 matches 255 by default, 252 does
// not.
inline bool near(Color4B a, Color4B b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& os, Color4B c) {
    return os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}

constexpr Color4B black{0, 0, 0, 255};
constexpr Color4B white{255, 255, 255, 255};
constexpr Color4B red{255, 0, 0, 255};
constexpr Color4B green{0, 255, 0, 255};
constexpr Color4B blue{0, 0, 255, 255};
constexpr Color4B transparent{0, 0, 0, 0};

class GlTest : public ::testing::Test {
  protected:
    void SetUp() override { open(64, 64); }

    // A test may call this again for another size; the old renderer goes first because it was
    // built on the old context. A skip or a failed assertion returns from here only, but when it
    // happens in SetUp, gtest does not run the test body.
    void open(int width, int height) {
        renderer.reset();
        context = std::make_unique<EglContext>(width, height);
        if (!context->isValid()) GTEST_SKIP() << "no surfaceless EGL context on this machine";
        renderer = std::make_unique<GlRenderer>(*context);
        ASSERT_TRUE(renderer->isValid());
    }

    void TearDown() override {
        renderer.reset();
        context.reset();
    }

    Image frame() {
        Image image;
        // A failed read marks the test as failed but does not stop it; the caller still gets the
        // image.
        EXPECT_TRUE(renderer->readFramePixels(image));
        return image;
    }

    // Declared before the renderer, so that it is also destroyed after it.
    std::unique_ptr<EglContext> context;
    std::unique_ptr<GlRenderer> renderer;
};

}  // namespace engine::test
