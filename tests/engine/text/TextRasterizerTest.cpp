/*
 * Checks text layout and drawing through two calls that take the same text and style: measure()
 * gives a size and rasterize() an RGBA image that must have that size. Expectations compare
 * results with each other or scan pixels for alpha and colour, so few of them depend on exact font
 * metrics. Image rows count from the top, while the shadow offset has y pointing up. Most tests
 * need the font file named below, which must also contain Hangul.
 */
#include "engine/text/TextRasterizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"

using namespace engine;

namespace {

const char* const nanum = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
const std::string sentence = "The quick brown fox jumps over the lazy dog again and again";

// Fields not set here keep the TextStyle defaults, which the tests take to mean no wrapping, no
// outline and the font's own line height.
TextStyle style(float size = 24) {
    TextStyle s;
    s.fontPath = nanum;
    s.fontSize = size;
    return s;
}

// The height of one line stands for the line height. This holds only without an outline, which
// would add twice its width.
int lineSkip(float size = 24) {
    return int(TextRasterizer::measure("Ag", style(size)).height);
}

// Compares red, green and blue only; callers check alpha themselves. The bytes widen to int before
// the subtraction, so a negative difference is handled by abs.
bool isColour(const uint8_t* p, Color4B c, int tolerance = 0) {
    return std::abs(p[0] - c.r) <= tolerance && std::abs(p[1] - c.g) <= tolerance &&
           std::abs(p[2] - c.b) <= tolerance;
}

// Rows (from the top) that hold a pixel with at least that alpha.
std::vector<int> opaqueRows(const Image& image, int minAlpha = 128) {
    std::vector<int> rows;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.pixel(x, y)[3] >= minAlpha) {
                rows.push_back(y);
                // One hit is enough, so a row is listed once and the list ascends: front() is the
                // topmost row and back() the lowest.
                break;
            }
        }
    }
    return rows;
}

// Scans column by column, so the first hit is the leftmost one. rowEnd is exclusive, and -1 means
// that no pixel in those rows reached half opacity.
int leftmostOpaqueColumn(const Image& image, int rowBegin, int rowEnd) {
    for (int x = 0; x < image.width; ++x) {
        for (int y = rowBegin; y < rowEnd; ++y) {
            if (image.pixel(x, y)[3] >= 128) return x;
        }
    }
    return -1;
}

}  // namespace

TEST(TextRasterizer, SizeGrowsWithFontSizeAndText) {
    Size small = TextRasterizer::measure("Hello", style(16));
    Size big = TextRasterizer::measure("Hello", style(40));
    Size longer = TextRasterizer::measure("Hello there", style(16));
    EXPECT_GT(small.width, 0);
    EXPECT_GT(big.width, small.width);
    EXPECT_GT(big.height, small.height);
    EXPECT_GT(longer.width, small.width);
    EXPECT_EQ(longer.height, small.height);
    EXPECT_EQ(TextRasterizer::measure("", style()), Size());
}

TEST(TextRasterizer, ImageHasTheMeasuredSize) {
    TextStyle s = style();
    s.outline = true;
    s.outlineWidth = 2;
    s.shadow = true;
    s.shadowOffset = {4, -4};
    s.wrapWidth = 120;
    Size size = TextRasterizer::measure(sentence, s);
    Image image = TextRasterizer::rasterize(sentence, s);
    EXPECT_EQ(image.width, int(size.width));
    EXPECT_EQ(image.height, int(size.height));
    EXPECT_EQ(image.rgba.size(), size_t(image.width) * image.height * 4);
}

TEST(TextRasterizer, WrapsWithinTheWidth) {
    struct Case {
        std::string text;
        float wrapWidth;
        int outlineWidth;
    };
    const Case cases[] = {
        {sentence, 150, 0},                             // breaks at spaces
        {sentence, 150, 3},                             // the outline has to fit as well
        {"Supercalifragilisticexpialidocious", 60, 0},  // one long word breaks by character
        {"가나다라마바사아자차카타파하", 50, 0},        // Hangul without spaces
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " at " + std::to_string(c.wrapWidth));
        TextStyle s = style();
        s.outline = c.outlineWidth > 0;
        s.outlineWidth = c.outlineWidth;
        Size unwrapped = TextRasterizer::measure(c.text, s);
        // Set only after the unwrapped size is taken, which serves as the height of a single line
        // below.
        s.wrapWidth = c.wrapWidth;
        Size wrapped = TextRasterizer::measure(c.text, s);
        EXPECT_LE(wrapped.width, c.wrapWidth);
        EXPECT_GT(wrapped.width, c.wrapWidth / 2);  // lines are filled, not one word each
        // The outline surrounds the whole picture, not each line. With width 3, taking 6 off the
        // unwrapped height leaves one line, and wrapped text must have at least two. The same 6
        // count towards the wrap width, leaving 144 of 150 for glyphs.
        EXPECT_GE(wrapped.height, 2 * (unwrapped.height - 2 * c.outlineWidth));
    }
}

