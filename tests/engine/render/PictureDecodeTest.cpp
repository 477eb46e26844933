// The picture decoder's thread behind the texture cache, with a real renderer: pictures the
// worker is decoding, has not begun or has finished are all drawn right; freed ones are
// dropped; broken ones are reported once; the cache may go with decodes in flight.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "GlTestFixture.h"
#include "engine/assets/TextureCache.h"
#include "tests/engine/assets/TestFiles.h"

using namespace engine;
using namespace engine::test;
using enginetest::LogCapture;
using enginetest::TempDir;

namespace {

// Holds the worker before each decode until opened, and tells which decodes began. Its state
// is shared with the worker's hook, which may outlive the gate; the gate opens as it goes.
class DecodeGate {
  public:
    explicit DecodeGate(PictureDecoder& decoder) {
        decoder.setBeforeDecode([state = state_](const std::string& path) {
            std::unique_lock lock(state->mutex);
            state->started.insert(path);
            state->changed.notify_all();
            state->changed.wait(lock, [&] { return state->open; });
        });
    }
    ~DecodeGate() { open(); }
    void waitUntilStarted(const std::string& path) {
        std::unique_lock lock(state_->mutex);
        state_->changed.wait(lock, [&] { return state_->started.count(path) > 0; });
    }
    void open() { open(*state_); }
    // Opens from another thread a little later, while this one waits on the decode.
    std::jthread openSoon() {
        return std::jthread([state = state_] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            open(*state);
        });
    }

  private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        std::set<std::string> started;
        bool open = false;
    };
    static void open(State& state) {
        std::lock_guard lock(state.mutex);
        state.open = true;
        state.changed.notify_all();
    }
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

class PictureDecodeTest : public GlTest {
  protected:
    void TearDown() override {
        TextureCache::destroyInstance();
        GlTest::TearDown();
    }

    // A picture of one colour, written as a PNG; its full path.
    std::string picture(const std::string& name, Color4B colour) {
        const std::string path = dir / name;
        EXPECT_TRUE(solidTexture(8, 8, colour)->image().savePng(path));
        return path;
    }

    // Draws each texture over a quarter of the frame, left to right; the colours drawn.
    std::vector<Color4B> draw(const std::vector<Texture2D*>& textures) {
        renderer->beginFrame({64, 64});
        for (size_t i = 0; i < textures.size(); ++i) {
            Quad quad = rectQuad({float(i) * 16, 0, 16, 16});
            renderer->drawQuads(textures[i], BlendFunc::premultiplied(), {&quad, 1});
        }
        renderer->endFrame();
        const Image image = frame();
        std::vector<Color4B> colours;
        for (size_t i = 0; i < textures.size(); ++i)
            colours.push_back(colourAt(image, int(i) * 16 + 8, 8));
        return colours;
    }

    TempDir dir;
    TextureCache& cache = *TextureCache::getInstance();
};

}  // namespace

// Drawn in one frame: one the worker is decoding (waited for), one queued behind it (decoded
// at once on this thread), and one decoded earlier and uploaded ahead of its draw.
TEST_F(PictureDecodeTest, PicturesAreDrawnInTheFrameThatAsksWhateverTheirDecodeIsAt) {
    const std::string done = picture("done.png", blue);
    Ref<Texture2D> finished = cache.addImage(done);
    while (!finished->decodeReady())
        std::this_thread::yield();
    renderer->beginFrame({64, 64});
    ASSERT_EQ(cache.decodedTextures(), std::vector<Texture2D*>{finished.get()});
    renderer->uploadTexture(finished);
    renderer->endFrame();
    EXPECT_TRUE(finished->pixelsReleased());

    DecodeGate gate(cache.decoder());
    const std::string runningPath = picture("running.png", red);
    Ref<Texture2D> running = cache.addImage(runningPath);
    Ref<Texture2D> queued = cache.addImage(picture("queued.png", green));
    gate.waitUntilStarted(runningPath);
    std::jthread opener = gate.openSoon();
    EXPECT_EQ(draw({queued, running, finished}), (std::vector<Color4B>{green, red, blue}));
    EXPECT_FALSE(running->decodePending());
    EXPECT_FALSE(queued->decodePending());
}

