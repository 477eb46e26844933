// Checks the hidden-picture game's generated folder against the scenes it was drawn from: each
// data file's circles lie on the things drawn there (the picture differs inside every circle
// from the same scene drawn without that thing), the circles clear the icon bar, and the icons
// in the sheet are those very things.
//
// The test links the hidden picture's content library, so the check draws with the very code
// the generator used.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ContentFiles.h"
#include "SoundCheck.h"
#include "content/hidden/HiddenSceneDesign.h"
#include "content/hidden/HiddenScenePicture.h"

namespace {

using content::HiddenScenePicture;
using content::Image;
using content_test::contentDir;
using content_test::decodePicture;

const std::string kFolder = "game3_3_en/";
// Pictures are numbered from 0, so the files run from 0 to 24.
constexpr int kPictures = 25;

// The pattern must contain "%d": "data_%d.json" with 7 gives "data_7.json".
std::string numbered(const std::string& pattern, int n) {
    const size_t at = pattern.find("%d");
    return pattern.substr(0, at) + std::to_string(n) + pattern.substr(at + 2);
}

// Sums the red, green and blue differences, 0 to 765, and ignores alpha.
int colourDistance(const uint8_t* a, const uint8_t* b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// Calls visit(a pixel, b pixel) for every pixel inside a circle given in game coordinates.
template <class Visit>
void overCircle(const Image& a, const Image& b, const HiddenScenePicture::Circle& c, Visit visit) {
    for (int dy = -c.radius; dy <= c.radius; ++dy)
        for (int dx = -c.radius; dx <= c.radius; ++dx) {
            // The rim itself is left out: radius 2 visits the 9 pixels with dx and dy from -1 to
            // 1, and (2, 0) is skipped because 4 >= 4. A circle that just touches the picture's
            // edge therefore reads no pixel outside it.
            if (dx * dx + dy * dy >= c.radius * c.radius) continue;
            // Game y runs up from the bottom while picture rows run down from the top, so the
            // centre's y is flipped. The order of dy does not matter, as the circle is symmetric.
            const int x = c.x + dx, y = HiddenScenePicture::kHeight - c.y + dy;
            visit(a.pixel(x, y), b.pixel(x, y));
        }
}

// How much of a circle differs clearly between two pictures, 0..1.
double differingShare(const Image& a, const Image& b, const HiddenScenePicture::Circle& c) {
    int inside = 0, differing = 0;
    overCircle(a, b, c, [&](const uint8_t* p, const uint8_t* q) {
        ++inside;
        // A difference of 20 in each channel adds up to 60 and does not count yet, which leaves
        // room for JPEG noise.
        if (colourDistance(p, q) > 60) ++differing;
    });
    // A circle with no pixels gives 0, which the caller's lower bound rejects.
    return inside ? static_cast<double>(differing) / inside : 0;
}

// The mean colour distance over a circle, for "the file is this drawing"; JPEG blurs the
// outlines a little, another drawing differs by far more.
double meanDistance(const Image& a, const Image& b, const HiddenScenePicture::Circle& c) {
    long sum = 0, inside = 0;
    overCircle(a, b, c, [&](const uint8_t* p, const uint8_t* q) {
        sum += colourDistance(p, q);
        ++inside;
    });
    return inside ? static_cast<double>(sum) / static_cast<double>(inside) : 0;
}

// Gives the "data" array as a flat list, three numbers per hidden thing. A file that does not
// parse or lacks "data" gives an empty list, which the caller's count check catches.
std::vector<int> readData(const std::filesystem::path& file) {
    const std::vector<uint8_t> bytes = content_test::readBytes(file);
    rapidjson::Document document;
    document.Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::vector<int> numbers;
    if (document.HasParseError() || !document.IsObject() || !document.HasMember("data"))
        return numbers;
    for (const auto& value : document["data"].GetArray())
        numbers.push_back(value.IsInt() ? value.GetInt() : -99999);
    return numbers;
}

class HiddenContentCheck : public ::testing::Test {
  protected:
    // SDL_image's decoders are started once for the whole suite, not for each test.
    static void SetUpTestSuite() { IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG); }
    static void TearDownTestSuite() { IMG_Quit(); }
    // Builds the scene from the design at index n; n must be below the number of designs.
    static HiddenScenePicture picture(int n) {
        return HiddenScenePicture(content::HiddenSceneDesign::all()[static_cast<size_t>(n)], n);
    }
};

}  // namespace

