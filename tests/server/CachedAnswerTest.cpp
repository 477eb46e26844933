// The kept answer behind /stats: computed again after a change or when too old, and while one
// reader computes, the others get the kept answer at once instead of waiting for it.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>

#include "server/CachedAnswer.h"

namespace {

using namespace std::chrono_literals;
using server::CachedAnswer;

TEST(CachedAnswer, ComputesAgainOnlyAfterAChangeOrItsAgeLimit) {
    int computed = 0;
    CachedAnswer answer([&] { return std::to_string(++computed); }, 50ms);
    EXPECT_EQ(answer.get(), "1");
    EXPECT_EQ(answer.get(), "1");
    answer.invalidate();
    EXPECT_EQ(answer.get(), "2");
    std::this_thread::sleep_for(80ms);
    EXPECT_EQ(answer.get(), "3");
}

TEST(CachedAnswer, ReadersDoNotWaitForTheOneComputing) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> computed{0};
    std::atomic<bool> slow{false};
    CachedAnswer answer([&] {
        const int n = ++computed;
        if (slow) released.wait();
        return std::to_string(n);
    });
    EXPECT_EQ(answer.get(), "1");
    answer.invalidate();
    slow = true;
    auto computing = std::async(std::launch::async, [&] { return answer.get(); });
    while (computed < 2)
        std::this_thread::yield();
    EXPECT_EQ(answer.get(), "1");  // at once, while the other computes
    release.set_value();
    EXPECT_EQ(computing.get(), "2");
    EXPECT_EQ(answer.get(), "2");
}

TEST(CachedAnswer, AFailureIsThrownAndNotKept) {
    bool fail = true;
    CachedAnswer answer([&]() -> std::string {
        if (fail) throw std::runtime_error("database gone");
        return "ok";
    });
    EXPECT_THROW(answer.get(), std::runtime_error);
    fail = false;
    EXPECT_EQ(answer.get(), "ok");
}

}  // namespace
