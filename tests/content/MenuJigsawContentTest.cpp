// Walks every file, frame and animation the main menu and the jigsaw puzzle read from the
// generated content, and checks the geometry their layouts rely on: the nine piece masks tile the
// board at their targets, the pieces fit the board and the tray, the landscape tiles seamlessly.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ContentFiles.h"
#include "SoundCheck.h"

namespace {

using content_test::contentDir;
using content_test::rectOf;

const std::string kJigsaw = "game3_5_en/";

const std::vector<std::string> kThemes = {
    "castle_1",    "castle_2",    "castle_3",    "castle_4",    "castle_5",
    "castle_6",    "halloween_1", "halloween_2", "halloween_3", "halloween_4",
    "halloween_5", "magic_1",     "magic_2",     "magic_3",     "magic_4",
    "space_1",     "space_2",     "space_3",     "space_4"};

const std::vector<std::string> kCharacters = {"lumbra_a", "lumbra_b", "lumbra_c", "lumbra_d",
                                              "lumbra_e"};

// Where the game puts each piece's centre, in board points with y up from the board's bottom.
struct Target {
    double x, yFromTop;  // the board table gives y as H - n; n is kept here
};
const std::array<Target, 9> kTargets = {{{128, 104},
                                         {273, 128.5},
                                         {418, 104},
                                         {104, 273},
                                         {273, 273},
                                         {442.5, 273},
                                         {128, 442},
                                         {273, 418},
                                         {418, 442}}};

std::string gameButton(int index) {
    const std::string n = std::to_string(index + 1);
    return index < 2 ? "lumbra_g_" + n + ".png" : "lumbra_g_" + n + "-1.png";
}

std::string piece(int n) {
    return "piece" + std::to_string(n) + ".png";
}
std::string pieceMask(int n) {
    return "piece" + std::to_string(n) + "-2.png";
}

// A decoded picture, read outside its edges as transparent.
struct Pixels : content::Image {
    bool empty() const { return width == 0; }
    uint8_t alpha(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return pixel(x, y)[3];
    }
};

Pixels decode(const std::filesystem::path& file) {
    return {content_test::decodePicture(file)};
}

// One frame of a sheet cut out of its decoded texture.
Pixels frameOf(const Pixels& texture, const content_test::FrameRect& r) {
    Pixels p;
    p.width = r.width;
    p.height = r.height;
    p.rgba.resize(static_cast<size_t>(r.width) * r.height * 4);
    for (int y = 0; y < r.height; ++y)
        std::copy(texture.pixel(r.x, r.y + y), texture.pixel(r.x, r.y + y) + r.width * 4,
                  p.pixel(0, y));
    return p;
}

// The jigsaw sheet, decoded once for the geometry checks.
class JigsawSheetCheck : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        sheet_ = content_test::readSheet(contentDir() / (kJigsaw + "data_item.plist"));
        texture_ = decode(contentDir() / (kJigsaw + "data_item.png"));
    }
    void SetUp() override {
        ASSERT_TRUE(sheet_.valid) << "no readable " << kJigsaw << "data_item.plist";
        ASSERT_FALSE(texture_.empty()) << IMG_GetError();
    }
    static Pixels frame(const std::string& name) { return frameOf(texture_, rectOf(sheet_, name)); }

    static content_test::Sheet sheet_;
    static Pixels texture_;
};
content_test::Sheet JigsawSheetCheck::sheet_;
Pixels JigsawSheetCheck::texture_;

}  // namespace

TEST(MenuJigsawContentCheck, EveryFileTheMenuAndTheJigsawReadExists) {
    ASSERT_TRUE(std::filesystem::is_directory(contentDir()))
        << "no generated content in " << contentDir() << " (build the content target)";
    std::vector<std::string> files = {"lumbra_back.jpg",           "lumbra_f.png",
                                      "data_main.plist",           "data_main.png",
                                      "image/main/button_ad.png",  "image/main/button_setup.png",
                                      kJigsaw + "data_item.plist", kJigsaw + "data_item.png",
                                      kJigsaw + "narr_01.mp3",     kJigsaw + "snd_click.mp3",
                                      kJigsaw + "snd_success.mp3"};
    for (const auto& name : kCharacters)
        for (const char* ext : {".json", ".atlas", ".png"})
            files.push_back(name + ext);
    for (int game = 0; game <= 7; ++game)
        files.push_back("game3_" + std::to_string(game) + "_en/title.mp3");
    for (int n = 1; n <= 10; ++n)
        files.push_back(kJigsaw + std::to_string(n) + ".jpg");
    for (const auto& theme : kThemes)
        for (const char* ext : {"_full.jpg", ".json", ".atlas", ".png"})
            files.push_back(kJigsaw + theme + ext);
    content_test::expectFilesPresent(files);
}

