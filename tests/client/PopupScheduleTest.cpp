// The cross-promotion schedule in the settings store, driven by init replies.

#include <fstream>

#include "ClientFixture.h"

namespace {

class PopupScheduleTest : public ClientFixture {
  protected:
    // A reply with `count` popups of the given date, a 24-hour period and a server time.
    static std::string reply(int count, int fixDate, long long timeMs) {
        std::string list;
        for (int i = 0; i < count; ++i) {
            if (i) list += ",";
            list += R"({"package": "com.promo.)" + std::to_string(i) +
                    R"(", "img_url": "http://127.0.0.1:1/", "img": "p.png", "fix_date": )" +
                    std::to_string(fixDate) + "}";
        }
        return R"({"popup_list": [)" + list + R"(], "popup_period": 24, "time": )" +
               std::to_string(timeMs) + "}";
    }
    // Stores the reply like the client does, without fetching its pictures.
    void receive(const std::string& body) {
        std::string file = picture("p.png");
        if (!std::ifstream(file)) std::ofstream(file) << "x";
        ASSERT_TRUE(runFlow(body));
        ASSERT_TRUE(lastResult());
    }
};

TEST_F(PopupScheduleTest, FirstStartThenOneShowPerPeriod) {
    EXPECT_EQ(util().getPopupIndex(), -1);
    receive(reply(2, 1201, 1000000000));
    EXPECT_EQ(settings().getIntegerForKey("popup_index", -1), 0);
    EXPECT_EQ(settings().getFloatForKey("interval_popup_time", -1), 0.0f);
    EXPECT_EQ(settings().getFloatForKey("popup_setting_time", -1), 1201.0f);
    EXPECT_TRUE(util().isTimeToShowPopup());

    util().setPopupIndex(1);
    EXPECT_EQ(util().getPopupIndex(), 1);
    EXPECT_EQ(settings().getFloatForKey("interval_popup_time", 0), 1000000000.0f);
    EXPECT_FALSE(util().isTimeToShowPopup());

    struct Later {
        float serverTime;
        bool due;
    } later[] = {{1000000000.0f + 86400000.0f, false},  // exactly one period: not yet
                 {1000000000.0f + 86401000.0f, true}};
    for (const Later& l : later) {
        util().serverTime = l.serverTime;
        EXPECT_EQ(util().isTimeToShowPopup(), l.due) << l.serverTime;
    }
}

TEST_F(PopupScheduleTest, SameSetKeepsTheIndexNewDateResetsIt) {
    receive(reply(3, 1201, 1000000000));
    util().setPopupIndex(2);

    Util::destroyInstance();  // a later start with the same popups
    receive(reply(3, 1201, 1100000000));
    EXPECT_EQ(util().getPopupIndex(), 2);
    util().setPopupIndex(3);  // past the last of three: wraps to the first
    EXPECT_EQ(util().getPopupIndex(), 0);

    util().setPopupIndex(2);
    Util::destroyInstance();  // the server changed its popups
    receive(reply(3, 1500, 1200000000));
    EXPECT_EQ(util().getPopupIndex(), 0);
    EXPECT_EQ(settings().getFloatForKey("interval_popup_time", -1), 0.0f);
    EXPECT_EQ(settings().getFloatForKey("popup_setting_time", -1), 1500.0f);
    EXPECT_TRUE(util().isTimeToShowPopup());
}

}  // namespace
