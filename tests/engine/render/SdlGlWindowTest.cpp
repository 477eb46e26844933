#include "engine/render/gl/SdlGlWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "GlTestFixture.h"

using namespace engine;
using namespace engine::test;

// SDL opens a D-Bus connection when a display is around and never frees it; the leak checker
// of sanitizer builds is told so instead of failing these tests under Xvfb.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace {

class SdlGlWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // SDL's offscreen driver gives the same kind of GLES context through EGL, without
        // depending on a display or a window manager that resizes late.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // Video and the GL library stay loaded for the whole program: every shut-down of the
        // driver's display leaks a little inside Mesa, which the leak checker would blame here.
        static const bool videoKept =
            SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
        (void)videoKept;
        window = std::make_unique<SdlGlWindow>("test", 64, 48);
        if (!window->isValid()) GTEST_SKIP() << "no SDL window with a GLES 2 context here";
        renderer = std::make_unique<GlRenderer>(*window);
        ASSERT_TRUE(renderer->isValid());
    }

    void TearDown() override {
        renderer.reset();
        window.reset();
    }

    // A frame of the design size with the left (or right) half red.
    Image drawHalfRed(Size design, bool left = true) {
        renderer->beginFrame(design);
        float half = design.width / 2;
        Quad quad = rectQuad({left ? 0 : half, 0, half, design.height}, red);
        renderer->drawQuads(nullptr, BlendFunc::premultiplied(), {&quad, 1});
        renderer->endFrame();
        Image image;
        EXPECT_TRUE(renderer->readFramePixels(image));
        return image;
    }

    std::unique_ptr<SdlGlWindow> window;
    std::unique_ptr<GlRenderer> renderer;
};

}  // namespace

TEST_F(SdlGlWindowTest, FinishedFrameCanBeReadBack) {
    Image image = drawHalfRed({1024, 614});
    PixelSize drawable = window->drawableSize();
    ASSERT_EQ(image.width, drawable.width);
    ASSERT_EQ(image.height, drawable.height);
    EXPECT_EQ(colourAt(image, 2, 2), red);
    EXPECT_EQ(colourAt(image, image.width - 3, image.height - 3), black);
    EXPECT_EQ(renderer->drawCallsLastFrame(), 1);

    renderer->presentPendingFrame();  // shown now: the next frame must still start clean
    Image next = drawHalfRed({1024, 614}, false);
    EXPECT_EQ(colourAt(next, 2, 2), black);
    EXPECT_EQ(colourAt(next, next.width - 3, 2), red);
}

TEST_F(SdlGlWindowTest, ResizedWindowGivesFramesOfTheNewSize) {
    window->resize(80, 40);
    PixelSize drawable = window->drawableSize();
    if (drawable == PixelSize{64, 48}) GTEST_SKIP() << "this video driver does not resize";
    Image image = drawHalfRed({1024, 614});
    EXPECT_EQ(image.width, drawable.width);
    EXPECT_EQ(image.height, drawable.height);
    EXPECT_EQ(colourAt(image, image.width / 2 - 2, 2), red);
    EXPECT_EQ(colourAt(image, image.width / 2 + 2, 2), black);
}
