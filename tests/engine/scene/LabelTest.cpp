// Label sizes come from measuring the text, so layouts work without a GL context.

#include "engine/scene/Label.h"

#include <gtest/gtest.h>

#include "RecordingRenderer.h"
#include "harness/Harness.h"

using namespace engine;

namespace {
// The tests that measure real text read this font from the system's font directory, so it has to
// be installed there.
const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Gives the size a label with the same settings should report, by filling a TextStyle by hand and
// measuring it without any Label. A zero for wrap, lineHeight or outline means the setting is not
// used.
Size measured(const std::string& text, float size, float wrap = 0, float lineHeight = 0,
              int outline = 0) {
    TextStyle style;
    style.fontPath = kFont;
    style.fontSize = size;
    style.wrapWidth = wrap;
    style.lineHeight = lineHeight;
    style.outline = outline > 0;
    style.outlineWidth = outline;
    return TextRasterizer::measure(text, style);
}
}  // namespace

TEST(Label, ContentSizeIsTheMeasuredText) {
    test::Harness h;
    struct Case {
        const char* name;
        const char* text;
        float size;
        float maxLineWidth;
        float lineHeight;
        int outline;
    };
    const Case cases[] = {
        {"one line", "Hello there", 30, 0, 0, 0},
        {"bigger font", "Hello there", 60, 0, 0, 0},
        {"two lines", "Hello\nthere", 30, 0, 0, 0},
        {"line height", "Hello\nthere", 30, 0, 50, 0},
        {"wrapped", "one two three four five six", 30, 120, 0, 0},
        {"outline", "Hello", 30, 0, 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto label = Label::createWithTTF(c.text, kFont, c.size);
        label->setMaxLineWidth(c.maxLineWidth);
        label->setLineHeight(c.lineHeight);
        // Done just for a non-zero width, to match measured(), which sets the outline flag only
        // for a width above 0.
        if (c.outline) label->enableOutline({0, 0, 0, 255}, c.outline);
        Size expected = measured(c.text, c.size, c.maxLineWidth, c.lineHeight, c.outline);
        EXPECT_EQ(label->getContentSize(), expected);
        // Two empty sizes would also compare equal, so a font that failed to load could pass the
        // check above. A positive width rules that out.
        EXPECT_GT(expected.width, 0);
    }
    // This height is checked against a fixed number, independent of measured(): two lines of 50
    // make 100, whatever the font's own metrics are.
    auto two = Label::createWithTTF("Hello\nthere", kFont, 30);
    two->setLineHeight(50);
    EXPECT_EQ(two->getContentSize().height, 100) << "two lines of 50";
}

TEST(Label, DimensionsFixTheSizeAndWrapTheText) {
    test::Harness h;
    // The width of 150 both fixes the box and wraps the text, while the height of 0 leaves the
    // height to the wrapped lines.
    auto label = Label::createWithTTF("one two three four five six", kFont, 30, {150, 0});
    EXPECT_EQ(label->getContentSize().width, 150);
    EXPECT_EQ(label->getContentSize().height,
              measured("one two three four five six", 30, 150).height);
    EXPECT_GT(label->getContentSize().height, measured("one", 30).height) << "wrapped";
    // A non-zero height replaces the one that came from the text.
    label->setDimensions(150, 200);
    EXPECT_EQ(label->getContentSize(), (Size{150, 200}));
}

TEST(Label, TextureIsMadeAgainOnlyWhenTextOrStyleChange) {
    test::Harness h;
    auto label = Label::createWithTTF("Hi", kFont, 30);
    Texture2D* first = label->getTexture();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getContentSize(), label->getContentSize());
    label->setPosition(10, 10);
    label->setString("Hi");
    EXPECT_EQ(label->getTexture(), first) << "nothing changed";
    Size before = label->getContentSize();
    label->setString("Hi there");
    EXPECT_GT(label->getContentSize().width, before.width);
    // Sizes are compared here and not pointers, because a new texture may be allocated at the
    // address of one just released.
    EXPECT_NE(label->getTexture()->getContentSize(), before);
}

TEST(Label, AMissingFontIsLoggedAndGivesAnEmptyLabel) {
    test::Harness h;
    auto label = Label::createWithTTF("Hi", "fonts/missing.ttf", 30);
    EXPECT_EQ(label->getContentSize(), Size{});
    EXPECT_EQ(label->getTexture(), nullptr);
    EXPECT_TRUE(h.logContains("fonts/missing.ttf"));
}

TEST(Label, AWideLabelPlacesItsTextByTheAlignment) {
    test::Harness h;
    struct Case {
        TextHAlign align;
        // A share of the space left beside the text: with an image 40 wide, Center gives (300 -
        // 40) * 0.5 = 130.
        float expectedLeft;  // of the text image, relative to the free width
    };
    const Case cases[] = {
        {TextHAlign::Left, 0}, {TextHAlign::Center, 0.5f}, {TextHAlign::Right, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.align));
        auto label = Label::createWithTTF("Hi", kFont, 30, {300, 100}, c.align);
        // With the anchor in the corner and an identity transform, the recorded positions are
        // coordinates inside the label's own box.
        label->setAnchorPoint({0, 0});
        test::RecordingRenderer r;
        label->visit(r, AffineTransform::identity());
        ASSERT_EQ(r.draws.size(), 1u);
        float textWidth = label->getTexture()->getContentSize().width;
        float textHeight = label->getTexture()->getContentSize().height;
        EXPECT_NEAR(r.draws[0].quad.bl.pos.x, (300 - textWidth) * c.expectedLeft, 1e-3);
        // With y up, the box's top edge is at 100 and the image hangs down from it by its own
        // height.
        EXPECT_NEAR(r.draws[0].quad.tl.pos.y, 100, 1e-3) << "at the top of a fixed height";
        EXPECT_NEAR(r.draws[0].quad.bl.pos.y, 100 - textHeight, 1e-3);
    }
}
