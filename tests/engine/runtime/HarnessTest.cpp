// The harness must leave nothing behind for the next test.

#include "harness/Harness.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecorderAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/storage/SettingsStore.h"

using namespace engine;

TEST(Harness, EveryTestStartsFromAFreshEngine) {
    // Declared outside the block, because the path is checked again after the harness that made
    // the directory is gone.
    std::string writable;
    long before = Object::liveObjects();
    {
        // Leaves a trace in several parts of the engine: a setting, a cached texture, a sound, a
        // running scene and a log line. The block's end destroys the harness, and the checks that
        // follow look for leftovers.
        test::Harness h;
        writable = h.writableDir();
        EXPECT_TRUE(std::filesystem::is_directory(writable));
        EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), writable);
        EXPECT_EQ(WallClock::now(), test::Harness::kFixedClock);
        h.settings().setIntegerForKey("score", 7);
        TextureCache::getInstance()->addImage(Image::blank(2, 2), "made");
        AudioEngine::play2d("sound/ui_base_2.mp3");
        EXPECT_EQ(h.audio().entries().size(), 1u);
        h.run(Scene::create());
        engine::log("a line for the log");
        EXPECT_TRUE(h.logContains("line for the"));
    }
    EXPECT_FALSE(std::filesystem::exists(writable)) << "the temporary directory is removed";
    EXPECT_EQ(Object::liveObjects(), before) << "scenes and textures are freed";
    test::Harness next;
    // The default of -1 comes back instead of the 7 stored under the first harness, so settings do
    // not carry over.
    EXPECT_EQ(next.settings().getIntegerForKey("score", -1), -1);
    EXPECT_EQ(TextureCache::getInstance()->textureCount(), 0u);
    EXPECT_TRUE(next.audio().entries().empty());
    EXPECT_EQ(next.director().getRunningScene(), nullptr);
    EXPECT_EQ(next.director().totalTime(), 0);
}

TEST(Harness, FindsNodesByTagNameAndType) {
    test::Harness h;
    auto scene = Scene::create();
    auto a = Node::create();
    auto b = Node::create();
    a->setTag(5);
    b->setName("b");
    a->addChild(b);
    scene->addChild(a);
    h.run(scene);
    EXPECT_EQ(h.findByTag(5), a.get());
    EXPECT_EQ(h.findByName("b"), b.get());
    // The search matches derived types and includes the root: the scene itself, a and b make
    // three.
    EXPECT_EQ(h.findAll<Node>().size(), 3u);
    EXPECT_EQ(h.first<Scene>(), scene.get());
    EXPECT_EQ(h.findByTag(6), nullptr);
}