TEST(MenuJigsawContentCheck, SheetsHoldEveryFrameTheyAreAskedFor) {
    struct Case {
        std::string plist, texture;
        std::vector<std::string> frames;
    };
    std::vector<Case> cases = {{"data_main.plist", "data_main.png", {}},
                               {kJigsaw + "data_item.plist",
                                "data_item.png",
                                {"jigsaw_a.png", "jigsaw_b.png", "linebg.png"}}};
    for (int i = 0; i < 8; ++i)
        cases[0].frames.push_back(gameButton(i));
    for (int n = 1; n <= 9; ++n) {
        cases[1].frames.push_back(piece(n));
        cases[1].frames.push_back(pieceMask(n));
    }
    for (const auto& c : cases) {
        const auto sheet = content_test::readSheet(contentDir() / c.plist);
        ASSERT_TRUE(sheet.valid) << c.plist;
        EXPECT_EQ(sheet.textureFileName, c.texture) << c.plist;
        for (const auto& frame : c.frames) {
            const bool found =
                std::find(sheet.names.begin(), sheet.names.end(), frame) != sheet.names.end();
            EXPECT_TRUE(found) << c.plist << " lacks " << frame;
        }
    }
}

TEST(MenuJigsawContentCheck, SkeletonsHoldTheirAnimationsAndAtlasPages) {
    struct Case {
        std::string path;
        std::vector<std::string> animations;
    };
    std::vector<Case> cases;
    for (const auto& name : kCharacters)
        cases.push_back({name, {"1", "2"}});
    for (const auto& theme : kThemes)
        cases.push_back({kJigsaw + theme, {"1"}});
    for (const auto& c : cases) {
        const auto names = content_test::readAnimationNames(contentDir() / (c.path + ".json"));
        for (const auto& animation : c.animations)
            EXPECT_TRUE(names.count(animation)) << c.path << ".json lacks animation " << animation;
        // The atlas names its page on the first line; the page sits beside the atlas.
        std::ifstream atlas(contentDir() / (c.path + ".atlas"));
        std::string page;
        std::getline(atlas, page);
        const auto folder = (contentDir() / c.path).parent_path();
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / page)) << c.path << ": page " << page;
    }
}

// Each character's pictures are cropped to what is drawn, so the bounding box the menu tests
// touches against is the character and not empty margin around it.
TEST(MenuJigsawContentCheck, CharacterPicturesAreCroppedToTheirDrawing) {
    for (const auto& name : kCharacters) {
        const Pixels page = decode(contentDir() / (name + ".png"));
        ASSERT_FALSE(page.empty()) << name;
        std::ifstream atlas(contentDir() / (name + ".atlas"));
        std::string line, region;
        std::getline(atlas, line);  // the page's file name; its own settings follow unindented
        int x = 0, y = 0, regions = 0;
        while (std::getline(atlas, line)) {
            if (line.empty()) continue;
            if (line[0] != ' ') {
                if (line.find(':') == std::string::npos) region = line;
                continue;
            }
            if (std::sscanf(line.c_str(), " xy: %d, %d", &x, &y) == 2) continue;
            int w = 0, h = 0;
            if (region.empty() || std::sscanf(line.c_str(), " size: %d, %d", &w, &h) != 2) continue;
            int minX = w, minY = h, maxX = -1, maxY = -1;
            for (int py = 0; py < h; ++py)
                for (int px = 0; px < w; ++px)
                    if (page.alpha(x + px, y + py) > 16) {
                        minX = std::min(minX, px), maxX = std::max(maxX, px);
                        minY = std::min(minY, py), maxY = std::max(maxY, py);
                    }
            ++regions;
            ASSERT_GE(maxX, 0) << name << ": region " << region << " is empty";
            EXPECT_LE(std::max({minX, minY, w - 1 - maxX, h - 1 - maxY}), 4)
                << name << ": region " << region << " has a wide empty margin";
        }
        EXPECT_GE(regions, 6) << name;
    }
}