TEST(TextRasterizer, HeightIsLinesTimesLineHeight) {
    struct Case {
        std::string text;
        int lines;
    };
    // An empty line counts in full, "\r\n" is a single break, and a final "\n" opens one more
    // line, so "a\r\nb\n" has three. With a line height of 37 that makes 111 pixels.
    const Case cases[] = {{"one", 1}, {"one\ntwo", 2}, {"one\n\nthree", 3}, {"a\r\nb\n", 3}};
    const int skip = lineSkip();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextStyle s = style();
        EXPECT_EQ(TextRasterizer::measure(c.text, s).height, float(c.lines * skip));
        s.lineHeight = 37;
        EXPECT_EQ(TextRasterizer::measure(c.text, s).height, float(c.lines * 37));
        EXPECT_EQ(TextRasterizer::rasterize(c.text, s).height, c.lines * 37);
    }
    // Breaks do not draw anything themselves: "a\r\nb" is as wide as "a" or "b".
    Size broken = TextRasterizer::measure("ab\r\nab", style());
    EXPECT_EQ(broken.width, TextRasterizer::measure("ab", style()).width);
}

TEST(TextRasterizer, OutlineAddsTwiceItsWidthAndLiesAroundTheGlyphs) {
    TextStyle plain = style(40);
    TextStyle outlined = plain;
    outlined.outline = true;
    outlined.outlineWidth = 3;
    outlined.color = {255, 0, 0, 255};
    outlined.outlineColor = {0, 0, 255, 255};
    Size a = TextRasterizer::measure("Hi O", plain);
    Size b = TextRasterizer::measure("Hi O", outlined);
    EXPECT_EQ(b.width, a.width + 6);
    EXPECT_EQ(b.height, a.height + 6);

    Image image = TextRasterizer::rasterize("Hi O", outlined);
    int red = 0, blue = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.pixel(x, y);
            // Soft edges blend colours or are partly transparent, so only nearly opaque pixels are
            // counted.
            if (p[3] < 250) continue;
            red += isColour(p, outlined.color, 10);
            blue += isColour(p, outlined.outlineColor, 10);
        }
    }
    EXPECT_GT(red, 50);
    EXPECT_GT(blue, 50);
    // Crossing the "H" from the left, the outline comes before the fill.
    int middle = image.height / 2;
    for (int x = 0; x < image.width; ++x) {
        const uint8_t* p = image.pixel(x, middle);
        if (p[3] < 250) continue;
        EXPECT_TRUE(isColour(p, outlined.outlineColor, 10)) << "first opaque pixel at " << x;
        break;
    }
}

TEST(TextRasterizer, ShadowIsClippedIntoTheImageAndFallsBelow) {
    TextStyle s = style(40);
    s.color = {255, 255, 255, 255};
    Size withoutShadow = TextRasterizer::measure("I", s);
    s.shadow = true;
    s.shadowColor = {0, 0, 0, 255};
    s.shadowOffset = {0, -6};  // y up: below the text
    Image image = TextRasterizer::rasterize("I", s);
    EXPECT_EQ(image.width, int(withoutShadow.width));
    EXPECT_EQ(image.height, int(withoutShadow.height));
    // The letter ends on the baseline, so the shadow, 6 pixels lower, shows alone in the space
    // beneath it. The top row must therefore have the text colour and the bottom row the shadow
    // colour.
    std::vector<int> rows = opaqueRows(image, 250);
    ASSERT_FALSE(rows.empty());
    auto rowColour = [&](int y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.pixel(x, y)[3] >= 250) return image.pixel(x, y);
        }
        // Not reached for rows taken from opaqueRows with the same limit of 250.
        return image.pixel(0, y);
    };
    EXPECT_TRUE(isColour(rowColour(rows.front()), s.color, 10));
    EXPECT_TRUE(isColour(rowColour(rows.back()), s.shadowColor, 10));
}

TEST(TextRasterizer, PixelsAreStraightAlphaInTheTextColour) {
    TextStyle s = style(30);
    s.color = {200, 100, 50, 255};
    Image image = TextRasterizer::rasterize("Soft edges", s);
    int partial = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.pixel(x, y);
            if (p[3] == 0) continue;
            partial += p[3] < 255;
            // Straight alpha leaves the colour whole at soft edges. Premultiplied pixels at alpha
            // 128 would hold about (100, 50, 25) instead of (200, 100, 50) and fail here.
            ASSERT_TRUE(isColour(p, s.color, 1)) << x << "," << y << " alpha " << int(p[3]);
        }
    }
    EXPECT_GT(partial, 0);  // antialiased edges exist and keep the full colour
}