TEST_F(HiddenContentCheck, DataFilesHoldTheDrawnCirclesAboveTheBar) {
    // Must hold before the loop, since picture(n) indexes the designs without a bounds check.
    ASSERT_EQ(content::HiddenSceneDesign::all().size(), static_cast<size_t>(kPictures));
    for (int n = 0; n < kPictures; ++n) {
        const HiddenScenePicture scene = picture(n);
        const size_t count = scene.design().hidden.size();
        EXPECT_GE(count, 3u) << n;
        EXPECT_LE(count, 7u) << n;
        const std::vector<int> numbers =
            readData(contentDir() / (kFolder + numbered("data_%d.json", n)));
        // Fatal, because the loop below indexes numbers by k * 3. Thing 2, for example, reads
        // entries 6, 7 and 8.
        ASSERT_EQ(numbers.size(), count * 3) << "data_" << n << ".json";
        for (size_t k = 0; k < count; ++k) {
            const HiddenScenePicture::Circle c = scene.circle(k);
            EXPECT_EQ(numbers[k * 3], c.x) << n << "/" << k;
            EXPECT_EQ(numbers[k * 3 + 1], c.y) << n << "/" << k;
            EXPECT_EQ(numbers[k * 3 + 2], c.radius) << n << "/" << k;
            // With y counted from the bottom, the circle's lowest point must be at or above the
            // top of the bar.
            EXPECT_GE(c.y - c.radius, HiddenScenePicture::kBarHeight) << n << "/" << k;
            EXPECT_LE(c.y + c.radius, HiddenScenePicture::kHeight) << n << "/" << k;
            EXPECT_GE(c.x - c.radius, 0) << n << "/" << k;
            EXPECT_LE(c.x + c.radius, HiddenScenePicture::kWidth) << n << "/" << k;
            // Two things whose circles overlap could not both be told apart by a touch.
            for (size_t j = 0; j < k; ++j) {
                const HiddenScenePicture::Circle o = scene.circle(j);
                const int dx = c.x - o.x, dy = c.y - o.y, reach = c.radius + o.radius;
                // Compares squares to avoid a root. Radii 30 and 40 need centres at least 70
                // apart, and circles that only touch pass.
                EXPECT_GE(dx * dx + dy * dy, reach * reach) << n << ": " << j << " and " << k;
            }
        }
    }
}

TEST_F(HiddenContentCheck, EveryCircleHoldsItsThingsPixels) {
    for (int n = 0; n < kPictures; ++n) {
        const HiddenScenePicture scene = picture(n);
        const Image file =
            decodePicture(contentDir() / (kFolder + numbered("hidden_%d_bg.jpg", n)));
        // The size is settled first because the circles are read at fixed coordinates in all three
        // pictures.
        ASSERT_EQ(file.width, HiddenScenePicture::kWidth) << n;
        ASSERT_EQ(file.height, HiddenScenePicture::kHeight) << n;
        const Image full = scene.full().toImage();
        for (size_t k = 0; k < scene.design().hidden.size(); ++k) {
            const HiddenScenePicture::Circle c = scene.circle(k);
            const Image without = scene.without(k).toImage();
            // Compares the file with the scene drawn without thing k. If the file lacked the
            // thing, the two would nearly match inside the circle and the share would fall below a
            // tenth.
            EXPECT_GT(differingShare(file, without, c), 0.1)
                << "picture " << n << ": thing " << k + 1 << " is not drawn in its circle";
            EXPECT_LT(meanDistance(file, full, c), 40) << "picture " << n << " is another drawing";
        }
    }
}

