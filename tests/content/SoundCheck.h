#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace content_test {

// A generated sound and the length its use allows.
struct SoundCase {
    std::string file;  // relative to the content tree
    double minSeconds, maxSeconds;
};

// Opens a dummy audio device once per suite so the content's MP3 files decode as the app's do.
class SoundCheck : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    // Every case decodes, is audible (peak above 3000) and lasts within its bounds.
    static void expectSoundsFit(const std::vector<SoundCase>& cases);
};

}  // namespace content_test
