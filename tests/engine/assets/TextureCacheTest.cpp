/*
 * Checks that the cache hands out one shared texture per file or key, and when the pixels of a
 * texture are in memory. Adding a file finds its size; asking for the image decodes and
 * premultiplies it, releasing drops the pixels, and the next request reads the file again. The
 * byte total follows those steps, while the texture count changes only as textures are added and
 * removed. Tests hold a Ref where a texture must outlive its removal from the cache. Each one
 * starts with new singletons and its own temporary directory.
 */
#include "engine/assets/TextureCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "engine/assets/FileUtils.h"
#include "tests/engine/assets/TestFiles.h"

using namespace engine;
using enginetest::LogCapture;
using enginetest::TempDir;
using enginetest::writeFile;

namespace {

// Puts two good pictures and a broken one in a temporary image directory and makes it the search
// path. The directory and the log capture are members, so they exist before SetUp and outlast
// TearDown.
class TextureCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(dir / "img");
        Image image = Image::blank(4, 2);
        // Only the top row gets a colour; the bottom row stays transparent black.
        for (int x = 0; x < 4; ++x) {
            uint8_t* p = image.pixel(x, 0);
            p[0] = 200, p[1] = 100, p[2] = 50, p[3] = 128;  // straight alpha on disk
        }
        ASSERT_TRUE(image.savePng(dir / "img/box.png"));
        ASSERT_TRUE(Image::blank(8, 8).savePng(dir / "img/other.png"));
        writeFile(dir / "img/broken.png", "\x89PNG garbage");
        FileUtils::getInstance()->setSearchPaths({dir / "img"});
    }
    void TearDown() override {
        // Without this, cached textures and the search path would reach the next test, whose
        // directory is a different one.
        TextureCache::destroyInstance();
        FileUtils::destroyInstance();
    }

    static TextureCache* cache() { return TextureCache::getInstance(); }

    TempDir dir;
    LogCapture logs;
};

TEST_F(TextureCacheTest, SizesAndPremultipliedPixelsWithoutAGpu) {
    Ref<Texture2D> texture = cache()->addImage("box.png");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->pixelsWide(), 4);
    EXPECT_EQ(texture->pixelsHigh(), 2);
    EXPECT_EQ(texture->getContentSize(), Size(4, 2));
    EXPECT_EQ(texture->backend(), nullptr);
    const uint8_t* p = texture->image().pixel(3, 0);
    // The file holds 200, 100, 50 at alpha 128. Scaled by 128 / 255 these are 100.4, 50.2 and
    // 25.1, which round to the values expected here.
    EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{100, 50, 25, 128}));
    // The pixels count now because the image was asked for above: 4 x 2 pixels of 4 bytes, 32 in
    // all.
    EXPECT_EQ(cache()->totalBytes(), 4u * 2 * 4);
}

TEST_F(TextureCacheTest, OneTexturePerFileWhateverTheSpelling) {
    Ref<Texture2D> byName = cache()->addImage("box.png");
    // The full path and the bare name lead to the same file, so they must share one entry and not
    // load it twice.
    Ref<Texture2D> byPath = cache()->addImage(dir / "img/box.png");
    EXPECT_EQ(byName.get(), byPath.get());
    EXPECT_EQ(cache()->textureCount(), 1u);
    EXPECT_EQ(cache()->getTextureForKey("box.png"), byName.get());
    EXPECT_EQ(cache()->getTextureForKey(dir / "img/box.png"), byName.get());
    // Looking up a key never loads anything, even though the file is there.
    EXPECT_EQ(cache()->getTextureForKey("other.png"), nullptr) << "not loaded yet";
}

TEST_F(TextureCacheTest, RemoveOneByPointerOrKeyAndRemoveAll) {
    // A plain pointer is enough while the cache holds its reference. After removeTexture it may
    // dangle, so it is not used again.
    Texture2D* box = cache()->addImage("box.png");
    cache()->addImage("other.png");
    ASSERT_EQ(cache()->textureCount(), 2u);

    cache()->removeTexture(box);
    EXPECT_EQ(cache()->getTextureForKey("box.png"), nullptr);
    EXPECT_EQ(cache()->textureCount(), 1u);
    cache()->removeTextureForKey("other.png");
    EXPECT_EQ(cache()->textureCount(), 0u);

    cache()->addImage("box.png");
    cache()->addImage("other.png");
    // A null texture and an unknown key must both leave the cache as it was.
    cache()->removeTexture(nullptr);
    cache()->removeTextureForKey("never-loaded.png");
    EXPECT_EQ(cache()->textureCount(), 2u);
    cache()->removeAllTextures();
    EXPECT_EQ(cache()->textureCount(), 0u);
    EXPECT_EQ(cache()->totalBytes(), 0u);
}