TEST_F(HiddenContentCheck, TheIconsAreTheThingsAndTheMarksAreThere) {
    const auto sheet = content_test::readSheet(contentDir() / (kFolder + "data_item.plist"));
    ASSERT_TRUE(sheet.valid);
    EXPECT_EQ(sheet.textureFileName, "data_item.png");
    const Image texture = decodePicture(contentDir() / (kFolder + "data_item.png"));
    ASSERT_GT(texture.width, 0) << IMG_GetError();
    // Returns a pointer, unlike content_test::rectOf, so that a missing frame can be told from an
    // empty one.
    auto rectOf = [&](const std::string& name) { return content_test::findFrame(sheet, name); };
    EXPECT_NE(rectOf("hidden_c_1.png"), nullptr);
    EXPECT_NE(rectOf("hidden_c_2.png"), nullptr);
    for (int n = 0; n < kPictures; ++n) {
        const HiddenScenePicture scene = picture(n);
        const size_t count = scene.design().hidden.size();
        const std::string prefix = "hidden_" + std::to_string(n) + "_";
        // Frame names count from 1, so a picture with 5 things must have no frame ending in
        // _6.png; a leftover icon fails here.
        EXPECT_EQ(rectOf(prefix + std::to_string(count + 1) + ".png"), nullptr) << n;
        for (size_t k = 0; k < count; ++k) {
            const content_test::FrameRect* r = rectOf(prefix + std::to_string(k + 1) + ".png");
            ASSERT_NE(r, nullptr) << n << "/" << k;
            const Image icon = scene.icon(k).toImage();
            // Equal sizes keep the pixel loops below inside this icon's own frame.
            ASSERT_EQ(r->width, icon.width);
            ASSERT_EQ(r->height, icon.height);
            int opaque = 0, mismatched = 0;
            for (int y = 0; y < icon.height; ++y)
                for (int x = 0; x < icon.width; ++x) {
                    const uint8_t* want = icon.pixel(x, y);
                    const uint8_t* got = texture.pixel(r->x + x, r->y + y);
                    if (want[3] > 200) ++opaque;
                    // Alpha must match within 8 everywhere, but colour is compared only where the
                    // icon is nearly opaque, since the colour of a faint edge pixel hardly shows.
                    if (std::abs(want[3] - got[3]) > 8 ||
                        (want[3] > 200 && colourDistance(want, got) > 12))
                        ++mismatched;
                }
            // Guards the match below, because two fully transparent icons would agree. A 64 x 64
            // icon needs more than 512 opaque pixels.
            EXPECT_GT(opaque, icon.width * icon.height / 8)
                << "icon " << n << "/" << k << " is empty";
            EXPECT_EQ(mismatched, 0) << "icon " << n << "/" << k << " is not its thing";
        }
    }
}

// How hidden one thing is: the colour contrast between what shows of it and the ring of
// picture around it (the mean difference of its pixels from the ring's mean colour, summed
// over the channels, outlines left out), and the share of it behind props.
struct Hiddenness {
    double contrast = 0, covered = 0;
    double score() const { return (1 - std::min(contrast, 300.0) / 300) + 2 * covered; }
};

