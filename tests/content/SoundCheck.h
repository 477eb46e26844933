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

// What a decoded sound measures: its length, where it falls silent, its peak and loudness.
struct SoundFigures {
    bool decoded = false;
    double seconds = 0;        // the whole file
    double audibleUntil = 0;   // the last moment louder than -40 dBFS
    int peak = 0;              // largest sample, of 32767
    size_t clipped = 0;        // samples at full scale
    double loudnessDb = -120;  // mean power of the 50 ms windows within 30 dB of the loudest
};

// Opens a dummy audio device once per suite so the content's MP3 files decode as the app's do.
class SoundCheck : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    static SoundFigures measure(const std::string& file);  // relative to the content tree

    // Every case decodes, is audible (peak above 3000) and lasts within its bounds.
    static void expectSoundsFit(const std::vector<SoundCase>& cases);
};

}  // namespace content_test