// A picture freed while the worker decodes it is gone for good: its pixels are let go and
// nothing is left to upload; the pictures after it decode as usual.
TEST_F(PictureDecodeTest, APictureFreedDuringItsDecodeIsNeverUploaded) {
    DecodeGate gate(cache.decoder());
    const std::string freedPath = picture("freed.png", red);
    Ref<Texture2D> freed = cache.addImage(freedPath);
    Ref<Texture2D> kept = cache.addImage(picture("kept.png", green));
    gate.waitUntilStarted(freedPath);
    cache.removeTextureForKey(freedPath);
    freed = nullptr;
    gate.open();
    while (!kept->decodeReady())
        std::this_thread::yield();
    EXPECT_EQ(cache.decodedTextures(), std::vector<Texture2D*>{kept.get()});
    EXPECT_EQ(cache.textureCount(), 1u);
    EXPECT_EQ(draw({kept}), std::vector<Color4B>{green});
}

// Decoded pixels count as decoded ahead, so the next decode waits, until their GPU copy is
// made: taken by their texture for the upload, they are still in memory.
TEST_F(PictureDecodeTest, PixelsCountAsDecodedAheadUntilTheyAreOnTheGpu) {
    Ref<Texture2D> texture = cache.addImage(picture("ahead.png", red));
    while (!texture->decodeReady())
        std::this_thread::yield();
    const size_t bytes = 8 * 8 * 4;
    EXPECT_EQ(cache.decoder().bytesAhead(), bytes);
    EXPECT_EQ(texture->image().width, 8);  // taken
    EXPECT_EQ(cache.decoder().bytesAhead(), bytes);
    renderer->beginFrame({64, 64});
    renderer->uploadTexture(texture);
    renderer->endFrame();
    EXPECT_TRUE(texture->pixelsReleased());
    EXPECT_EQ(cache.decoder().bytesAhead(), 0u);
}

// A file that is not there is reported once however often it is asked for; one broken past
// its header is reported once by its decode and drawn blank at its measured size.
TEST_F(PictureDecodeTest, MissingAndBrokenFilesAreReportedOnceAndSkipped) {
    std::string png = enginetest::readFile(picture("broken.png", red));
    png.resize(png.size() - 30);  // the image data cut short
    enginetest::writeFile(dir / "broken.png", png);
    LogCapture logs;
    EXPECT_FALSE(cache.addImage(dir / "missing.png"));
    EXPECT_FALSE(cache.addImage(dir / "missing.png"));
    Ref<Texture2D> broken = cache.addImage(dir / "broken.png");
    ASSERT_TRUE(broken);
    EXPECT_EQ(draw({broken}), std::vector<Color4B>{black});
    EXPECT_EQ(draw({broken}), std::vector<Color4B>{black});
    EXPECT_EQ(broken->pixelsWide(), 8);
    EXPECT_EQ(logs.count("missing.png"), 1u);
    EXPECT_EQ(logs.count("cannot decode " + dir / "broken.png"), 1u);
}

// The cache (and its worker) goes while one decode runs and others wait: the worker stops
// after the running one, and the textures still held decode for themselves when drawn.
TEST_F(PictureDecodeTest, TheCacheGoesCleanlyWithDecodesInFlight) {
    std::vector<Ref<Texture2D>> held;
    std::string first;
    {
        DecodeGate gate(cache.decoder());
        for (const auto& [name, colour] :
             {std::pair{"a.png", red}, {"b.png", green}, {"c.png", blue}}) {
            const std::string path = picture(name, colour);
            if (first.empty()) first = path;
            held.push_back(cache.addImage(path));
        }
        gate.waitUntilStarted(first);
        std::jthread opener = gate.openSoon();
        TextureCache::destroyInstance();
    }
    EXPECT_EQ(draw({held[0], held[1], held[2]}), (std::vector<Color4B>{red, green, blue}));
}
