/*
 * Checks how sprite sheets, plist files that describe named rects in a texture, become frames in a
 * shared cache. The helpers build plist text, which a test writes to a temporary directory or
 * passes in from memory; loading resolves the sheet and its texture, and the frames are then
 * looked up by name. Several tests follow which sheet owns a frame, since that decides what
 * removal and reloading do. Broken sheets must be logged and lose only the frames that cannot be
 * read. The frame, texture and file caches are all destroyed after each test.
 */
#include "engine/assets/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "tests/engine/assets/TestFiles.h"

using namespace engine;
using enginetest::LogCapture;
using enginetest::TempDir;
using enginetest::writeFile;

namespace {

// Wraps the frame entries in a complete document. With no metadata the whole key is left out,
// which makes the loader find the texture in another way. The text goes in without escaping, so
// callers must pass well-formed XML unless the document is meant to be broken.
std::string plist(const std::string& frames, const std::string& metadata = "") {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict><key>frames</key><dict>)" +
           frames + "</dict>" +
           (metadata.empty() ? "" : "<key>metadata</key><dict>" + metadata + "</dict>") +
           "</dict></plist>";
}

std::string frame(const std::string& name, const std::string& body) {
    return "<key>" + name + "</key><dict>" + body + "</dict>";
}

// Five entries that load as six frames, since `modern.png` also lists an alias. They cover nested
// rects, a flat list of four numbers, and a second set of key names. `flat.png` gives only its
// rect, so the rest must come from defaults. `turned.png` keeps its unturned size of 30x8 but
// covers 8x30 in the texture, which fits the height of 32.
const std::string kHeroFrames =
    frame("plain.png",
          "<key>frame</key><string>{{0,0},{16,16}}</string><key>offset</key><string>{0,0}</string>"
          "<key>rotated</key><false/><key>sourceColorRect</key><string>{{0,0},{16,16}}</string>"
          "<key>sourceSize</key><string>{16,16}</string>") +
    frame("trimmed.png",
          "<key>frame</key><string>{{16,0},{10,12}}</string>"
          "<key>offset</key><string>{2,-1.5}</string><key>rotated</key><false/>"
          "<key>sourceColorRect</key><string>{{7,2},{10,12}}</string>"
          "<key>sourceSize</key><string>{20,20}</string>") +
    frame("turned.png",
          "<key>frame</key><string>{{32,0},{30,8}}</string><key>rotated</key><true/>"
          "<key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{30,8}</string>") +
    frame("flat.png", "<key>frame</key><string>{48,0,16,16}</string>") +
    frame("modern.png",
          "<key>aliases</key><array><string>alias.png</string></array>"
          "<key>spriteOffset</key><string>{1,1}</string>"
          "<key>spriteSourceSize</key><string>{12,12}</string>"
          "<key>textureRect</key><string>{{40,16},{10,10}}</string>"
          "<key>textureRotated</key><false/>");

// Provides a 64x32 texture and a sheet beside it in `sheets`. The size matters, because rects are
// checked against it when a sheet is loaded.
class SpriteFrameCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The directory has to exist before the picture is saved into it, as saving does not
        // create parents.
        std::filesystem::create_directories(dir / "sheets");
        ASSERT_TRUE(Image::blank(64, 32).savePng(dir / "sheets/hero.png"));
        writeFile(dir / "sheets/hero.plist",
                  plist(kHeroFrames,
                        "<key>format</key><integer>2</integer>"
                        "<key>textureFileName</key><string>hero.png</string>"));
        // Only the root is searched, so the bare `hero.png` named in the metadata cannot be found
        // from here.
        FileUtils::getInstance()->setSearchPaths({dir.path()});
    }
    // Frames refer to textures, and textures are loaded through the file lookup, so the caches are
    // destroyed in that order.
    void TearDown() override {
        SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
        FileUtils::destroyInstance();
    }

    static SpriteFrameCache* cache() { return SpriteFrameCache::getInstance(); }

    TempDir dir;
    LogCapture logs;
};