Hiddenness measureThing(const HiddenScenePicture& scene, size_t k) {
    const Image thing = scene.thing(k).toImage(), cover = scene.cover().toImage();
    const Image around = scene.without(k).toImage();
    const HiddenScenePicture::Circle c = scene.circle(k);
    const int cx = c.x, cy = HiddenScenePicture::kHeight - c.y;
    const int top = std::max(0, cy - 2 * c.radius),
              bottom = std::min(thing.height, cy + 2 * c.radius);
    const int left = std::max(0, cx - 2 * c.radius),
              right = std::min(thing.width, cx + 2 * c.radius);
    auto bright = [](const uint8_t* p) { return p[0] + p[1] + p[2] >= 150; };  // not an outline
    // the ring's mean colour first
    int ring = 0;
    double ringMean[3] = {};
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const double d = std::hypot(x - cx, y - cy);
            const uint8_t* a = around.pixel(x, y);
            if (thing.pixel(x, y)[3] > 128 || d < c.radius || d >= 1.6 * c.radius || !bright(a))
                continue;
            ++ring;
            for (int i = 0; i < 3; ++i)
                ringMean[i] += a[i];
        }
    for (double& v : ringMean)
        v /= std::max(ring, 1);
    int own = 0, hiddenPixels = 0, shown = 0;
    double difference = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const uint8_t* t = thing.pixel(x, y);
            if (t[3] <= 128) continue;
            ++own;
            if (cover.pixel(x, y)[3] > 128) {
                ++hiddenPixels;
            } else if (bright(t)) {
                ++shown;
                for (int i = 0; i < 3; ++i)
                    difference += std::abs(t[i] - ringMean[i]);
            }
        }
    Hiddenness h;
    if (own > 0) h.covered = double(hiddenPixels) / own;
    if (shown > 0) h.contrast = difference / shown;
    return h;
}

// The scenes are a ladder: the first ones keep their things clear and uncovered, then each
// group of five hides them more (less contrast with their surroundings, more behind props),
// and still every thing shows most of itself.
TEST_F(HiddenContentCheck, TheScenesHideTheirThingsMoreAndMoreUpTheLadder) {
    std::vector<double> groupScores(5, 0);
    std::printf("scene  things  contrast  covered  score\n");
    for (int n = 0; n < kPictures; ++n) {
        const HiddenScenePicture scene = picture(n);
        const size_t count = scene.design().hidden.size();
        double contrast = 0, covered = 0, score = 0;
        for (size_t k = 0; k < count; ++k) {
            const Hiddenness h = measureThing(scene, k);
            EXPECT_LE(h.covered, 0.45) << "picture " << n << ": thing " << k + 1 << " is buried";
            EXPECT_GT(h.contrast, 25) << "picture " << n << ": thing " << k + 1 << " is invisible";
            if (n < 3) {
                EXPECT_EQ(h.covered, 0) << "picture " << n << " is one of the easy ones";
            }
            contrast += h.contrast / count;
            covered += h.covered / count;
            score += h.score() / count;
        }
        std::printf("%5d  %6zu  %8.1f  %7.2f  %5.2f\n", n, count, contrast, covered, score);
        groupScores[static_cast<size_t>(n / 5)] += score / 5;
    }
    for (size_t g = 1; g < groupScores.size(); ++g)
        EXPECT_GT(groupScores[g], groupScores[g - 1]) << "scenes " << g * 5 << " to " << g * 5 + 4;
}

TEST(HiddenContentFiles, TheEndingSkeletonHasItsAnimation) {
    // Compares the whole set, so an extra animation fails as well as a missing "1".
    EXPECT_EQ(content_test::readAnimationNames(contentDir() / (kFolder + "ed_2.json")),
              std::set<std::string>{"1"});
    for (const char* ext : {".atlas", ".png"})
        EXPECT_TRUE(std::filesystem::is_regular_file(contentDir() / (kFolder + "ed_2" + ext)));
}

// An empty fixture that takes over SoundCheck's helpers and reports under a suite name of its own.
class HiddenSounds : public content_test::SoundCheck {};

TEST_F(HiddenSounds, NarrationAndEffectsFitTheirMoments) {
    expectSoundsFit({{kFolder + "narr_01.mp3", 2.0, 9.0},
                     {kFolder + "snd_success.mp3", 0.6, 3.5},
                     {kFolder + "snd_good.mp3", 0.8, 3.5},
                     {kFolder + "snd_layer.mp3", 0.2, 1.5}});
}
