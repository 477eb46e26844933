// Walks every file and frame the matching-card game reads from the generated content and
// checks what its layout and its play rely on: cards fit their places on the table, the table
// frame is window-wide so the holder's coordinates are the stage's, and the six faces of a
// stage can be told apart.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ContentFiles.h"
#include "SoundCheck.h"
#include "engine/assets/Image.h"

namespace {

using content_test::contentDir;
using content_test::rectOf;

const std::string kCards = "game3_7_en/";
const char* const kLetters[] = {"a", "b", "c", "d"};

std::string faceName(const std::string& letter, int n) {
    return letter + "_" + std::to_string(n) + ".png";
}

// Share of pixels in which two equally sized frames of one texture differ clearly.
double differingShare(const engine::Image& texture, const content_test::FrameRect& a,
                      const content_test::FrameRect& b) {
    int differing = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const uint8_t* p = texture.pixel(a.x + x, a.y + y);
            const uint8_t* q = texture.pixel(b.x + x, b.y + y);
            int distance = 0;
            for (int c = 0; c < 4; ++c)
                distance += std::abs(p[c] - q[c]);
            if (distance > 96) ++differing;
        }
    return double(differing) / (a.width * a.height);
}

}  // namespace

TEST(CardsContentCheck, EveryFileTheGameReadsExists) {
    std::vector<std::string> files = {"data_item.plist", "data_item.png", "data_card.plist",
                                      "data_card.png",   "ed_1.json",     "ed_1.atlas",
                                      "ed_1.png",        "narr_01.mp3",   "snd_card_turn.mp3",
                                      "snd_success.mp3", "snd_good.mp3",  "card_0.mp3"};
    for (const char* letter : kLetters)
        files.push_back(std::string("back_") + letter + ".jpg");
    for (const std::string& file : files)
        EXPECT_TRUE(std::filesystem::is_regular_file(contentDir() / (kCards + file))) << file;
    EXPECT_TRUE(content_test::readAnimationNames(contentDir() / (kCards + "ed_1.json")).count("1"));
}

TEST(CardsContentCheck, SheetsHoldTheFramesAtTheSizesTheLayoutNeeds) {
    const auto items = content_test::readSheet(contentDir() / (kCards + "data_item.plist"));
    const auto cards = content_test::readSheet(contentDir() / (kCards + "data_card.plist"));
    ASSERT_TRUE(items.valid && cards.valid);

    // Window-wide and centred 345 points below the top of the 614-point window.
    const auto table = rectOf(items, "back_box.png");
    EXPECT_EQ(table.width, 1024);
    EXPECT_EQ(table.height, 2 * (614 - 345));
    for (const char* letter : kLetters) {
        const auto reward = rectOf(items, std::string(letter) + "_card.png");
        EXPECT_GT(reward.width, 0) << letter;
        EXPECT_LE(reward.width * 0.2, 66) << "fits its slot at the slot scale";

        const auto back = rectOf(cards, std::string(letter) + ".png");
        // Columns 170 apart and rows 237 apart; an enlarged card may touch, not cover, the next.
        EXPECT_GT(back.width, 100) << letter;
        EXPECT_LE(back.width * 1.1, 170) << letter;
        EXPECT_LE(back.height * 1.1, 237) << letter;
        for (int n = 1; n <= 6; ++n) {
            const auto face = rectOf(cards, faceName(letter, n));
            EXPECT_EQ(face.width, back.width) << faceName(letter, n);
            EXPECT_EQ(face.height, back.height) << faceName(letter, n);
        }
    }
}

TEST(CardsContentCheck, TheSixFacesOfAStageDifferClearly) {
    const auto cards = content_test::readSheet(contentDir() / (kCards + "data_card.plist"));
    const engine::Image texture = engine::Image::decode(
        content_test::readBytes(contentDir() / (kCards + "data_card.png")), "data_card.png");
    ASSERT_TRUE(cards.valid && !texture.empty());
    for (const char* letter : kLetters)
        for (int i = 1; i <= 6; ++i)
            for (int j = i + 1; j <= 6; ++j)
                EXPECT_GT(differingShare(texture, rectOf(cards, faceName(letter, i)),
                                         rectOf(cards, faceName(letter, j))),
                          0.1)
                    << faceName(letter, i) << " and " << faceName(letter, j);
}

class CardsSoundCheck : public content_test::SoundCheck {};

TEST_F(CardsSoundCheck, SoundsDecodeAndFitTheirUse) {
    expectSoundsFit({{kCards + "narr_01.mp3", 1.5, 8},
                     {kCards + "snd_card_turn.mp3", 0.05, 0.4},
                     {kCards + "snd_success.mp3", 0.8, 3},
                     {kCards + "snd_good.mp3", 1.5, 4.5},
                     {kCards + "card_0.mp3", 0.8, 3.5}});
}