TEST_F(SpriteFrameCacheTest, ReadsRectFormsRotatedAndTrimmedFrames) {
    // The texture is found beside the plist, not through the search path.
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheets/hero.plist"));
    // The texture cache uses the full path as its key, even though the sheet was asked for by a
    // relative one.
    Texture2D* texture = TextureCache::getInstance()->getTextureForKey(dir / "sheets/hero.png");
    ASSERT_NE(texture, nullptr);

    // The rect of a rotated frame keeps its unturned width and height. A frame without its own
    // original size takes that of its rect, as `flat.png` shows, and an alias has the same values
    // as the frame it belongs to.
    struct Expected {
        const char* name;
        Rect rect;
        bool rotated;
        Vec2 offset;
        Size original;
    } cases[] = {
        {"plain.png", {0, 0, 16, 16}, false, {0, 0}, {16, 16}},
        {"trimmed.png", {16, 0, 10, 12}, false, {2, -1.5f}, {20, 20}},
        {"turned.png", {32, 0, 30, 8}, true, {0, 0}, {30, 8}},
        {"flat.png", {48, 0, 16, 16}, false, {0, 0}, {16, 16}},
        {"modern.png", {40, 16, 10, 10}, false, {1, 1}, {12, 12}},
        {"alias.png", {40, 16, 10, 10}, false, {1, 1}, {12, 12}},
    };
    for (const auto& c : cases) {
        SpriteFrame* f = cache()->getSpriteFrameByName(c.name);
        // ASSERT stops the test here, because the lines below use the pointer.
        ASSERT_NE(f, nullptr) << c.name;
        EXPECT_EQ(f->getRect(), c.rect) << c.name;
        EXPECT_EQ(f->isRotated(), c.rotated) << c.name;
        EXPECT_EQ(f->getOffset(), c.offset) << c.name;
        EXPECT_EQ(f->getOriginalSize(), c.original) << c.name;
        EXPECT_EQ(f->getTexture(), texture) << c.name;
    }
    EXPECT_EQ(cache()->frameCount(), 6u);
    EXPECT_TRUE(logs.lines.empty());
}

TEST_F(SpriteFrameCacheTest, ReadsTheOlderKeysWithTheTextureGiven) {
    // This sheet gives its rect as four separate numbers, as integers or reals, and has no
    // rotation key, which means not rotated. It has no metadata either, so the texture is passed
    // in the call. The original width of -10 comes out as 10 because the sign is dropped.
    writeFile(dir / "old.plist",
              plist(frame("old.png",
                          "<key>x</key><integer>0</integer><key>y</key><integer>16</integer>"
                          "<key>width</key><integer>8</integer><key>height</key><real>8</real>"
                          "<key>offsetX</key><real>1</real><key>offsetY</key><real>2</real>"
                          "<key>originalWidth</key><integer>-10</integer>"
                          "<key>originalHeight</key><integer>10</integer>")));
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("old.plist", "sheets/hero.png"));
    SpriteFrame* f = cache()->getSpriteFrameByName("old.png");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getRect(), Rect(0, 16, 8, 8));
    EXPECT_EQ(f->getOffset(), Vec2(1, 2));
    EXPECT_EQ(f->getOriginalSize(), Size(10, 10));
    EXPECT_FALSE(f->isRotated());
}

TEST_F(SpriteFrameCacheTest, TextureDefaultsToThePlistNameWithoutMetadata) {
    // Without metadata the texture is the plist's own path with the ending changed, so
    // `sheets/bare.plist` leads to `sheets/bare.png`.
    writeFile(dir / "sheets/bare.plist", plist(kHeroFrames));
    ASSERT_TRUE(Image::blank(64, 32).savePng(dir / "sheets/bare.png"));
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheets/bare.plist"));
    EXPECT_EQ(cache()->getSpriteFrameByName("plain.png")->getTexture(),
              TextureCache::getInstance()->getTextureForKey(dir / "sheets/bare.png"));
}

TEST_F(SpriteFrameCacheTest, LoadingASheetTwiceKeepsTheFirstFrames) {
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheets/hero.plist"));
    SpriteFrame* first = cache()->getSpriteFrameByName("plain.png");
    // The same sheet, now by its absolute path. It must be recognised as loaded, or new frames
    // would replace the ones that callers already hold pointers to.
    ASSERT_TRUE(cache()->addSpriteFramesWithFile(dir / "sheets/hero.plist", "sheets/hero.png"));
    EXPECT_EQ(cache()->getSpriteFrameByName("plain.png"), first);
    EXPECT_EQ(cache()->frameCount(), 6u);
    EXPECT_TRUE(cache()->isSpriteFramesWithFileLoaded("sheets/hero.plist"));
}

