// Render textures with the null renderer: targets, drawing commands and the saved JPEG.

#include "engine/scene/RenderTexture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "RecordingRenderer.h"
#include "engine/assets/Image.h"
#include "harness/Harness.h"

using namespace engine;

TEST(RenderTexture, NodesVisitedBetweenBeginAndEndGoIntoTheTarget) {
    test::Harness h;
    test::RecordingRenderer r;
    // dab->visit() below is given no renderer, so the recorder has to be the director's before
    // anything is drawn.
    h.director().setRenderer(&r);
    auto rt = RenderTexture::create(64, 32);
    EXPECT_EQ(rt->pixelsWide(), 64);
    ASSERT_NE(rt->getSprite(), nullptr);
    EXPECT_EQ(rt->getSprite()->getContentSize(), (Size{64, 32}));
    EXPECT_TRUE(rt->getSprite()->isFlippedY()) << "targets are drawn bottom up";

    Image white = Image::blank(4, 4);  // a picture that shows: transparent ones draw nothing
    std::fill(white.rgba.begin(), white.rgba.end(), uint8_t(255));
    auto dab = Sprite::createWithTexture(Texture2D::createWithImage(std::move(white)));
    // Begin gives "push" and "clear", the visit gives "quads", and end gives "popTarget".
    rt->beginWithClear(1, 1, 1, 1);
    dab->visit();
    rt->end();
    EXPECT_EQ(r.commands, (std::vector<std::string>{"push", "clear", "quads", "popTarget"}));
    // The recorder is a local variable, so the harness's renderer goes back in before it is
    // destroyed.
    h.director().setRenderer(&h.renderer());
}

TEST(RenderTexture, SaveToFileWritesAJpegIntoTheWritableDirectoryOnly) {
    test::Harness h;
    auto rt = RenderTexture::create(64, 32);
    ASSERT_TRUE(rt->saveToFile("sketchbook_1.jpg"));
    std::string path = h.writableDir() + "sketchbook_1.jpg";
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration; the {} is the
    // end-of-stream iterator.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8) << "a JPEG";
    Image decoded = Image::decode(bytes, path);
    EXPECT_EQ(decoded.width, 64);
    EXPECT_EQ(decoded.height, 32);

    // In "a/../../b.jpg" the first ".." only cancels "a" and the second leaves the directory, so
    // looking at the start of the name is not enough.
    for (const char* bad : {"../escaped.jpg", "/tmp/absolute.jpg", "a/../../b.jpg", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(rt->saveToFile(bad));
    }
    // A false result alone would not prove that nothing was written.
    EXPECT_FALSE(std::filesystem::exists(h.writableDir() + "../escaped.jpg"));
}
