// The generator's toolkit: packing, sheet and skeleton files, output folder rules, encoders.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "ContentFiles.h"
#include "content/toolkit/Audio.h"
#include "content/toolkit/Canvas.h"
#include "content/toolkit/Output.h"
#include "content/toolkit/SeededRandom.h"
#include "content/toolkit/SheetBuilder.h"
#include "content/toolkit/ShelfPacker.h"
#include "content/toolkit/SkeletonWriter.h"
#include "content/toolkit/Tune.h"

namespace {

namespace fs = std::filesystem;
using content::ShelfPacker;

// A scratch folder that starts empty and is deleted with the object. Its name depends only on the
// process id, so at most one may be alive in a process at a time: a second would wipe the first
// one's files.
class TempDir {
  public:
    TempDir() : path_(fs::temp_directory_path() / ("toolkit-" + std::to_string(getpid()))) {
        // Clears what an earlier process with the same id may have left behind when it ended
        // without running the destructor.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

TEST(ShelfPacker, PlacesEveryRectangleInsideWithoutOverlap) {
    // A single rectangle, a mix with duplicates and a 1x1, one very wide beside one very tall, and
    // forty equal ones that have to spread out.
    const std::vector<std::vector<ShelfPacker::Size>> cases = {
        {{10, 10}},
        {{300, 20}, {5, 5}, {5, 200}, {64, 64}, {64, 64}, {1, 1}},
        {{1000, 10}, {10, 1000}},
        std::vector<ShelfPacker::Size>(40, {33, 17}),
    };
    for (const auto& sizes : cases) {
        int width = 0, height = 0;
        // pack sets width and height to the sheet's size and returns one spot per rectangle in
        // input order, so the index i below serves both lists.
        const auto spots = ShelfPacker::pack(sizes, width, height);
        ASSERT_EQ(spots.size(), sizes.size());
        for (size_t i = 0; i < sizes.size(); ++i) {
            EXPECT_GE(spots[i].x, ShelfPacker::kPadding);
            EXPECT_GE(spots[i].y, ShelfPacker::kPadding);
            // Padding is required at the far edges too: a rectangle 10 wide needs a sheet at least
            // 10 + 2 * kPadding wide.
            EXPECT_LE(spots[i].x + sizes[i].width + ShelfPacker::kPadding, width);
            EXPECT_LE(spots[i].y + sizes[i].height + ShelfPacker::kPadding, height);
            for (size_t j = 0; j < i; ++j) {
                // Two rectangles are apart when one ends before the other begins on either axis.
                // Touching edges count as apart: x 2 with width 10 ends at 12, so a neighbour at x
                // 12 passes.
                const bool apart = spots[i].x + sizes[i].width <= spots[j].x ||
                                   spots[j].x + sizes[j].width <= spots[i].x ||
                                   spots[i].y + sizes[i].height <= spots[j].y ||
                                   spots[j].y + sizes[j].height <= spots[i].y;
                EXPECT_TRUE(apart) << i << " overlaps " << j;
            }
        }
    }
}

content::Canvas solid(int w, int h, content::Colour colour) {
    content::Canvas c(w, h);
    c.fill(colour);
    return c;
}

// The pictures are drawn from these sequences: a changed step or seeding would redraw every
// scattered dot, star and object of the jigsaw, sticker and spot-the-difference pictures.
TEST(SeededRandom, KeepsItsSequencesAndRanges) {
    using content::SeededRandom;
    struct Case {
        const char* name;
        SeededRandom random;
        // What the first three calls of bits() must return, in order.
        uint32_t first[3];
    };
    Case cases[] = {
        {"from a name", SeededRandom::fromText("castle"), {917403338, 1150172525, 1103477671}},
        {"from a number", SeededRandom::fromNumber('a'), {1098577302, 1806276050, 8834992}},
        {"from a state", SeededRandom(0), {167951807, 218396424, 1299921937}},
    };
    // Taken by non-const reference because bits() advances the generator.
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (uint32_t expected : c.first)
            EXPECT_EQ(c.random.bits(), expected);
    }
    // The seed is fixed, so the same thousand draws are checked on every run and a failure can be
    // repeated. The upper bound is excluded for next and below but allowed for jitter: below(9)
    // gives 0 to 8, jitter(6) may reach 6.
    SeededRandom random = SeededRandom::fromNumber(7);
    for (int i = 0; i < 1000; ++i) {
        const double unit = random.next(), jitter = random.jitter(6);
        const int below = random.below(9);
        ASSERT_TRUE(unit >= 0 && unit < 1) << unit;
        ASSERT_TRUE(jitter >= -6 && jitter <= 6) << jitter;
        ASSERT_TRUE(below >= 0 && below < 9) << below;
    }
}

TEST(SheetBuilder, WritesPlistWhoseFramesMatchThePackedPicture) {
    TempDir dir;
    content::Output out(dir.path());
    content::SheetBuilder sheet("sub/test_sheet");
    // The two pictures differ in size and colour, so frames that were swapped or misplaced show up
    // in the checks below.
    sheet.add("red.png", solid(40, 30, content::palette::red));
    sheet.add("blue.png", solid(12, 50, content::palette::blue));
    // A repeated name is refused and must leave no trace: the names read back below are still two,
    // and the first frame is still 40 by 30 instead of 1 by 1.
    EXPECT_THROW(sheet.add("red.png", solid(1, 1, content::palette::red)), std::runtime_error);
    sheet.write(out);

    const auto read = content_test::readSheet(dir.path() / "sub/test_sheet.plist");
    ASSERT_TRUE(read.valid);
    EXPECT_EQ(read.textureFileName, "test_sheet.png");  // relative to the plist's folder
    // Frames come back in the order they were added, which lets the checks below use rects[0] for
    // red and rects[1] for blue.
    ASSERT_EQ(read.names, (std::vector<std::string>{"red.png", "blue.png"}));
    EXPECT_EQ(read.rects[0].width, 40);
    EXPECT_EQ(read.rects[0].height, 30);
    const auto png = content_test::readPngSize(dir.path() / "sub/test_sheet.png");
    EXPECT_EQ(png.width, read.width);
    EXPECT_EQ(png.height, read.height);

    // each frame's middle pixel has that frame's colour: the pixels went where the plist says
    SDL_Surface* loaded = IMG_Load((dir.path() / "sub/test_sheet.png").c_str());
    ASSERT_NE(loaded, nullptr);
    // RGBA32 means red, green, blue, alpha in memory order on either byte order, so the four bytes
    // can be read by index whatever format the loader chose. The result is a new surface, so the
    // loaded one can go at once.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    auto middle = [&](const content_test::FrameRect& r) {
        // Rows are stepped by pitch, in bytes, because a surface's rows may be padded beyond width
        // * 4. For the 40 by 30 frame the pixel read is 20 right and 15 down from its corner.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) +
                          static_cast<size_t>(r.y + r.height / 2) * rgba->pitch;
        const uint8_t* p = row + (r.x + r.width / 2) * 4;
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(middle(read.rects[0]), (std::vector<int>{0xff, 0x5a, 0x5f, 255}));
    EXPECT_EQ(middle(read.rects[1]), (std::vector<int>{0x3b, 0x6f, 0xe0, 255}));
    SDL_FreeSurface(rgba);
}

// Builds a small figure with two animations, then reads back both outputs: the JSON by parsing it,
// the atlas by searching its text.
TEST(SkeletonWriter, JsonAndAtlasAgreeOnRegionsAndAnimations) {
    content::SkeletonWriter skeleton(120, 200);
    skeleton.addBone({"root"});
    // Names "root" as its parent, which is already added at this point.
    skeleton.addBone({"body", "root", 0, 60, 0, 1, 1, 40});
    skeleton.addSlot("body", "body", "body");
    skeleton.addSlot("eyes", "body", "eyes_open");
    skeleton.addRegion("body", "body", solid(80, 100, content::palette::green), 0, 10);
    // The eyes slot gets two regions. It starts on eyes_open, and the attachment keys below switch
    // to eyes_shut at 0.8 and back at 0.9, a blink of a tenth of a second.
    skeleton.addRegion("eyes", "eyes_open", solid(30, 10, content::palette::outline), 0, 30);
    skeleton.addRegion("eyes", "eyes_shut", solid(30, 4, content::palette::outline), 0, 30);
    skeleton.rotate("1", "body", 0, 0);
    skeleton.rotate("1", "body", 0.5, -5.5);
    skeleton.rotate("1", "body", 1, 0);
    skeleton.attachment("1", "eyes", 0.8, "eyes_shut");
    skeleton.attachment("1", "eyes", 0.9, "eyes_open");
    skeleton.scale("2", "body", 0, 1, 1, content::SkeletonWriter::Curve::Stepped);
    skeleton.colour("2", "body", 0.2, "ff8080ff");
    // No animation is declared beforehand; keying something under a name is enough to create it.
    EXPECT_EQ(skeleton.animationNames(), (std::vector<std::string>{"1", "2"}));

    rapidjson::Document doc;
    const std::string json = skeleton.json();
    doc.Parse(json.c_str());
    ASSERT_FALSE(doc.HasParseError()) << json;
    EXPECT_EQ(doc["bones"].Size(), 2u);
    EXPECT_STREQ(doc["bones"][1]["parent"].GetString(), "root");
    // Attachments are grouped by slot and then by region, so both eye pictures sit under "eyes".
    const auto& eyes = doc["skins"][0]["attachments"]["eyes"];
    EXPECT_EQ(eyes["eyes_shut"]["height"].GetInt(), 4);
    EXPECT_EQ(doc["animations"]["1"]["bones"]["body"]["rotate"].Size(), 3u);
    EXPECT_DOUBLE_EQ(doc["animations"]["1"]["bones"]["body"]["rotate"][1]["angle"].GetDouble(),
                     -5.5);
    EXPECT_STREQ(doc["animations"]["1"]["slots"]["eyes"]["attachment"][0]["name"].GetString(),
                 "eyes_shut");
    EXPECT_STREQ(doc["animations"]["2"]["bones"]["body"]["scale"][0]["curve"].GetString(),
                 "stepped");
    EXPECT_STREQ(doc["animations"]["2"]["slots"]["body"]["color"][0]["color"].GetString(),
                 "ff8080ff");

    int w = 0, h = 0;
    const std::string atlas = skeleton.atlas("hero.png", w, h);
    // atlas() has set w and h by now, so this checks that the text opens with the picture's name
    // and the very size handed to the caller.
    EXPECT_EQ(atlas.rfind("hero.png\nsize: " + std::to_string(w) + "," + std::to_string(h), 0), 0u);
    // The line breaks on both sides make each name match a whole line, not a part of a longer one.
    for (const char* region : {"\nbody\n", "\neyes_open\n", "\neyes_shut\n"}) {
        EXPECT_NE(atlas.find(region), std::string::npos) << region;
    }
    // Only eyes_shut is 30 by 4, so this finds that region's entry; equal size and orig mean it
    // was packed untrimmed.
    EXPECT_NE(atlas.find("  size: 30, 4\n  orig: 30, 4\n"), std::string::npos);
}

TEST(Output, KeepsFilesInsideItsRootAndLeavesUnchangedFilesAlone) {
    TempDir dir;
    content::Output out(dir.path());
    // A direct climb out of the root, a climb hidden behind a folder (one step in, two out), an
    // absolute path and an empty one.
    for (const char* bad : {"../escape.txt", "a/../../escape.txt", "/tmp/absolute.txt", ""}) {
        EXPECT_THROW(out.write(bad, std::string("x")), std::runtime_error) << bad;
    }
    out.write("deep/folder/file.txt", std::string("same"));
    const auto file = dir.path() / "deep/folder/file.txt";
    // The file is dated an hour back because two writes in quick succession could carry the same
    // time stamp, which would hide a rewrite.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(file, old);
    out.write("deep/folder/file.txt", std::string("same"));
    EXPECT_EQ(fs::last_write_time(file), old) << "an unchanged file was rewritten";
    out.write("deep/folder/file.txt", std::string("new"));
    EXPECT_NE(fs::last_write_time(file), old);
    // The first write and the one with new text change the file, the repeat does not, so two count
    // as changed. written() lists all three accepted writes, while the four refused paths appear
    // in neither.
    EXPECT_EQ(out.changedCount(), 2u);
    EXPECT_EQ(out.written().size(), 3u);
    EXPECT_FALSE(fs::exists(dir.path() / "deep/folder/file.txt.tmp"));
}

TEST(Audio, Mp3HasNoTagsAndIsTheSameEveryTime) {
    content::Sound sound = content::Audio::tone(440, 0.5);
    const auto first = content::Audio::mp3(sound);
    const auto second = content::Audio::mp3(sound);
    ASSERT_GT(first.size(), 100u);
    // Equal bytes matter because Output leaves a file alone only when its content is unchanged.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first[0], 0xff);  // starts with an MPEG frame, no ID3v2 header
    // An MPEG frame opens with eleven set bits: a full 0xff byte and the top three bits of the
    // next, so 0xfb passes. An ID3v2 header would start with the letters ID3.
    EXPECT_EQ(first[1] & 0xe0, 0xe0);
    // An ID3v1 tag fills the last 128 bytes of a file and begins with TAG.
    const std::string tail(first.end() - 128, first.end());
    EXPECT_NE(tail.rfind("TAG", 0), 0u) << "an ID3v1 tag at the end";
}

// Levelling reaches the loudness asked for, measured past the silence around the sound, unless
// that would lift the peak over its cap.
TEST(Sound, LevelToReachesTheLoudnessWithinThePeakCap) {
    content::Sound sound(1.0);
    sound.mix(content::Audio::tone(440, 0.3, content::Audio::Wave::Sine, 0, 0.1), 0.5, 0.1);
    sound.levelTo(-18);
    EXPECT_NEAR(sound.loudness(), -18, 0.1);
    // Here the cap decides, not the loudness asked for, so the peak is what gets checked.
    sound.levelTo(0, 0.5);
    EXPECT_NEAR(sound.peak(), 0.5, 1e-6);
}

// A loop is exactly its beats long, and a note still ringing at the end is heard at the start
// (folded over), so the music repeats without a gap or a cut.
TEST(Tune, LoopIsExactAndFoldsItsTailOntoTheStart) {
    content::Tune tune(120);  // half a second a beat
    tune.program(0, 0);
    // Beats count from 0, so this note runs from 3.5 s to 4 s, the end of the loop. No other note
    // is played, which leaves the start silent unless the tail is folded over.
    tune.note(0, 7, 1, 72, 110);  // the last beat of eight, ringing past the end
    const content::Sound loop = tune.renderLoop(8);
    // Eight beats of half a second are 4 s.
    EXPECT_EQ(loop.samples().size(), 4u * content::Sound::kRate);
    double start = 0;
    // Sums the first tenth of a second as absolute values, since the positive and negative halves
    // of a wave would cancel out.
    for (size_t i = 0; i < content::Sound::kRate / 10; ++i)
        start += std::fabs(loop.samples()[i]);
    EXPECT_GT(start, 1.0) << "the ringing tail is missing from the start";
}

TEST(Canvas, ImageRoundTripKeepsStraightColours) {
    // One colour, once opaque and once at alpha 128. In the second pixel 200 is stored as about
    // 100 and comes back as about 199, which the tolerance of 2 allows.
    content::Image image{2, 1, {200, 100, 50, 255, 200, 100, 50, 128}};
    const auto back = content::Canvas::fromImage(image).toImage();
    ASSERT_EQ(back.rgba.size(), image.rgba.size());
    for (size_t i = 0; i < image.rgba.size(); ++i) {
        EXPECT_NEAR(back.rgba[i], image.rgba[i], 2) << i;  // premultiplying rounds a little
    }
    // Encoding the same picture twice must give the same bytes, or Output would see unchanged
    // pictures as new.
    EXPECT_EQ(solid(16, 16, content::palette::sky).toPng(),
              solid(16, 16, content::palette::sky).toPng());
}

}  // namespace
