// A process killed while it flushes must leave the settings file old or new, never broken, and
// the temporary file it may leave is gone after the next start.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "engine/storage/SettingsStore.h"
#include "tests/engine/assets/TestFiles.h"

using engine::SettingsStore;
using enginetest::LogCapture;
using enginetest::TempDir;

namespace {

constexpr int kKeys = 40;

// Every value of generation g is derived from g, so a mix of two generations shows.
void writeGeneration(SettingsStore* store, int generation) {
    store->setIntegerForKey("gen", generation);
    for (int i = 0; i < kKeys; ++i) {
        store->setIntegerForKey("k" + std::to_string(i), generation * 100 + i);
    }
    // The file grows and shrinks from one generation to the next.
    store->setStringForKey("pad", std::string(static_cast<size_t>(generation % 37) * 211, 'x'));
}

bool isGeneration(SettingsStore* store, int generation) {
    for (int i = 0; i < kKeys; ++i) {
        if (store->getIntegerForKey("k" + std::to_string(i), -1) != generation * 100 + i) {
            return false;
        }
    }
    return store->getStringForKey("pad").size() == static_cast<size_t>(generation % 37) * 211;
}

[[noreturn]] void flushForever(const std::string& path, int progressFd) {
    engine::LogSinks::setEchoToStderr(false);
    SettingsStore* store = SettingsStore::getInstance();
    store->setFilePath(path);
    int generation = store->getIntegerForKey("gen", 0);
    for (int i = 0; i < 1000000; ++i) {
        writeGeneration(store, ++generation);
        char tick = 1;
        // Told just before the flush, so the kill tends to land inside it.
        if (::write(progressFd, &tick, 1) != 1) break;
        store->flush();
    }
    ::_exit(0);
}

size_t leftoverTemporaries(const std::string& dir) {
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().filename().string().find(".tmp-") != std::string::npos) ++count;
    }
    return count;
}

TEST(SettingsCrash, KilledWhileFlushingLeavesTheOldOrTheNewState) {
    TempDir dir;
    const std::string path = dir / "settings.json";
    {
        SettingsStore store;
        store.setFilePath(path);
        writeGeneration(&store, 0);
        ASSERT_TRUE(store.flush());
    }

    std::mt19937 random(20261222);
    int lastGeneration = 0;
    size_t interruptedFlushes = 0;
    for (int round = 0; round < 200; ++round) {
        int progress[2];
        ASSERT_EQ(::pipe(progress), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(progress[0]);
            flushForever(path, progress[1]);
        }
        ::close(progress[1]);
        const int flushesToWaitFor = 1 + static_cast<int>(random() % 4);
        char tick;
        for (int i = 0; i < flushesToWaitFor; ++i)
            ASSERT_EQ(::read(progress[0], &tick, 1), 1);
        // A varying head start moves the kill around inside the flush.
        for (volatile unsigned spin = random() % 30000; spin > 0;)
            spin = spin - 1;
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(progress[0]);

        LogCapture logs;
        SettingsStore reader;
        reader.setFilePath(path);
        const int generation = reader.getIntegerForKey("gen", -1);
        // The only thing a kill may leave is a temporary file, and the next start removes it.
        const size_t removed = logs.count("left by an interrupted write");
        interruptedFlushes += removed;
        ASSERT_EQ(logs.lines.size(), removed) << "round " << round << ": the file is damaged";
        ASSERT_EQ(leftoverTemporaries(dir.path()), 0u) << "round " << round;
        ASSERT_GE(generation, lastGeneration) << "round " << round << ": went back in time";
        ASSERT_TRUE(isGeneration(&reader, generation)) << "round " << round << ": mixed state";
        lastGeneration = generation;
    }
    // Shows that the kills did land inside flushes (a temporary file was left behind).
    RecordProperty("interrupted_flushes", static_cast<int>(interruptedFlushes));
    RecordProperty("generations", lastGeneration);
    EXPECT_GT(lastGeneration, 200);
}

}  // namespace