// The eight buttons sit on a grid of about 195 x 126 points; a larger card would overlap its
// neighbours and a pressed one (drawn 10 % larger) would cover them.
TEST(MenuJigsawContentCheck, GameButtonsFitTheMenuGrid) {
    const auto sheet = content_test::readSheet(contentDir() / "data_main.plist");
    ASSERT_TRUE(sheet.valid);
    for (int i = 0; i < 8; ++i) {
        const auto r = rectOf(sheet, gameButton(i));
        EXPECT_GT(r.width, 120) << gameButton(i);
        EXPECT_LE(r.width, 185) << gameButton(i);
        EXPECT_GT(r.height, 80) << gameButton(i);
        EXPECT_LE(r.height, 120) << gameButton(i);
    }
}

// Two copies side by side scroll by one width, and a touch past 2048 folds onto the first copy:
// the picture must be 2048 wide, as tall as the window, and its right edge must run on into its
// left edge.
TEST(MenuJigsawContentCheck, LandscapeTilesSeamlessly) {
    const Pixels land = decode(contentDir() / "lumbra_back.jpg");
    ASSERT_FALSE(land.empty()) << IMG_GetError();
    ASSERT_EQ(land.width, 2048);
    ASSERT_EQ(land.height, 614);
    auto columnStep = [&](int a, int b) {
        double sum = 0;
        for (int y = 0; y < land.height; ++y)
            for (int c = 0; c < 3; ++c)
                sum += std::abs(land.pixel(a, y)[c] - land.pixel(b, y)[c]);
        return sum / (land.height * 3);
    };
    double interior = 0;
    for (int x : {255, 511, 1023, 1535, 1791})
        interior = std::max(interior, columnStep(x, x + 1));
    const double seam = columnStep(land.width - 1, 0);
    EXPECT_LE(seam, std::max(4.0, 1.5 * interior)) << "a visible seam where the copies meet";
}

// Placed at their targets, the nine masks cover the picture window with no gap and no overlap
// beyond the antialiased cut lines, and nothing spills over the board's frame.
TEST_F(JigsawSheetCheck, PieceMasksTileTheBoardAtTheirTargets) {
    const auto board = rectOf(sheet_, "jigsaw_a.png");
    ASSERT_GT(board.width, 0);
    const Pixels picture = decode(contentDir() / (kJigsaw + kThemes[0] + "_full.jpg"));
    ASSERT_FALSE(picture.empty());
    // The full picture is centred on the board; its area is where the pieces must lie.
    const int left = (board.width - picture.width) / 2, top = (board.height - picture.height) / 2;
    std::vector<int> coverage(static_cast<size_t>(board.width) * board.height, 0);
    for (int n = 1; n <= 9; ++n) {
        const Pixels mask = frame(pieceMask(n));
        ASSERT_FALSE(mask.empty()) << pieceMask(n);
        const double originX = kTargets[n - 1].x - mask.width / 2.0;
        const double originY = kTargets[n - 1].yFromTop - mask.height / 2.0;
        ASSERT_EQ(originX, std::floor(originX)) << pieceMask(n) << " would sit between pixels";
        ASSERT_EQ(originY, std::floor(originY)) << pieceMask(n) << " would sit between pixels";
        for (int y = 0; y < mask.height; ++y)
            for (int x = 0; x < mask.width; ++x) {
                const int bx = static_cast<int>(originX) + x, by = static_cast<int>(originY) + y;
                const uint8_t a = mask.alpha(x, y);
                if (a == 0) continue;
                ASSERT_TRUE(bx >= 0 && by >= 0 && bx < board.width && by < board.height)
                    << pieceMask(n) << " reaches past the board";
                coverage[static_cast<size_t>(by) * board.width + bx] += a;
            }
    }
    int gaps = 0, overlaps = 0, spills = 0;
    for (int y = 0; y < board.height; ++y)
        for (int x = 0; x < board.width; ++x) {
            const int c = coverage[static_cast<size_t>(y) * board.width + x];
            const bool inside =
                x > left && y > top && x < left + picture.width - 1 && y < top + picture.height - 1;
            const bool outside =
                x < left || y < top || x >= left + picture.width || y >= top + picture.height;
            if (inside && c < 255 - 24) ++gaps;
            if (c > 255 + 24) ++overlaps;
            if (outside && c > 0) ++spills;
        }
    EXPECT_EQ(gaps, 0);
    EXPECT_EQ(overlaps, 0);
    EXPECT_EQ(spills, 0);
}