TEST_F(TextureCacheTest, RemovedTextureStaysValidForWhoeverHoldsIt) {
    Ref<Texture2D> held = cache()->addImage("box.png");
    cache()->removeAllTextures();
    // The cache has given up its reference, and the one left belongs to `held`.
    EXPECT_EQ(held->referenceCount(), 1);
    EXPECT_EQ(held->pixelsWide(), 4);
    // As the old texture is still alive, a new one cannot get the same address, so different
    // pointers do mean a new load.
    EXPECT_NE(cache()->addImage("box.png").get(), held.get()) << "loaded afresh";
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsTexturesHeldElsewhere) {
    Ref<Texture2D> held = cache()->addImage("box.png");
    // The returned Ref is dropped at the end of this statement, which leaves the cache as the sole
    // owner and the texture unused.
    cache()->addImage("other.png");
    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->textureCount(), 1u);
    EXPECT_EQ(cache()->getTextureForKey("box.png"), held.get());
}

// Pictures asked for ahead of their scene survive the clearing of the scene before it and
// stay the textures their names give.
TEST_F(TextureCacheTest, RemoveAllButTheKeptLeavesTheKeptUnderTheirNames) {
    Ref<Texture2D> kept = cache()->addImage("box.png");
    Ref<Texture2D> dropped = cache()->addImage("other.png");
    cache()->removeAllTexturesExcept({kept});
    EXPECT_EQ(cache()->textureCount(), 1u);
    // Adding by name must find the kept texture, so its name has to survive the clearing along
    // with the texture itself.
    EXPECT_EQ(cache()->addImage("box.png").get(), kept.get());
    EXPECT_EQ(cache()->getTextureForKey("other.png"), nullptr);
    EXPECT_NE(cache()->addImage("other.png").get(), dropped.get());
}

TEST_F(TextureCacheTest, MissingOrBrokenFileIsLoggedOnceAndNull) {
    for (const char* name : {"missing.png", "broken.png"}) {
        // Both names are checked for one line each, so the first one's message must not be counted
        // for the second.
        logs.clear();
        EXPECT_FALSE(cache()->addImage(name));
        // Asking again gives null again but adds no second line, so a picture requested over and
        // over does not flood the log.
        EXPECT_FALSE(cache()->addImage(name));
        EXPECT_EQ(logs.count("TextureCache"), 1u) << name;
    }
    EXPECT_EQ(cache()->textureCount(), 0u);
}

// A failed request must not be remembered as final, or a file that arrives during the run could
// not be used.
TEST_F(TextureCacheTest, FileThatAppearsLaterStillLoads) {
    EXPECT_FALSE(cache()->addImage("downloaded.png"));
    ASSERT_TRUE(Image::blank(3, 3).savePng(dir / "img/downloaded.png"));
    Ref<Texture2D> texture = cache()->addImage("downloaded.png");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->pixelsWide(), 3);
}

TEST_F(TextureCacheTest, PixelsMadeAtRunTimeAreCachedUnderTheirKey) {
    Image image = Image::blank(2, 2);
    // The first pixel is white with alpha 0. Premultiplying turns its red into 0, which the check
    // on the first byte relies on.
    image.rgba = {255, 255, 255, 0, 255, 255, 255, 255, 0, 0, 0, 0, 10, 20, 30, 255};
    Ref<Texture2D> texture = cache()->addImage(std::move(image), "generated:1");
    ASSERT_TRUE(texture);
    EXPECT_EQ(cache()->getTextureForKey("generated:1"), texture.get());
    // No file has this name, so the request can be met only from the entry already stored under
    // the key.
    EXPECT_EQ(cache()->addImage("generated:1").get(), texture.get());
    EXPECT_EQ(texture->image().rgba[0], 0) << "premultiplied";
    // An image without pixels gives no texture.
    EXPECT_FALSE(cache()->addImage(Image{}, "generated:2"));
}

}  // namespace

