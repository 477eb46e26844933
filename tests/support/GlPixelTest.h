#pragma once
// A game fixture whose frames can be drawn through the GL renderer on a headless EGL context,
// for the tests that check what a child sees. Fixture must have a test::Harness named h.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/assets/FileUtils.h"
#include "engine/assets/Image.h"
#include "engine/render/gl/EglContext.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/runtime/Director.h"

namespace testsupport {

// The design size, which is the frame's size in pixels.
constexpr int kFrameWidth = 1024, kFrameHeight = 614;

struct Rgb {
    int r, g, b;
};

// (x, y) with y up from the image's bottom, the way the scene's coordinates run.
inline Rgb pixelAt(const engine::Image& image, int x, int yUp) {
    const uint8_t* p = image.pixel(x, image.height - 1 - yUp);
    return {p[0], p[1], p[2]};
}

inline bool near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

inline engine::Image loadImage(const std::string& file) {
    return engine::Image::decode(engine::FileUtils::getInstance()->getDataFromFile(file), file);
}

// <VARIABLE>=DIR keeps `image` as DIR/<name>.png for a look.
inline void keepForALook(const char* variable, const engine::Image& image,
                         const std::string& name) {
    if (const char* dir = std::getenv(variable))
        image.savePng(std::string(dir) + "/" + name + ".png");
}

template <class Fixture>
class GlPixelTest : public Fixture {
  protected:
    void SetUp() override {
        context = std::make_unique<engine::EglContext>(kFrameWidth, kFrameHeight);
        if (!context->isValid()) GTEST_SKIP() << "no surfaceless EGL context on this machine";
        renderer = std::make_unique<engine::GlRenderer>(*context);
        ASSERT_TRUE(renderer->isValid());
    }
    // The director lets go of the GL renderer, and the renderer of its GL objects, while the
    // context still lives.
    void TearDown() override {
        if (engine::Director::instanceIfExists()) useNullRenderer();
        renderer.reset();
        context.reset();
    }

    void useGlRenderer() { this->h.director().setRenderer(renderer.get()); }
    void useNullRenderer() { this->h.director().setRenderer(&this->h.renderer()); }

    // The last frame the GL renderer drew.
    engine::Image readFrame() {
        engine::Image image;
        EXPECT_TRUE(renderer->readFramePixels(image));
        return image;
    }

    // One frame through GL, then back to the null renderer: the steps between frames draw
    // nothing, which keeps the tests fast on a software rasteriser.
    engine::Image drawFrame() {
        useGlRenderer();
        this->h.frames(1);
        engine::Image image = readFrame();
        useNullRenderer();
        return image;
    }

    std::unique_ptr<engine::EglContext> context;
    std::unique_ptr<engine::GlRenderer> renderer;
};

}  // namespace testsupport
