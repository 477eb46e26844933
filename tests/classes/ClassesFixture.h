#pragma once
// A headless app for the system's tests: the harness plus a fresh shared state and the
// default host bridge, so no test sees another's Util or host.

#include <gtest/gtest.h>

#include <string>

#include "Classes/HostBridge.h"
#include "Classes/Util.h"
#include "engine/audio/RecorderAudioBackend.h"
#include "engine/runtime/TransitionScene.h"
#include "harness/Harness.h"

class ClassesFixture : public ::testing::Test {
  protected:
    ClassesFixture() { resetShared(); }
    ~ClassesFixture() override { resetShared(); }

    static void resetShared() {
        Util::destroyInstance();
        HostBridge::install(nullptr);
    }

    // Class name of the running scene's top layer (of the incoming scene during a fade).
    std::string runningLayer() {
        engine::Scene* scene = h.director().getRunningScene();
        if (auto* transition = dynamic_cast<engine::TransitionScene*>(scene))
            scene = transition->getInScene();
        if (!scene || scene->getChildren().empty()) return "";
        return scene->getChildren().front()->typeName();
    }

    // Audio calls of a facility and operation ("engine"/"music"/"effect", "play" ...).
    std::vector<engine::AudioEntry> audioCalls(const std::string& facility, const std::string& op) {
        std::vector<engine::AudioEntry> found;
        for (const auto& entry : h.audio().entries()) {
            if (entry.facility == facility && entry.op == op) found.push_back(entry);
        }
        return found;
    }
    bool played(const std::string& file) {
        for (const auto& entry : h.audio().entries()) {
            if (entry.op == "play" && entry.file == file) return true;
        }
        return false;
    }

    test::Harness h;
};
