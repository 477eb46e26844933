/*
 * Resets the global audio state before and after each test and gives tests short access to the
 * recorder, the player and the logged operations as "facility/op" strings.
 */
#pragma once
// Every audio test starts on a fresh recorder with both facilities shut down and no observer.

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/MusicEffectsPlayer.h"
#include "engine/audio/RecorderAudioBackend.h"

class RecorderFixture : public ::testing::Test {
  protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    static void reset() {
        engine::Audio::setObserver(nullptr);
        engine::Audio::setPathResolver(nullptr);
        engine::Audio::useBackend(nullptr);
        engine::AudioEngine::end();
        engine::MusicEffectsPlayer::end();
        // Cleared last, because shutting down the player logs an entry of its own (music/end) that
        // would shift the indices the tests count on.
        recorder().clear();
    }

    static engine::RecorderAudioBackend& recorder() { return *engine::Audio::recorder(); }
    static engine::MusicEffectsPlayer& player() {
        return *engine::MusicEffectsPlayer::getInstance();
    }

    static std::vector<std::string> ops() {
        std::vector<std::string> out;
        for (const auto& e : recorder().entries())
            out.push_back(e.facility + "/" + e.op);
        return out;
    }
};