TEST_F(SpriteFrameCacheTest, RemovingOneFileKeepsTheOthersAndFramesItNoLongerOwns) {
    // `flat.png` is also in the hero sheet, with another rect. Loading this sheet second replaces
    // that frame and takes over its ownership.
    writeFile(dir / "b.plist",
              plist(frame("b.png", "<key>frame</key><string>{{0,0},{4,4}}</string>") +
                    frame("flat.png", "<key>frame</key><string>{{0,0},{8,8}}</string>")));
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheets/hero.plist"));
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("b.plist", "sheets/hero.png"));
    EXPECT_EQ(cache()->getSpriteFrameByName("flat.png")->getRect(), Rect(0, 0, 8, 8))
        << "the later sheet's frame wins";

    cache()->removeSpriteFramesFromFile("sheets/hero.plist");
    EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded("sheets/hero.plist"));
    // The two sheets gave 7 distinct names. Hero still owned 5 of them, so `b.png` and the
    // replaced `flat.png` are left.
    EXPECT_EQ(cache()->frameCount(), 2u);
    EXPECT_NE(cache()->getSpriteFrameByName("b.png"), nullptr);
    EXPECT_NE(cache()->getSpriteFrameByName("flat.png"), nullptr);

    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheets/hero.plist"));
    // Hero adds its six names again, but `flat.png` is already there, so the count is 2 + 5 = 7.
    EXPECT_EQ(cache()->frameCount(), 7u);
    cache()->removeSpriteFrames();
    EXPECT_EQ(cache()->frameCount(), 0u);
    // Removing all frames also forgets which sheets were loaded; otherwise a later load could be
    // skipped with the cache empty.
    EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded("b.plist"));
}

TEST_F(SpriteFrameCacheTest, RemovingAFrameLetsTheSheetLoadItAgain) {
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheets/hero.plist"));
    // A sheet that has lost a frame must no longer count as completely loaded, or the second load
    // would be skipped and the frame would stay missing.
    cache()->removeSpriteFrameByName("turned.png");
    EXPECT_EQ(cache()->frameCount(), 5u);
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheets/hero.plist"));
    EXPECT_NE(cache()->getSpriteFrameByName("turned.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, RemoveUnusedKeepsFramesHeldElsewhere) {
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheets/hero.plist"));
    // The Ref adds a reference besides the cache's own, and that is what marks this frame as used.
    // The other five are held by the cache alone and go.
    Ref<SpriteFrame> held = cache()->getSpriteFrameByName("trimmed.png");
    cache()->removeUnusedSpriteFrames();
    EXPECT_EQ(cache()->frameCount(), 1u);
    EXPECT_EQ(cache()->getSpriteFrameByName("trimmed.png"), held.get());
}

TEST_F(SpriteFrameCacheTest, FramesAddedOneByOne) {
    Ref<Texture2D> texture = TextureCache::getInstance()->addImage("sheets/hero.png");
    // Made from a texture alone, the frame covers all of it, so its rect and original size are
    // both 64x32.
    cache()->addSpriteFrame(SpriteFrame::createWithTexture(texture), "whole");
    // A null frame is ignored and does not take up a name, which the count of 1 confirms.
    cache()->addSpriteFrame(nullptr, "nothing");
    SpriteFrame* whole = cache()->getSpriteFrameByName("whole");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->getRect(), Rect(0, 0, 64, 32));
    EXPECT_EQ(whole->getOriginalSize(), Size(64, 32));
    EXPECT_EQ(cache()->frameCount(), 1u);
}

TEST_F(SpriteFrameCacheTest, MissingFrameIsLoggedOnceAndNull) {
    EXPECT_EQ(cache()->getSpriteFrameByName("ghost.png"), nullptr);
    // The second miss still returns null but must not log the name again.
    EXPECT_EQ(cache()->getSpriteFrameByName("ghost.png"), nullptr);
    EXPECT_EQ(logs.count("ghost.png"), 1u);
}

TEST_F(SpriteFrameCacheTest, MissingSheetOrTextureAddsNothing) {
    EXPECT_FALSE(cache()->addSpriteFramesWithFile("nope.plist"));
    // The sheet itself is good and only the texture is missing. It must not be marked as loaded,
    // so that a later call with a valid texture can still load it.
    EXPECT_FALSE(cache()->addSpriteFramesWithFile("sheets/hero.plist", "nope.png"));
    EXPECT_EQ(cache()->frameCount(), 0u);
    EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded("sheets/hero.plist"));
    EXPECT_EQ(logs.count("nope.plist"), 1u);
    EXPECT_GE(logs.count("nope.png"), 1u);
}

