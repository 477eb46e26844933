#pragma once
// Runs the leak checker when the tests are done, before the process begins to exit. The GL
// driver's worker threads live until exit, and the checker's end-of-process pass, which stops
// every thread, sometimes crashed itself on a loaded machine while they were torn down. Define
// the environment once in a test program that draws through GL:
//   static auto* leakCheck = testsupport::leakCheckBeforeExit();

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace testsupport {

class LeakCheckBeforeExit : public ::testing::Environment {
  public:
    void TearDown() override {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_do_leak_check();  // the end-of-process check then does not run again
#endif
    }
};

inline ::testing::Environment* leakCheckBeforeExit() {
    return ::testing::AddGlobalTestEnvironment(new LeakCheckBeforeExit);
}

}  // namespace testsupport