// Once the GPU holds a file's pixels the CPU copy may go; whoever asks for the pixels later
// (a new GL context, code reading them) gets them from the file again, unchanged.
TEST_F(TextureCacheTest, ReleasedPixelsOfAFileComeBackFromTheFile) {
    Ref<Texture2D> texture = cache()->addImage("box.png");
    // A copy, not a reference, because the texture's own pixels are about to be dropped.
    const std::vector<uint8_t> pixels = texture->image().rgba;
    texture->releasePixels();
    EXPECT_TRUE(texture->pixelsReleased());
    EXPECT_EQ(cache()->totalBytes(), 0u);
    EXPECT_EQ(texture->getContentSize(), Size(4, 2)) << "the size stays known";
    // Asking for the image is what reads the file again. The pixels must come back premultiplied
    // as before, and the 32 bytes count in the total once more.
    EXPECT_EQ(texture->image().rgba, pixels);
    EXPECT_FALSE(texture->pixelsReleased());
    EXPECT_EQ(cache()->totalBytes(), pixels.size());
}

// Dropping these pixels would lose them for good: one texture has no file behind it, and the other
// no longer matches its file. The request to release must therefore leave both untouched.
TEST_F(TextureCacheTest, PixelsWithoutAFileOrChangedSinceAreNeverReleased) {
    Ref<Texture2D> made = cache()->addImage(Image::blank(2, 2), "made");
    Ref<Texture2D> changed = cache()->addImage("other.png");
    // The file has alpha 0 here, so a 255 at the end proves that the pixels were not read from it
    // again.
    changed->mutableImage().pixel(0, 0)[3] = 255;
    changed->markDirty();
    for (Texture2D* texture : {made.get(), changed.get()}) {
        texture->releasePixels();
        EXPECT_FALSE(texture->pixelsReleased());
        EXPECT_FALSE(texture->image().rgba.empty());
    }
    EXPECT_EQ(changed->image().pixel(0, 0)[3], 255) << "the change survives";
}

TEST_F(TextureCacheTest, AFileThatChangedSizeBeforeTheReloadGivesBlankPixelsOfTheOldSize) {
    Ref<Texture2D> texture = cache()->addImage("box.png");
    texture->image();  // the first decode, the decoder thread's or this one's
    texture->releasePixels();
    // The file now holds 8 x 8 pixels, while the texture has already told its users that it is 4 x
    // 2. The old size must stay, so the reload gives transparent pixels of that size and logs why.
    ASSERT_TRUE(Image::blank(8, 8).savePng(dir / "img/box.png"));
    const Image& image = texture->image();
    EXPECT_EQ(image.width, 4);
    EXPECT_EQ(image.rgba, Image::blank(4, 2).rgba);
    EXPECT_TRUE(logs.contains("does not hold the 4x2 picture"));
}

TEST_F(TextureCacheTest, AFileIsMeasuredWhenLoadedAndDecodedWhenItsPixelsAreNeeded) {
    Ref<Texture2D> texture = cache()->addImage("box.png");
    EXPECT_EQ(texture->getContentSize(), Size(4, 2));
    // The size came without any pixels being kept, so loading many textures costs little memory
    // until they are used.
    EXPECT_EQ(cache()->totalBytes(), 0u) << "nothing decoded yet";
    EXPECT_EQ(texture->image().pixel(3, 0)[3], 128);
    EXPECT_EQ(cache()->totalBytes(), 4u * 2 * 4);
}

TEST_F(TextureCacheTest, HeadersGiveTheSizeOfPngAndJpegFilesOnly) {
    Image picture = Image::blank(5, 3);
    ASSERT_TRUE(picture.savePng(dir / "img/p.png"));
    ASSERT_TRUE(picture.saveJpeg(dir / "img/p.jpg"));
    struct Case {
        const char* file;
        bool known;
    };
    for (Case c : {Case{"p.png", true}, Case{"p.jpg", true}, Case{"broken.png", false}}) {
        // The division binds tighter than the plus, so the directory and "img/" are joined first
        // and the file name is appended to that.
        std::ifstream in(dir / std::string("img/") + c.file, std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        int width = 0, height = 0;
        EXPECT_EQ(Image::readSize(bytes, width, height), c.known) << c.file;
        // The size is checked only where reading it succeeded; for the broken file the return
        // value alone matters.
        if (c.known) {
            EXPECT_EQ((std::pair{width, height}), (std::pair{5, 3})) << c.file;
        }
    }
}