TEST(TextRasterizer, AlignsEachLine) {
    struct Case {
        TextHAlign align;
        int minLeft, maxLeft;  // of the short first line, in tenths of the image width
    };
    // The long line sets the image width and "ab" is about 2 of its 16 letters. Centred, it starts
    // near 7/16 of the width, or 4.4 tenths; right-aligned, near 14/16, or 8.8 tenths.
    const Case cases[] = {
        {TextHAlign::Left, 0, 1}, {TextHAlign::Center, 3, 5}, {TextHAlign::Right, 7, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.align));
        TextStyle s = style();
        s.align = c.align;
        Image image = TextRasterizer::rasterize("ab\nabcdefghijklmnop", s);
        // Of the two lines only the upper half is searched, since the long line would start
        // further left.
        int left = leftmostOpaqueColumn(image, 0, image.height / 2);
        ASSERT_GE(left, 0);
        EXPECT_GE(left * 10, c.minLeft * image.width);
        EXPECT_LE(left * 10, c.maxLeft * image.width);
    }
}

TEST(TextRasterizer, HangulHasPixels) {
    TextStyle s = style(32);
    Size size = TextRasterizer::measure("안녕하세요 친구", s);
    Image image = TextRasterizer::rasterize("안녕하세요 친구", s);
    EXPECT_GT(size.width, 100);
    ASSERT_FALSE(image.empty());
    EXPECT_GT(opaqueRows(image).size(), size_t(image.height / 3));
}

TEST(TextRasterizer, MissingFontGivesNothingAndIsLoggedOnce) {
    std::vector<std::string> lines;
    // The sink refers to the local vector, so it has to be removed before the test returns.
    int sink = LogSinks::add([&](const std::string& line) { lines.push_back(line); });
    TextStyle s;
    s.fontPath = "/nonexistent/font.ttf";
    EXPECT_EQ(TextRasterizer::measure("text", s), Size());
    EXPECT_TRUE(TextRasterizer::rasterize("text", s).empty());
    EXPECT_TRUE(TextRasterizer::rasterize("more", s).empty());
    LogSinks::remove(sink);
    int mentions = 0;
    for (const std::string& line : lines)
        mentions += line.find(s.fontPath) != std::string::npos;
    // Three calls with the same bad path must give one mention, so the failure has to be
    // remembered across measure() and rasterize().
    EXPECT_EQ(mentions, 1);
}

TEST(TextRasterizer, ClearingTheCacheKeepsFontsUsable) {
    Size before = TextRasterizer::measure("cache", style());
    TextRasterizer::clearFontCache();
    EXPECT_EQ(TextRasterizer::measure("cache", style()), before);
}

// A popup text from a server can be of any length: the picture stays within a texture's
// limits and the text ends in an ellipsis where it was cut.
TEST(TextRasterizer, HugeTextsAreCutToWhatATextureHolds) {
    // The rows overrun different limits: an unwrapped line grows in width, the others in height.
    // The Hangul row is 30000 characters but 90000 bytes, so characters and bytes must not be
    // confused when cutting.
    struct Case {
        const char* what;
        std::string text;
        float wrapWidth;
    };
    const Case cases[] = {
        {"one endless line", std::string(200000, 'W'), 0},
        {"endless wrapped lines", std::string(200000, 'x'), 600},
        {"many short lines",
         [] {
             std::string s;
             for (int i = 0; i < 3000; ++i)
                 s += "line\n";
             return s;
         }(),
         0},
        {"multi-byte characters",
         [] {
             std::string s;
             for (int i = 0; i < 30000; ++i)
                 s += "\xED\x95\x9C";  // Hangul, three bytes each
             return s;
         }(),
         600},
    };
    for (const Case& c : cases) {
        TextStyle s = style(24);
        s.wrapWidth = c.wrapWidth;
        Size size = TextRasterizer::measure(c.text, s);
        EXPECT_LE(size.width, TextRasterizer::kMaxTextureSide) << c.what;
        EXPECT_LE(size.height, TextRasterizer::kMaxTextureSide) << c.what;
        Image image = TextRasterizer::rasterize(c.text, s);
        EXPECT_EQ(image.width, int(size.width)) << c.what;
        EXPECT_EQ(image.height, int(size.height)) << c.what;
        // An empty image would pass the limits above, so this demands that something is still
        // drawn.
        EXPECT_GT(image.height, 0) << c.what;
    }
}
