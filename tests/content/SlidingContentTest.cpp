// Walks what the sliding puzzle reads from "game3_6_en/": the sheet's frames and the sizes the
// layout relies on, the tile mask, the backgrounds and theme pictures it shares with the jigsaw,
// the kitten's four animations and the sounds.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ContentFiles.h"
#include "SoundCheck.h"

namespace {

using content_test::contentDir;
using content_test::pictureSize;
using content_test::rectOf;

const std::string kSliding = "game3_6_en/";
const std::string kJigsaw = "game3_5_en/";

std::vector<std::string> themes() {
    std::vector<std::string> names;
    for (const auto& [word, count] : std::vector<std::pair<std::string, int>>{
             {"castle", 6}, {"halloween", 5}, {"magic", 4}, {"space", 4}})
        for (int n = 1; n <= count; ++n)
            names.push_back(word + "_" + std::to_string(n));
    return names;
}

class SlidingSoundCheck : public content_test::SoundCheck {};

}  // namespace

// The grid comes from the measure frame: cell = (width - 20) / 3. Three cells must be exactly
// the theme picture, which each tile shows a third of; the timer's bar runs inside its frame.
TEST(SlidingContentCheck, SheetSizesTheLayoutReliesOn) {
    const auto sheet = content_test::readSheet(contentDir() / (kSliding + "data_item.plist"));
    ASSERT_TRUE(sheet.valid);
    const auto measure = rectOf(sheet, "sliding_a.png");
    const auto picture = pictureSize(contentDir() / (kSliding + themes()[0] + "_full.jpg"));
    ASSERT_GT(picture.width, 0) << IMG_GetError();
    EXPECT_EQ(measure.width - 20, picture.width);
    EXPECT_EQ(measure.height - 20, picture.height);

    const auto frame = rectOf(sheet, "sliding_d_1.png");
    const auto bar = rectOf(sheet, "sliding_d_2.png");
    const auto clock = rectOf(sheet, "sliding_d_3.png");
    ASSERT_GT(frame.width, 0);
    ASSERT_GT(clock.width, 0);
    EXPECT_LT(bar.width, frame.width);
    EXPECT_LT(bar.height, frame.height);
    // The clock sits 120 points left of the timer's centre and hides the bar's last 16 %.
    EXPECT_LE(120 - clock.width / 2.0, bar.width / 2.0 - bar.width * 0.16);

    const auto mask = pictureSize(contentDir() / (kSliding + "box.jpg"));
    EXPECT_EQ(mask.width, 10);
    EXPECT_EQ(mask.height, 10);
}

// The same nineteen pictures and ten backgrounds as the jigsaw, byte for byte.
TEST(SlidingContentCheck, ThemesAndBackgroundsAreTheJigsawsOwn) {
    std::vector<std::string> shared;
    for (const std::string& theme : themes())
        for (const char* ending : {"_full.jpg", ".json", ".atlas", ".png"})
            shared.push_back(theme + ending);
    for (int n = 1; n <= 10; ++n)
        shared.push_back(std::to_string(n) + ".jpg");
    for (const std::string& file : shared) {
        const auto ours = content_test::readBytes(contentDir() / (kSliding + file));
        ASSERT_FALSE(ours.empty()) << file;
        EXPECT_EQ(ours, content_test::readBytes(contentDir() / (kJigsaw + file))) << file;
    }
    for (const std::string& theme : themes())
        EXPECT_TRUE(content_test::readAnimationNames(contentDir() / (kSliding + theme + ".json"))
                        .count("1"))
            << theme;
}

TEST(SlidingContentCheck, TheKittenHasItsFourAnimationsAndItsPage) {
    const auto names = content_test::readAnimationNames(contentDir() / (kSliding + "sliding.json"));
    EXPECT_EQ(names, (std::set<std::string>{"1", "2", "3", "4"}));
    EXPECT_TRUE(content_test::readPngSize(contentDir() / (kSliding + "sliding.png")).valid);
    EXPECT_TRUE(std::filesystem::exists(contentDir() / (kSliding + "sliding.atlas")));
}

// Every sound decodes, is audible and fits its moment: the slide is short enough for one every
// 0.05 s of the scramble, and the alarm is one second that loops.
TEST_F(SlidingSoundCheck, SoundsDecodeAndFitTheirUse) {
    expectSoundsFit({{kSliding + "snd_piece_move.mp3", 0.03, 0.2},
                     {kSliding + "snd_time.mp3", 0.5, 2},
                     {kSliding + "snd_alarm.mp3", 0.9, 1.15},
                     {kSliding + "snd_tollin_smile.mp3", 0.3, 2.5},
                     {kSliding + "snd_tollin_fail.mp3", 0.3, 2.5},
                     {kSliding + "snd_tollin_success.mp3", 0.3, 2.5},
                     {kSliding + "snd_success.mp3", 0.8, 3},
                     {kSliding + "snd_replay.mp3", 0.5, 2},
                     {kSliding + "narr_01.mp3", 1.5, 8}});
}
