// Walks every file, frame and animation the sketch book reads from the generated content, and
// checks what its play relies on: colouring pages whose line image leaves the areas open for
// the paint, a lower picture that covers the page, the palette's sizes and pen colours, the
// ending frame's window over the saved drawing, and a crayon sound that loops without a gap.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "ContentFiles.h"
#include "SoundCheck.h"

namespace {

using content_test::contentDir;
using content_test::rectOf;

const std::string kSketch = "game3_1_en/";
constexpr int kPageWidth = 1024, kPageHeight = 522;

content::Image decode(const std::string& file) {
    return content_test::decodePicture(contentDir() / file);
}

std::string page(char letter, int part) {
    return kSketch + "sketch_" + letter + "_" + std::to_string(part) + ".png";
}

}  // namespace

TEST(SketchContentCheck, EveryFileTheSketchBookReadsExists) {
    std::vector<std::string> files = {
        "data_item.plist", "data_item.png", "strings_save.xml", "narr_01.mp3",      "snd_paint.mp3",
        "narr_ed.mp3",     "snd_good.mp3",  "ed.jpg",           "ed_a.png",         "ed_b.png",
        "ed_c-f.json",     "ed_c-f.atlas",  "ed_falling.json",  "ed_falling.atlas", "strings.json"};
    for (const std::string& file : files)
        EXPECT_TRUE(std::filesystem::exists(contentDir() / (kSketch + file))) << file;
    EXPECT_EQ(content_test::readStringKeys(contentDir() / (kSketch + "strings_save.xml")),
              (std::set<std::string>{"cancel", "confirm", "question"}));
    for (const char* skeleton : {"ed_c-f", "ed_falling"})
        EXPECT_TRUE(content_test::readAnimationNames(contentDir() / (kSketch + skeleton + ".json"))
                        .contains("1"))
            << skeleton;
}

// The line image is dark outlines round open areas: the paint under it shows through almost
// everywhere. The lower picture covers the page in colour.
TEST(SketchContentCheck, PagesAreOpenLineDrawingsOverAColouredPicture) {
    for (char letter = 'a'; letter <= 'o'; ++letter) {
        const content::Image lines = decode(page(letter, 1)), lower = decode(page(letter, 2));
        ASSERT_EQ(lines.width, kPageWidth) << letter;
        ASSERT_EQ(lines.height, kPageHeight) << letter;
        ASSERT_EQ(lower.width, kPageWidth) << letter;
        ASSERT_EQ(lower.height, kPageHeight) << letter;
        int open = 0, ink = 0, samples = 0, opaqueBelow = 0, whiteBelow = 0;
        for (int y = 0; y < kPageHeight; y += 3) {
            for (int x = 0; x < kPageWidth; x += 3) {
                const uint8_t* l = lines.pixel(x, y);
                const uint8_t* b = lower.pixel(x, y);
                ++samples;
                if (l[3] == 0) ++open;
                if (l[3] == 255 && l[0] < 60 && l[1] < 60 && l[2] < 60) ++ink;
                if (b[3] == 255) ++opaqueBelow;
                if (b[0] > 245 && b[1] > 245 && b[2] > 245) ++whiteBelow;
            }
        }
        EXPECT_GT(open, samples * 85 / 100) << letter << ": too little to colour";
        EXPECT_GT(ink, samples * 2 / 100) << letter << ": hardly any outline";
        EXPECT_EQ(opaqueBelow, samples) << letter;
        EXPECT_LT(whiteBelow, samples / 10) << letter << ": the eraser would show white";
    }
}

TEST(SketchContentCheck, PaletteFramesHaveTheSizesTheLayoutUses) {
    const content_test::Sheet sheet =
        content_test::readSheet(contentDir() / (kSketch + "data_item.plist"));
    ASSERT_TRUE(sheet.valid);
    const auto bar = rectOf(sheet, "sketch_r.png");
    EXPECT_EQ(bar.width, 1024);
    EXPECT_EQ(bar.height, 92);
    // Pens stand 48 points apart; a raised pen must stay on the screen.
    for (int i = 1; i <= 13; ++i) {
        const auto pen = rectOf(sheet, "sketch_p_" + std::to_string(i) + ".png");
        EXPECT_GT(pen.width, 30) << i;
        EXPECT_LE(pen.width, 46) << i;
        EXPECT_GT(pen.height, 92 - 23) << i << ": a resting pen would not reach into the bar";
        EXPECT_LT(pen.height, 160) << i;
    }
    // The buttons stand 82 points apart on the bar.
    for (int i = 1; i <= 4; ++i) {
        const auto button = rectOf(sheet, "sketch_q_" + std::to_string(i) + ".png");
        EXPECT_GT(button.width, 50) << i;
        EXPECT_LE(button.width, 82) << i;
        EXPECT_LE(button.height, 92) << i;
    }
    EXPECT_GT(rectOf(sheet, "sketch_s_3.png").width, 0);
    EXPECT_GT(rectOf(sheet, "sketch_s_4.png").width, 0);
}

