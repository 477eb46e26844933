// Checks the spot-the-difference folder as the game reads it: every pair's two pictures and
// data file, decoded. The circles must lie wholly inside the picture above the bottom bar, the
// pictures must agree outside all circles and plainly differ inside each one.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ContentFiles.h"
#include "SoundCheck.h"

namespace {

using content_test::contentDir;

const std::string kSpot = "game3_4_en/";
constexpr int kWidth = 512, kHeight = 614;
constexpr int kAboveTheBar = kHeight - 113;  // the bar and its shade cover the lowest 113
// JPEG codes 16-pixel blocks and smooths colour across their edges: pixels this far from
// every circle come from blocks the changes never touched.
constexpr int kBlockReach = 24;
constexpr int kNoise = 2;            // largest channel difference allowed there
constexpr int kPlainlyDiffers = 60;  // sum of channel differences a child can see
constexpr int kMinDifferentPixels = 300;

struct Circle {
    int x, y, r;  // y from the top
};

// A decoded picture compared with its pair, pixel by pixel.
struct Picture : content::Image {
    int difference(const Picture& other, int x, int y) const {  // summed over the channels
        const uint8_t *a = pixel(x, y), *b = other.pixel(x, y);
        int sum = 0;
        for (int c = 0; c < 3; ++c)
            sum += std::abs(a[c] - b[c]);
        return sum;
    }
    int largestChannelDifference(const Picture& other, int x, int y) const {
        const uint8_t *a = pixel(x, y), *b = other.pixel(x, y);
        int most = 0;
        for (int c = 0; c < 3; ++c)
            most = std::max(most, std::abs(a[c] - b[c]));
        return most;
    }
};

Picture decode(const std::filesystem::path& file) {
    return {content_test::decodePicture(file)};
}

// The triples of a data file; a file that is not {"data": [integers]} in threes gives none.
std::vector<Circle> readCircles(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    std::vector<Circle> circles;
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("data")) return circles;
    const auto& data = doc["data"];
    if (!data.IsArray() || data.Size() % 3 != 0) return circles;
    for (rapidjson::SizeType i = 0; i < data.Size(); i += 3) {
        if (!data[i].IsInt() || !data[i + 1].IsInt() || !data[i + 2].IsInt()) return {};
        circles.push_back({data[i].GetInt(), data[i + 1].GetInt(), data[i + 2].GetInt()});
    }
    return circles;
}

bool within(const Circle& c, int x, int y, int grow) {
    const long dx = x - c.x, dy = y - c.y, r = c.r + grow;
    return dx * dx + dy * dy <= r * r;
}

class SpotPairTest : public ::testing::TestWithParam<int> {};

TEST_P(SpotPairTest, CirclesSitOnTheDifferencesAndNowhereElseDiffers) {
    const std::string n = std::to_string(GetParam());
    const Picture left = decode(contentDir() / (kSpot + n + "-1.jpg"));
    const Picture right = decode(contentDir() / (kSpot + n + "-2.jpg"));
    ASSERT_EQ(left.width, kWidth);
    ASSERT_EQ(left.height, kHeight);
    ASSERT_EQ(right.width, kWidth);
    ASSERT_EQ(right.height, kHeight);

    const std::vector<Circle> circles = readCircles(contentDir() / (kSpot + "data_" + n + ".json"));
    ASSERT_GE(circles.size(), 3u);
    ASSERT_LE(circles.size(), 6u);
    for (size_t i = 0; i < circles.size(); ++i) {
        const Circle& c = circles[i];
        EXPECT_GE(c.r, 30) << "circle " << i << " is too small for a finger";
        EXPECT_TRUE(c.x - c.r >= 0 && c.x + c.r <= kWidth && c.y - c.r >= 0 &&
                    c.y + c.r <= kAboveTheBar)
            << "circle " << i << " at " << c.x << "," << c.y << " r " << c.r;
    }

    std::vector<int> differentInside(circles.size(), 0);
    int worstOutside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            bool nearACircle = false;
            for (size_t i = 0; i < circles.size(); ++i) {
                if (within(circles[i], x, y, 0) && left.difference(right, x, y) >= kPlainlyDiffers)
                    ++differentInside[i];
                nearACircle = nearACircle || within(circles[i], x, y, kBlockReach);
            }
            if (!nearACircle)
                worstOutside = std::max(worstOutside, left.largestChannelDifference(right, x, y));
        }
    EXPECT_LE(worstOutside, kNoise) << "the pictures differ away from every circle";
    for (size_t i = 0; i < circles.size(); ++i)
        EXPECT_GE(differentInside[i], kMinDifferentPixels) << "circle " << i << " shows no change";
}

INSTANTIATE_TEST_SUITE_P(Pairs, SpotPairTest, ::testing::Range(1, 31));

TEST(SpotContentTest, TheSheetHoldsEveryFrameAndTheBarSpansTheWindow) {
    const auto sheet = content_test::readSheet(contentDir() / (kSpot + "game_wrongpic_img.plist"));
    ASSERT_TRUE(sheet.valid);
    EXPECT_EQ(sheet.textureFileName, "game_wrongpic_img.png");
    std::vector<std::string> frames = {"wrong_a.png", "wrong_c_1.png", "wrong_c_2.png"};
    for (int i = 1; i <= 9; ++i)
        frames.push_back("wrong_b_" + std::to_string(i) + ".png");
    for (const std::string& frame : frames) {
        const content_test::FrameRect* rect = content_test::findFrame(sheet, frame);
        ASSERT_NE(rect, nullptr) << frame;
        if (frame == "wrong_a.png") {
            EXPECT_EQ(rect->width, 1024);
            EXPECT_EQ(rect->height, 113);
        }
    }
}

TEST(SpotContentTest, TheCelebrationSkeletonHasItsAnimation) {
    const auto names = content_test::readAnimationNames(contentDir() / (kSpot + "ed_1.json"));
    EXPECT_EQ(names.count("1"), 1u);
    EXPECT_TRUE(std::filesystem::exists(contentDir() / (kSpot + "ed_1.atlas")));
}

class SpotSoundCheck : public content_test::SoundCheck {};

TEST_F(SpotSoundCheck, SoundsDecodeAndFitTheirUse) {
    expectSoundsFit({{kSpot + "narr_01.mp3", 0.8, 2},
                     {kSpot + "snd_tollin_smile.mp3", 0.5, 4},
                     {kSpot + "snd_time.mp3", 0.5, 3},
                     {kSpot + "snd_bomb.mp3", 0.3, 2.5},
                     {kSpot + "snd_tollin_bomb.mp3", 0.4, 3},
                     {kSpot + "snd_success.mp3", 0.5, 4},
                     {kSpot + "snd_good.mp3", 0.5, 4},
                     {kSpot + "snd_replay.mp3", 0.5, 4},
                     {kSpot + "snd_layer.mp3", 0.2, 1.5}});
}

}  // namespace
