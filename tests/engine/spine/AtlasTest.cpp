/*
 * Parses atlas text into pages and regions and checks the texture coordinates, the page images
 * asked for and the handling of bad input. A fake loader stands in for real images: it records
 * each path requested and supplies a texture whose pixel size can serve as the page size. Broken
 * text gives null, while a page image that fails to load still gives an atlas whose regions lack a
 * texture.
 */
#include "engine/spine/Atlas.h"

#include <gtest/gtest.h>

#include "SpineFixture.h"

using namespace engine;
using spinetest::FakeTextures;
using spinetest::LogRecorder;

TEST(Atlas, ReadsRegionsWithTextureCoordinatesInThePage) {
    FakeTextures textures;
    Ref<Atlas> atlas = Atlas::createFromText(spinetest::kAtlas, "game/", textures.loader());
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->pages().size(), 1u);
    EXPECT_EQ(atlas->pages()[0].name, "figure.png");
    // The path asked for is the given prefix followed directly by the page name, so the prefix
    // carries its own slash.
    EXPECT_EQ(textures.requested, std::vector<std::string>{"game/figure.png"});
    ASSERT_EQ(atlas->regions().size(), 2u);

    const AtlasRegion* body = atlas->findRegion("body");
    ASSERT_TRUE(body);
    EXPECT_EQ(body->width, 20);
    EXPECT_FLOAT_EQ(body->u2, 20.0f / 64);
    EXPECT_FLOAT_EQ(body->v2, 10.0f / 32);
    EXPECT_NE(atlas->textureOf(*body), nullptr);

    // A rotated region covers its size turned on its side in the page.
    const AtlasRegion* arm = atlas->findRegion("arm");
    ASSERT_TRUE(arm);
    EXPECT_TRUE(arm->rotated);
    EXPECT_FLOAT_EQ(arm->u, 32.0f / 64);
    EXPECT_FLOAT_EQ(arm->v, 8.0f / 32);
    // The region starts at x 32, y 8 and takes 2 across and 4 down in the page, so it ends at 34
    // and 12.
    EXPECT_FLOAT_EQ(arm->u2, 34.0f / 64);
    EXPECT_FLOAT_EQ(arm->v2, 12.0f / 32);
    EXPECT_EQ(atlas->findRegion("nose"), nullptr);
}

TEST(Atlas, ReadsSeveralPagesTrimmingAndPageSizeFromTheTexture) {
    // A blank line ends the first page and the next name opens another. The head region gives
    // trimming data and carries an extra bounds line that must not make the read fail; b.png
    // leaves out its size.
    const char* text =
        "a.png\nsize: 128,128\nfilter: Linear,Linear\nhead\n  xy: 2, 4\n  size: 60, 40\n"
        "  orig: 64, 48\n  offset: 1, 3\n  index: 7\n  bounds: 1,2,3,4\n"
        "\nb.png\nformat: RGBA8888\nfoot\n  xy: 0, 0\n  size: 8, 8\n";
    FakeTextures textures;
    Ref<Atlas> atlas = Atlas::createFromText(text, "", textures.loader());
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->pages().size(), 2u);
    // b.png gave no size: the texture's pixels tell it.
    EXPECT_EQ(atlas->pages()[1].width, 64);
    EXPECT_EQ(atlas->pages()[1].height, 32);

    const AtlasRegion* head = atlas->findRegion("head");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->page, 0);
    EXPECT_EQ(head->originalWidth, 64);
    EXPECT_EQ(head->originalHeight, 48);
    EXPECT_EQ(head->offsetX, 1);
    EXPECT_EQ(head->offsetY, 3);
    EXPECT_EQ(head->index, 7);

    const AtlasRegion* foot = atlas->findRegion("foot");
    ASSERT_TRUE(foot);
    EXPECT_EQ(foot->page, 1);
    EXPECT_EQ(foot->originalWidth, 8);  // no orig: untrimmed
    // Divides by the 64 taken from the texture, so coordinates can only be worked out once the
    // page size is known.
    EXPECT_FLOAT_EQ(foot->u2, 8.0f / 64);
    EXPECT_FLOAT_EQ(foot->v2, 8.0f / 32);
}

TEST(Atlas, AMissingPageImageIsLoggedAndItsRegionsHaveNoTexture) {
    LogRecorder logs;
    // The loader gives null for every page, so callers of textureOf have to be ready for null even
    // with a region that was found.
    Ref<Atlas> atlas = Atlas::createFromText(
        spinetest::kAtlas, "x/", [](const std::string&) { return Ref<Texture2D>(); }, "f.atlas");
    ASSERT_TRUE(atlas);
    EXPECT_TRUE(logs.contains("x/figure.png"));
    EXPECT_EQ(atlas->textureOf(*atlas->findRegion("body")), nullptr);
}

TEST(Atlas, BrokenTextIsLoggedAndGivesNull) {
    struct Case {
        const char* what;
        std::string text;
    };
    // A valid page header, so that in the rows using it the fault lies in the region that follows.
    const std::string page = "p.png\nsize: 64,64\n";
    // The garbage row passes its length of 7, because a string built from the literal alone would
    // stop at the leading zero byte. The huge coordinate is made of digits only but does not fit a
    // 32-bit integer.
    const Case cases[] = {
        {"empty", ""},
        {"blank lines only", "\n\n  \n"},
        {"field before a page", "size: 64,64\np.png\n"},
        {"truncated pair", page + "r\n  xy: 1"},
        {"truncated after comma", page + "r\n  rotate: false\n  xy: 2,"},
        {"letters for numbers", page + "r\n  xy: a, b\n  size: 1, 1\n"},
        {"negative size", page + "r\n  xy: 0, 0\n  size: -5, 3\n"},
        {"huge coordinate", page + "r\n  xy: 99999999999, 1\n  size: 1, 1\n"},
        {"no xy", page + "r\n  size: 4, 4\n"},
        {"no size", page + "r\n  xy: 4, 4\n"},
        {"bad rotate", page + "r\n  rotate: maybe\n  xy: 0, 0\n  size: 1, 1\n"},
        {"bad index", page + "r\n  xy: 0, 0\n  size: 1, 1\n  index: x\n"},
        {"bad page size", "p.png\nsize: 10\n"},
        {"binary garbage", std::string("\x00\x01:\xff\xfe\n\x7f", 7)},
        {"number with trailing junk", page + "r\n  xy: 1x, 2\n  size: 1, 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogRecorder logs;
        FakeTextures textures;
        EXPECT_FALSE(Atlas::createFromText(c.text, "", textures.loader(), "bad.atlas"));
        EXPECT_TRUE(logs.contains("bad.atlas"));
        // The whole text has to be parsed before any page image is requested.
        EXPECT_TRUE(textures.requested.empty());  // nothing is loaded for a broken file
    }
}