// The crayon's dab is solid in its middle and specked with paper in the band around it; the
// eraser's dab fades evenly from its middle outwards, so a rub-out leaves no specks.
TEST(SketchContentCheck, TheCrayonDabIsWaxyAndTheEraserDabClean) {
    const content_test::Sheet sheet =
        content_test::readSheet(contentDir() / (kSketch + "data_item.plist"));
    const content::Image atlas = decode(kSketch + "data_item.png");
    ASSERT_GT(atlas.width, 0);
    auto alphaRing = [&](const std::string& frame, double from, double to) {
        const auto rect = rectOf(sheet, frame);
        const double r = rect.width / 2.0;
        std::vector<int> alphas;
        for (int y = 0; y < rect.height; ++y)
            for (int x = 0; x < rect.width; ++x) {
                const double d = std::hypot(x + 0.5 - r, y + 0.5 - r) / r;
                if (d >= from && d < to) alphas.push_back(atlas.pixel(rect.x + x, rect.y + y)[3]);
            }
        return alphas;
    };
    auto share = [](const std::vector<int>& alphas, auto pick) {
        return std::count_if(alphas.begin(), alphas.end(), pick) / double(alphas.size());
    };
    const auto middle = alphaRing("sketch_s_3.png", 0, 0.4);
    EXPECT_EQ(share(middle, [](int a) { return a == 255; }), 1.0);
    const double paper = share(alphaRing("sketch_s_3.png", 0.5, 0.8), [](int a) { return a < 20; });
    EXPECT_GT(paper, 0.2) << "the crayon's band has no specks of paper";
    EXPECT_LT(paper, 0.8) << "the crayon's band is mostly paper";
    // The eraser: each ring at least as opaque as the next one out.
    double inner = 256;
    for (double from = 0; from < 0.95; from += 0.1) {
        const auto ring = alphaRing("sketch_s_4.png", from, from + 0.1);
        const double mean = std::accumulate(ring.begin(), ring.end(), 0.0) / ring.size();
        EXPECT_LE(mean, inner + 1) << "ring at " << from;
        EXPECT_GT(share(ring, [mean](int a) { return std::abs(a - mean) < 40; }), 0.9)
            << "the eraser's ring at " << from << " is specked";
        inner = mean;
    }
}

// Pens 1 to 12 show their paint colour in the middle of the crayon's body.
TEST(SketchContentCheck, EachCrayonShowsThePaintItGives) {
    const content_test::Sheet sheet =
        content_test::readSheet(contentDir() / (kSketch + "data_item.plist"));
    const content::Image texture = decode(kSketch + "data_item.png");
    ASSERT_GT(texture.width, 0);
    const uint8_t colours[13][3] = {
        {255, 255, 255}, {237, 60, 75},   {255, 143, 52},  {255, 229, 73}, {187, 248, 50},
        {48, 181, 99},   {219, 250, 255}, {138, 235, 249}, {12, 152, 255}, {199, 122, 226},
        {255, 176, 210}, {52, 52, 52},    {255, 255, 255}};
    for (int pen = 1; pen < 13; ++pen) {
        const auto r = rectOf(sheet, "sketch_p_" + std::to_string(pen + 1) + ".png");
        const uint8_t* p = texture.pixel(r.x + r.width / 2 + 6, r.y + r.height - 10);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(p[c], colours[pen][c], 3) << "pen " << pen;
    }
}

// The drawing is shown 700 x 357 points at (512, 348); the frame at (512, 320) must cover its
// edge and leave the drawing open.
TEST(SketchContentCheck, TheEndingFrameOpensOnTheSavedDrawing) {
    const content::Image frameImage = decode(kSketch + "ed_b.png");
    ASSERT_GT(frameImage.width, 0);
    const double left = 512 - frameImage.width / 2.0, top = 614 - 320 - frameImage.height / 2.0;
    auto alphaAt = [&](double screenX, double screenYFromTop) {
        const int x = static_cast<int>(screenX - left), y = static_cast<int>(screenYFromTop - top);
        if (x < 0 || y < 0 || x >= frameImage.width || y >= frameImage.height) return -1;
        return static_cast<int>(frameImage.pixel(x, y)[3]);
    };
    const double cx = 512, cy = 614 - 348, halfW = 350, halfH = 357 / 2.0;
    EXPECT_EQ(alphaAt(cx, cy), 0);
    EXPECT_EQ(alphaAt(cx - halfW + 20, cy - halfH + 20), 0);
    EXPECT_EQ(alphaAt(cx + halfW - 20, cy + halfH - 20), 0);
    for (double inset : {1.0, 3.0}) {
        EXPECT_EQ(alphaAt(cx - halfW + inset, cy), 255) << "left edge shows";
        EXPECT_EQ(alphaAt(cx + halfW - inset, cy), 255) << "right edge shows";
        EXPECT_EQ(alphaAt(cx, cy - halfH + inset), 255) << "top edge shows";
        EXPECT_EQ(alphaAt(cx, cy + halfH - inset), 255) << "bottom edge shows";
    }
    EXPECT_EQ(decode(kSketch + "ed.jpg").width, 1024);
    EXPECT_EQ(decode(kSketch + "ed.jpg").height, 614);
}

