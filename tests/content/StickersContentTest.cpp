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
#include "content/stickers/StickerLayout.h"

namespace {

using content_test::contentDir;
namespace fs = std::filesystem;

const std::string kStickers = "game3_2_en/";

struct PictureSize {
    int width = 0, height = 0;
};

PictureSize sizeOf(const fs::path& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return {};
    PictureSize size{loaded->w, loaded->h};
    SDL_FreeSurface(loaded);
    return size;
}

std::string named(char sheet, const char* between, char sticker) {
    return std::string(1, sheet) + between + sticker;
}

const content_test::FrameRect* frame(const content_test::Sheet& sheet, const std::string& name) {
    for (size_t i = 0; i < sheet.names.size(); ++i)
        if (sheet.names[i] == name) return &sheet.rects[i];
    return nullptr;
}

content_test::Sheet sheetOf(char letter) {
    return content_test::readSheet(contentDir() /
                                   (kStickers + "item/data_item_" + letter + ".plist"));
}

// The alpha channel of one frame of a decoded sheet, row by row.
std::vector<uint8_t> alphaOf(SDL_Surface* sheet, const content_test::FrameRect& r) {
    std::vector<uint8_t> alpha;
    for (int y = r.y; y < r.y + r.height; ++y) {
        const auto* row = static_cast<const uint8_t*>(sheet->pixels) + y * sheet->pitch;
        for (int x = r.x; x < r.x + r.width; ++x)
            alpha.push_back(row[x * 4 + 3]);
    }
    return alpha;
}

}  // namespace

TEST(StickersContentCheck, EverySheetHasItsSceneBarFramesAndCharacters) {
    for (const stickers::SheetLayout& layout : stickers::kSheetLayouts) {
        const char s = layout.letter;
        SCOPED_TRACE(testing::Message() << "sheet " << s);
        const PictureSize scene = sizeOf(contentDir() / (kStickers + "bg/" + s + "_back.jpg"));
        EXPECT_EQ(scene.width, 1024);
        EXPECT_EQ(scene.height, 614);
        const PictureSize bar = sizeOf(contentDir() / (kStickers + "bottom/" + s + "_a.jpg"));
        EXPECT_EQ(bar.width, 1024);
        EXPECT_EQ(bar.height, 114) << "the bar covers exactly the pick-up zone";

        const content_test::Sheet sheet = sheetOf(s);
        ASSERT_TRUE(sheet.valid);
        EXPECT_TRUE(fs::exists(contentDir() / (kStickers + "item/" + sheet.textureFileName)));
        EXPECT_EQ(sheet.names.size(), 2u * static_cast<size_t>(layout.count));
        for (int j = 0; j < layout.count; ++j) {
            const char sticker = layout.spots[j].letter;
            EXPECT_NE(frame(sheet, named(s, "_sticker_", sticker) + ".png"), nullptr) << sticker;
            EXPECT_NE(frame(sheet, named(s, "_shadow_", sticker) + ".png"), nullptr) << sticker;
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
            const auto* rect =
                frame(sheet, named(layout.letter, "_sticker_", layout.spots[j].letter) + ".png");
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
        SDL_Surface* loaded =
            IMG_Load((contentDir() / (kStickers + "item/" + sheet.textureFileName)).c_str());
        ASSERT_NE(loaded, nullptr) << layout.letter;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(rgba, nullptr);
        std::vector<std::vector<uint8_t>> shadows;
        std::vector<content_test::FrameRect> rects;
        for (int j = 0; j < layout.count; ++j) {
            const auto* rect =
                frame(sheet, named(layout.letter, "_shadow_", layout.spots[j].letter) + ".png");
            ASSERT_NE(rect, nullptr);
            rects.push_back(*rect);
            shadows.push_back(alphaOf(rgba, *rect));
        }
        SDL_FreeSurface(rgba);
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
