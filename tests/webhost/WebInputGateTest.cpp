// Input that comes while the games' content loads waits, then follows in its order and at its
// spacing in frames; nothing is lost or run twice.

#include "host/web/WebInputGate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Log {
    std::vector<std::string> ran;
    host::WebInputGate::Event event(std::string name) {
        return [this, name] { ran.push_back(name); };
    }
};

TEST(WebInputGate, AnOpenGateRunsInputAtOnce) {
    host::WebInputGate gate;
    Log log;
    gate.pass(3, log.event("tap"));
    EXPECT_EQ(log.ran, std::vector<std::string>{"tap"});
    EXPECT_FALSE(gate.isHolding());
}

TEST(WebInputGate, HeldInputFollowsAtItsSpacingOnceOpen) {
    host::WebInputGate gate;
    Log log;
    gate.close();
    gate.pass(10, log.event("down"));
    gate.pass(10, log.event("up"));
    gate.pass(14, log.event("back"));
    gate.advance(50);
    EXPECT_TRUE(log.ran.empty()) << "nothing runs while closed";

    gate.open(60);  // the first held frame (10) now runs at 60, the rest 50 frames later
    EXPECT_EQ(log.ran, (std::vector<std::string>{"down", "up"}));
    gate.pass(61, log.event("late tap"));  // comes meanwhile: behind the held ones
    gate.advance(63);
    EXPECT_EQ(log.ran.size(), 2u);
    gate.advance(64);
    EXPECT_EQ(log.ran, (std::vector<std::string>{"down", "up", "back"}));
    EXPECT_TRUE(gate.isHolding()) << "the late tap waits its shifted frame";
    gate.advance(111);
    EXPECT_EQ(log.ran.back(), "late tap");
    EXPECT_FALSE(gate.isHolding());
    gate.pass(112, log.event("next"));
    EXPECT_EQ(log.ran.back(), "next");
}

TEST(WebInputGate, OpeningWithNothingHeldOrTwiceChangesNothing) {
    host::WebInputGate gate;
    Log log;
    gate.close();
    gate.open(5);
    gate.open(9);
    gate.pass(9, log.event("tap"));
    EXPECT_EQ(log.ran, std::vector<std::string>{"tap"});
}

}  // namespace
