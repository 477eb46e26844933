#pragma once
// Shared set-up of the action tests: a fresh director whose action manager the tests step
// by hand, so only actions run (no timers, no drawing). Nodes are added as running targets.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Node.h"

namespace engine::test {

inline constexpr float kFrame = 1.0f / 60;

class ActionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        LogSinks::setEchoToStderr(false);
        sink_ = LogSinks::add([this](const std::string& line) { logLines.push_back(line); });
        manager = Director::getInstance()->getActionManager();
    }
    void TearDown() override {
        LogSinks::remove(sink_);
        LogSinks::setEchoToStderr(true);
        Director::reset();
    }

    Action* run(Node& node, Ref<Action> action) {
        Action* raw = action.get();
        manager->addAction(std::move(action), &node, false);
        return raw;
    }
    // Steps the manager in frames of 1/60 s; returns the number of frames stepped.
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            manager->update(kFrame);
    }
    bool logged(const std::string& text) const {
        for (const auto& line : logLines) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    ActionManager* manager = nullptr;
    std::vector<std::string> logLines;

  private:
    int sink_ = 0;
};

}  // namespace engine::test