// The ending puts the child's face ("edVal" in strings.json, nudged by the face picture's last
// byte) on the party wall, and the two lines of the ending text at the bottom (y 20 to 110 with
// no item row): the frame must cover neither.
TEST(SketchContentCheck, TheEndingShowsTheFaceAndTheTextClearOfTheFrame) {
    const content::Image frameImage = decode(kSketch + "ed_b.png");
    ASSERT_GT(frameImage.width, 0);
    const int left = 512 - frameImage.width / 2, top = 614 - 320 - frameImage.height / 2;
    auto frameCovers = [&](int fromX, int toX, int fromY, int toY) {  // screen, rows from the top
        int covered = 0;
        for (int y = std::max(fromY - top, 0); y < std::min(toY - top, frameImage.height); ++y)
            for (int x = std::max(fromX - left, 0); x < std::min(toX - left, frameImage.width); ++x)
                covered += frameImage.pixel(x, y)[3] > 0;
        return covered;
    };

    const auto bytes = content_test::readBytes(contentDir() / (kSketch + "strings.json"));
    rapidjson::Document doc;
    doc.Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    ASSERT_TRUE(doc.HasMember("edVal") && doc["edVal"].IsArray());
    const auto& ed = doc["edVal"];
    const int faceIndex = ed[4].GetInt();
    const content::Image face = decode("face0_" + std::to_string(faceIndex) + ".png");
    ASSERT_GT(face.width, 0);
    const double width = std::abs(ed[2].GetDouble()), scale = width / face.width;
    const double angle = (270 - ed[3].GetDouble()) * 3.14159265358979 / 180;
    const auto nudge = static_cast<int8_t>(
        content_test::readBytes(contentDir() / ("face0_" + std::to_string(faceIndex) + ".png"))
            .back());
    const double cx = ed[0].GetDouble() + scale * nudge * std::cos(angle);
    const double cyFromTop = ed[1].GetDouble() - scale * nudge * std::sin(angle);
    const int half = static_cast<int>(width * 0.35);  // the face's middle, inside its outline
    EXPECT_EQ(
        frameCovers(int(cx) - half, int(cx) + half, int(cyFromTop) - half, int(cyFromTop) + half),
        0)
        << "the frame covers the face at (" << cx << ", " << cyFromTop << ")";
    EXPECT_GE(cx - width / 2, 0);
    EXPECT_LE(cx + width / 2, 1024);
    EXPECT_EQ(frameCovers(512 - 300, 512 + 300, 614 - 110, 614 - 20), 0)
        << "the frame's ribbon reaches into the ending text";
}

class SketchSoundCheck : public content_test::SoundCheck {};

TEST_F(SketchSoundCheck, SoundsDecodeAndFitTheirUse) {
    expectSoundsFit({{kSketch + "narr_01.mp3", 1.5, 8},
                     {kSketch + "narr_ed.mp3", 1.5, 8},
                     {kSketch + "snd_good.mp3", 0.5, 4},
                     {kSketch + "snd_paint.mp3", 0.5, 3}});
}

// The crayon sound repeats while the finger paints: as loud at its ends as in its middle, so
// the loop has no silent gap or jump.
TEST_F(SketchSoundCheck, TheCrayonSoundLoopsWithoutAGap) {
    Mix_Chunk* chunk = Mix_LoadWAV((contentDir() / (kSketch + "snd_paint.mp3")).c_str());
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    const auto* samples = reinterpret_cast<const int16_t*>(chunk->abuf);
    const size_t count = chunk->alen / sizeof(int16_t);
    auto rms = [&](size_t from, size_t length) {
        double sum = 0;
        for (size_t i = from; i < from + length; ++i)
            sum += static_cast<double>(samples[i]) * samples[i];
        return std::sqrt(sum / static_cast<double>(length));
    };
    const size_t window = 44100 * 2 / 50;  // 20 ms of stereo
    const double whole = rms(0, count);
    EXPECT_GT(rms(0, window), whole * 0.3) << "quiet start";
    EXPECT_GT(rms(count - window, window), whole * 0.3) << "quiet end";
    Mix_FreeChunk(chunk);
}