// The outline drawn over a piece follows the edge of its mask: both frames have one size, and
// every dark outline pixel lies on the mask's boundary.
TEST_F(JigsawSheetCheck, PieceOutlinesFollowTheirMasks) {
    for (int n = 1; n <= 9; ++n) {
        const Pixels outline = frame(piece(n)), mask = frame(pieceMask(n));
        ASSERT_EQ(outline.width, mask.width) << piece(n);
        ASSERT_EQ(outline.height, mask.height) << piece(n);
        int offEdge = 0, strokes = 0;
        for (int y = 0; y < outline.height; ++y)
            for (int x = 0; x < outline.width; ++x) {
                if (outline.alpha(x, y) < 160) continue;
                ++strokes;
                bool in = false, out = false;
                for (int dy = -3; dy <= 3; ++dy)
                    for (int dx = -3; dx <= 3; ++dx) {
                        const uint8_t a = mask.alpha(x + dx, y + dy);
                        in = in || a >= 128;
                        out = out || a < 128;
                    }
                if (!(in && out)) ++offEdge;
            }
        EXPECT_GT(strokes, 500) << piece(n) << " draws no outline";
        EXPECT_EQ(offEdge, 0) << piece(n) << " strays from the edge of " << pieceMask(n);
    }
}

// The board frame holds the nine pieces at their targets; the tray view (as wide as the tray
// frame, as tall as the guide) fits inside the tray frame; a tray piece, shrunk to at most half
// and tilted 20 degrees, 20 points off the middle of its cell, stays inside the cell's width.
TEST_F(JigsawSheetCheck, SizesTheLayoutReliesOn) {
    const auto board = rectOf(sheet_, "jigsaw_a.png");
    const auto tray = rectOf(sheet_, "jigsaw_b.png");
    const auto guide = rectOf(sheet_, "linebg.png");
    EXPECT_LE(guide.width, board.width);
    EXPECT_LE(guide.height, board.height);
    EXPECT_LE(guide.height, tray.height) << "the tray view is taller than its frame";
    EXPECT_GE(guide.height, 3 * 140) << "the tray view shows fewer than three cells";
    const double tilt = 20 * 3.14159265358979 / 180;
    for (int n = 1; n <= 9; ++n) {
        const auto r = rectOf(sheet_, piece(n));
        const double left = kTargets[n - 1].x - r.width / 2.0;
        const double top = kTargets[n - 1].yFromTop - r.height / 2.0;
        EXPECT_GE(left, 0) << piece(n);
        EXPECT_GE(top, 0) << piece(n);
        EXPECT_LE(left + r.width, board.width) << piece(n);
        EXPECT_LE(top + r.height, board.height) << piece(n);
        const double halfTilted =
            0.5 * (r.width * std::cos(tilt) + r.height * std::sin(tilt)) * 0.5;
        EXPECT_LE(tray.width / 2.0 + 20 + halfTilted, tray.width + 1) << piece(n);
    }
}

namespace {

class MenuJigsawSoundCheck : public content_test::SoundCheck {};

}  // namespace

// Every sound decodes, is audible and fits its moment: a game title is said within the second
// before the game starts; the pick-up click is short enough not to lag behind the finger.
TEST_F(MenuJigsawSoundCheck, SoundsDecodeAndFitTheirUse) {
    std::vector<content_test::SoundCase> cases = {{kJigsaw + "narr_01.mp3", 1.5, 8},
                                                  {kJigsaw + "snd_click.mp3", 0.03, 0.4},
                                                  {kJigsaw + "snd_success.mp3", 0.8, 3}};
    for (int game = 0; game <= 7; ++game)
        cases.push_back({"game3_" + std::to_string(game) + "_en/title.mp3", 0.4, 2.0});
    expectSoundsFit(cases);
}
