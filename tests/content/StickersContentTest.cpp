// Walks every file, frame and animation the sticker board reads for its 19 sheets, and checks
// the sizes its layout relies on: full-window scenes, a bar as tall as the pick-up zone, and
// stickers that lie on the bar without covering their neighbours.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ContentFiles.h"
#include "SoundCheck.h"
#include "common/StickerLayout.h"

namespace {

using content_test::contentDir;
using content_test::findFrame;
using content_test::pictureSize;
namespace fs = std::filesystem;

const std::string kStickers = "game3_2_en/";

std::string named(char sheet, const char* between, char sticker) {
    return std::string(1, sheet) + between + sticker;
}

content_test::Sheet sheetOf(char letter) {
    return content_test::readSheet(contentDir() /
                                   (kStickers + "item/data_item_" + letter + ".plist"));
}

// The alpha channel of one frame of a decoded sheet, row by row.
std::vector<uint8_t> alphaOf(const content::Image& sheet, const content_test::FrameRect& r) {
    std::vector<uint8_t> alpha;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
            alpha.push_back(sheet.pixel(x, y)[3]);
    return alpha;
}

}  // namespace

TEST(StickersContentCheck, EverySheetHasItsSceneBarFramesAndCharacters) {
    for (const stickers::SheetLayout& layout : stickers::kSheetLayouts) {
        const char s = layout.letter;
        SCOPED_TRACE(testing::Message() << "sheet " << s);
        const auto scene = pictureSize(contentDir() / (kStickers + "bg/" + s + "_back.jpg"));
        EXPECT_EQ(scene.width, 1024);
        EXPECT_EQ(scene.height, 614);
        const auto bar = pictureSize(contentDir() / (kStickers + "bottom/" + s + "_a.jpg"));
        EXPECT_EQ(bar.width, 1024);
        EXPECT_EQ(bar.height, 114) << "the bar covers exactly the pick-up zone";

        const content_test::Sheet sheet = sheetOf(s);
        ASSERT_TRUE(sheet.valid);
        EXPECT_TRUE(fs::exists(contentDir() / (kStickers + "item/" + sheet.textureFileName)));
        EXPECT_EQ(sheet.names.size(), 2u * static_cast<size_t>(layout.count));
        for (int j = 0; j < layout.count; ++j) {
            const char sticker = layout.spots[j].letter;
            EXPECT_NE(findFrame(sheet, named(s, "_sticker_", sticker) + ".png"), nullptr)
                << sticker;
            EXPECT_NE(findFrame(sheet, named(s, "_shadow_", sticker) + ".png"), nullptr) << sticker;
            const fs::path base = contentDir() / (kStickers + "spine/" + named(s, "_", sticker));
            const std::set<std::string> animations =
                content_test::readAnimationNames(base.string() + ".json");
            EXPECT_EQ(animations, std::set<std::string>{"animation"}) << sticker;
            EXPECT_TRUE(fs::exists(base.string() + ".atlas")) << sticker;
            EXPECT_TRUE(fs::exists(base.string() + ".png")) << sticker;
        }
    }
}

// A sticker wider than the room between its neighbours would be hit first for a touch meant for
// the one beside it; one taller than the bar would reach above the pick-up zone.
TEST(StickersContentCheck, StickersLieOnTheBarWithoutCoveringTheirNeighbours) {
    constexpr int kBarY = 614 - stickers::kBarBelowTop;
    for (const stickers::SheetLayout& layout : stickers::kSheetLayouts) {
        const content_test::Sheet sheet = sheetOf(layout.letter);
        ASSERT_TRUE(sheet.valid) << layout.letter;
        std::vector<int> widths;
        for (int j = 0; j < layout.count; ++j) {
            const auto* rect = findFrame(
                sheet, named(layout.letter, "_sticker_", layout.spots[j].letter) + ".png");
            ASSERT_NE(rect, nullptr);
            EXPECT_LE(rect->height, 2 * kBarY) << layout.letter << layout.spots[j].letter;
            widths.push_back(rect->width);
        }
        for (int j = 1; j < layout.count; ++j) {
            const int room = layout.spots[j].barX - layout.spots[j - 1].barX;
            EXPECT_LE((widths[j - 1] + widths[j]) / 2, room)
                << "sheet " << layout.letter << ", stickers " << j - 1 << " and " << j;
        }
    }
}

// Two stickers of one sheet with the same outline would have shadows a child cannot tell apart,
// and only one of the two would take each sticker.
TEST(StickersContentCheck, NoTwoShadowsOfASheetAreAlike) {
    for (const stickers::SheetLayout& layout : stickers::kSheetLayouts) {
        const content_test::Sheet sheet = sheetOf(layout.letter);
        ASSERT_TRUE(sheet.valid) << layout.letter;
        const content::Image texture = content_test::decodePicture(
            contentDir() / (kStickers + "item/" + sheet.textureFileName));
        ASSERT_GT(texture.width, 0) << layout.letter << ": " << IMG_GetError();
        std::vector<std::vector<uint8_t>> shadows;
        std::vector<content_test::FrameRect> rects;
        for (int j = 0; j < layout.count; ++j) {
            const auto* rect =
                findFrame(sheet, named(layout.letter, "_shadow_", layout.spots[j].letter) + ".png");
            ASSERT_NE(rect, nullptr);
            rects.push_back(*rect);
            shadows.push_back(alphaOf(texture, *rect));
        }
        for (int a = 0; a < layout.count; ++a)
            for (int b = a + 1; b < layout.count; ++b) {
                const bool sameSize =
                    rects[a].width == rects[b].width && rects[a].height == rects[b].height;
                EXPECT_FALSE(sameSize && shadows[a] == shadows[b])
                    << "sheet " << layout.letter << ": " << layout.spots[a].letter << " and "
                    << layout.spots[b].letter;
            }
    }
}

namespace {
class StickersSoundCheck : public content_test::SoundCheck {};
}  // namespace

TEST_F(StickersSoundCheck, SoundsDecodeAndFitTheirUse) {
    expectSoundsFit({{kStickers + "narr_01.mp3", 1.5, 8},
                     {kStickers + "sound/snd_click.mp3", 0.03, 0.4},
                     {kStickers + "sound/snd_success.mp3", 0.8, 3}});
}