// Each document goes in as sheets/hero.plist over the 64x32 texture.
TEST_F(SpriteFrameCacheTest, BrokenSheetsAreLoggedAndNeverCrash) {
    // This valid frame comes first in the documents whose fault is limited to one entry, and must
    // survive there. In the truncated document it is lost too, although its text is complete,
    // because the XML as a whole does not parse.
    const std::string good = frame("good.png", "<key>frame</key><string>{{0,0},{4,4}}</string>");
    const std::string full = plist(good + kHeroFrames);
    // The expected count is 0 when the document or its frame list is unusable and 1 when only one
    // entry is bad. Rects must fit the texture: {60,0},{8,8} ends at x = 68, past 64. The 40x8
    // rect would fit as it stands, but rotated it is 40 high and the texture has only 32.
    struct Case {
        const char* what;
        std::string document;
        size_t frames;  // that still load
    } cases[] = {
        {"empty file", "", 0},
        {"not XML", "frames = { a = 1 }", 0},
        {"truncated", full.substr(0, full.size() / 2), 0},
        {"binary", std::string("\0\x01\x02<dict>\xff", 9), 0},
        {"root is an array", "<plist><array><string>frames</string></array></plist>", 0},
        {"no frames key", "<plist><dict><key>metadata</key><dict/></dict></plist>", 0},
        {"frames is a string", "<plist><dict><key>frames</key><string>x</string></dict></plist>",
         0},
        {"key without value", plist(good + "<key>dangling.png</key>"), 1},
        {"frame is a string", plist(good + "<key>s.png</key><string>{{0,0},{1,1}}</string>"), 1},
        {"no rect", plist(good + frame("a.png", "<key>offset</key><string>{0,0}</string>")), 1},
        {"old keys incomplete", plist(good + frame("a.png", "<key>x</key><real>1</real>")), 1},
        {"rect not numbers",
         plist(good + frame("a.png", "<key>frame</key><string>{{a,b},{c,d}}</string>")), 1},
        {"rect too short", plist(good + frame("a.png", "<key>frame</key><string>{{1,2}}</string>")),
         1},
        {"rect is a dict", plist(good + frame("a.png", "<key>frame</key><dict/>")), 1},
        {"rotated is text",
         plist(good + frame("a.png",
                            "<key>frame</key><string>{{0,0},{1,1}}</string><key>rotated</"
                            "key><string>maybe</string>")),
         1},
        {"number out of range",
         plist(good + frame("a.png", "<key>frame</key><string>{{1e400,0},{1,1}}</string>")), 1},
        {"huge number",
         plist(good + frame("a.png", "<key>frame</key><string>{{0,0},{1e30,1}}</string>")), 1},
        {"negative size",
         plist(good + frame("a.png", "<key>frame</key><string>{{0,0},{-4,4}}</string>")), 1},
        {"outside the texture",
         plist(good + frame("a.png", "<key>frame</key><string>{{60,0},{8,8}}</string>")), 1},
        {"rotated outside",
         plist(good +
               frame("a.png",
                     "<key>frame</key><string>{{0,0},{40,8}}</string><key>rotated</key><true/>")),
         1},
        {"offset garbage",
         plist(good + frame("a.png",
                            "<key>frame</key><string>{{0,0},{1,1}}</string><key>offset</"
                            "key><string>--</string>")),
         1},
    };
    for (const auto& c : cases) {
        // The same path is loaded in every round, so the cache must first forget it, or the new
        // document would not be read. The log is cleared as well, so that each case has to produce
        // its own line.
        cache()->removeSpriteFrames();
        writeFile(dir / "sheets/hero.plist", c.document);
        logs.clear();
        // The return value is not checked, as the cases differ in how much of the sheet loads; the
        // frame count and the log tell the result. The texture is named here because none of the
        // documents gives one.
        cache()->addSpriteFramesWithFile("sheets/hero.plist", "sheets/hero.png");
        EXPECT_EQ(cache()->frameCount(), c.frames) << c.what;
        EXPECT_GE(logs.lines.size(), 1u) << c.what;
    }
}

TEST_F(SpriteFrameCacheTest, SheetFromMemoryUnderAKey) {
    Ref<Texture2D> texture = TextureCache::getInstance()->addImage("sheets/hero.png");
    // The key stands in for a file name: the loaded test and the removal below both use it, though
    // no file of that name exists.
    ASSERT_TRUE(cache()->addSpriteFramesWithData(plist(kHeroFrames), texture, "memory:hero"));
    EXPECT_EQ(cache()->frameCount(), 6u);
    EXPECT_TRUE(cache()->isSpriteFramesWithFileLoaded("memory:hero"));
    cache()->removeSpriteFramesFromFile("memory:hero");
    EXPECT_EQ(cache()->frameCount(), 0u);
    // Without a texture the frames would have nothing to draw from, so the data is refused even
    // though it is well formed.
    EXPECT_FALSE(cache()->addSpriteFramesWithData(plist(kHeroFrames), nullptr, "memory:none"));
}

}  // namespace
