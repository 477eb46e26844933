// The parental gate's switch in the start-up reply: on unless "status_info" says 0, kept
// while a reply has no "status_info" at all.

#include "ClientFixture.h"

namespace {

class ParentalGateSwitchTest : public ClientFixture {};

TEST_F(ParentalGateSwitchTest, OnUnlessTheStatusSaysZero) {
    EXPECT_TRUE(util().parentalGate) << "on before any reply";
    const struct {
        const char* name;
        bool before;
        const char* reply;
        bool after;
    } cases[] = {
        {"zero switches it off", true, R"({"status_info": {"active": 1, "parental_gate": 0}})",
         false},
        {"one keeps it on", false, R"({"status_info": {"active": 1, "parental_gate": 1}})", true},
        {"any other number is on", false, R"({"status_info": {"parental_gate": 2}})", true},
        {"absent is on", false, R"({"status_info": {"active": 1}})", true},
        {"null is on", false, R"({"status_info": {"parental_gate": null}})", true},
        {"a string is on", false, R"({"status_info": {"parental_gate": "0"}})", true},
        {"no status keeps it off", false, R"({"popup_period": 24})", false},
        {"no status keeps it on", true, R"({"popup_period": 24})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        util().parentalGate = c.before;
        ASSERT_TRUE(runFlow(c.reply));
        EXPECT_EQ(util().parentalGate, c.after);
    }
}

}  // namespace
