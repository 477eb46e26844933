// Sprites, nine-slice sprites, progress timers and clipping: what they emit to the renderer.

#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "RecordingRenderer.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/ParallaxNode.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scale9Sprite.h"
#include "harness/Harness.h"

using namespace engine;

namespace {

// Every pixel shows: a wholly transparent picture would draw nothing.
Ref<Texture2D> sheet() {
    Image image = Image::blank(200, 100);
    std::fill(image.rgba.begin(), image.rgba.end(), uint8_t(255));
    return Texture2D::createWithImage(std::move(image));
}

// A 40 x 30 picture that shows only in (7, 5) to (29, 23), rows from the top.
Ref<Texture2D> bordered() {
    Image image = Image::blank(40, 30);
    // The upper bounds are exclusive: rows 5 to 22 and columns 7 to 28 become opaque. Only alpha,
    // the fourth byte of a pixel, is set.
    for (int y = 5; y < 23; ++y)
        for (int x = 7; x < 29; ++x)
            image.pixel(x, y)[3] = 255;
    return Texture2D::createWithImage(std::move(image));
}

// A renderer drawing a mask whose quads count as whole rectangles.
class WholeQuadRecorder : public test::RecordingRenderer {
  public:
    // Tells nodes that the whole rectangle of a quad counts as covered, whatever its pixels show.
    // The trimming test uses it to get a sprite's untrimmed quad.
    bool marksWholeQuads() const override { return true; }
};

// Visits the node with an identity transform and a new recorder, so the positions returned are in
// the space of the node's parent and nothing is left over from an earlier call.
std::vector<test::RecordingRenderer::Draw> drawsOf(Node& node) {
    test::RecordingRenderer r;
    node.visit(r, AffineTransform::identity());
    return r.draws;
}

void expectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

// The quad's corners, and the texture pixels its top-left and bottom-right corners show.
void expectQuad(const Quad& q, Rect placed, Vec2 topLeftPixel, Vec2 bottomRightPixel,
                Size texture) {
    // Two opposite corners are enough to fix an upright rectangle. The other two corners check the
    // texture side, where pixel coordinates are divided by the texture's size.
    expectNear(q.bl.pos, placed.origin, "bl");
    expectNear(q.tr.pos, {placed.maxX(), placed.maxY()}, "tr");
    EXPECT_NEAR(q.tl.u, topLeftPixel.x / texture.width, 1e-6);
    EXPECT_NEAR(q.tl.v, topLeftPixel.y / texture.height, 1e-6);
    EXPECT_NEAR(q.br.u, bottomRightPixel.x / texture.width, 1e-6);
    EXPECT_NEAR(q.br.v, bottomRightPixel.y / texture.height, 1e-6);
}

}  // namespace

TEST(Sprite, MissingFileOrFrameGivesAnEmptySpriteAndOneLogLine) {
    test::Harness h;
    auto linesNaming = [&](const std::string& text) {
        int n = 0;
        // The comparison adds 1 for a line that contains the text and 0 otherwise.
        for (const auto& line : h.logLines())
            n += line.find(text) != std::string::npos;
        return n;
    };
    auto a = Sprite::create("no/such/picture.png");
    // The first failure may log more than one line. What counts is that the second sprite with the
    // same path adds none.
    int afterFirst = linesNaming("no/such/picture.png");
    auto b = Sprite::create("no/such/picture.png");
    auto c = Sprite::createWithSpriteFrameName("no_such_frame.png");
    for (Sprite* s : {a.get(), b.get(), c.get()}) {
        EXPECT_EQ(s->getContentSize(), Size{});
        EXPECT_TRUE(drawsOf(*s).empty());
    }
    EXPECT_GE(afterFirst, 1);
    EXPECT_EQ(linesNaming("no/such/picture.png"), afterFirst) << "logged once, not per sprite";
    EXPECT_GE(linesNaming("no_such_frame.png"), 1);
}

TEST(Sprite, TextureRectMapsToTextureCoordinatesAndFlips) {
    auto sprite = Sprite::createWithTexture(sheet(), {20, 10, 50, 40});
    sprite->setAnchorPoint({0, 0});
    EXPECT_EQ(sprite->getContentSize(), (Size{50, 40}));
    auto draws = drawsOf(*sprite);
    ASSERT_EQ(draws.size(), 1u);
    // v runs down the image: the top-left corner shows pixel (20, 10).
    expectQuad(draws[0].quad, {0, 0, 50, 40}, {20, 10}, {70, 50}, {200, 100});

    sprite->setFlippedX(true);
    // Mirroring swaps the left and right texture coordinates: the left edge now shows pixel 70 and
    // the right edge pixel 20.
    Quad f = drawsOf(*sprite)[0].quad;
    EXPECT_NEAR(f.tl.u, 70.0f / 200, 1e-6);
    EXPECT_NEAR(f.tr.u, 20.0f / 200, 1e-6);
}

TEST(Sprite, RotatedAndTrimmedFramesAreDrawnUprightInTheirPlace) {
    // A 30 x 20 picture trimmed to 20 x 10, stored rotated (10 wide, 20 high in the sheet)
    // at (100, 0); its trimmed centre sits 3 right and 2 up of the original centre.
    auto frame = SpriteFrame::create(sheet(), {100, 0, 20, 10}, true, {3, 2}, {30, 20});
    auto sprite = Sprite::createWithSpriteFrame(frame);
    sprite->setAnchorPoint({0, 0});
    EXPECT_EQ(sprite->getContentSize(), (Size{30, 20}));
    Quad q = drawsOf(*sprite)[0].quad;
    // The centre of the 30 x 20 box is (15, 10), and the offset moves it to (18, 12). Half of 20 x
    // 10 to each side gives (8, 7) to (28, 17).
    expectNear(q.bl.pos, {8, 7}, "trimmed rect in the untrimmed box");
    expectNear(q.tr.pos, {28, 17}, "trimmed rect in the untrimmed box");
    // Upright top-left is the sheet's top-right of the stored region, bottom-left its top-left.
    EXPECT_NEAR(q.tl.u, 110.0f / 200, 1e-6);
    EXPECT_NEAR(q.tl.v, 0, 1e-6);
    EXPECT_NEAR(q.bl.u, 100.0f / 200, 1e-6);
    EXPECT_NEAR(q.bl.v, 0, 1e-6);
    // The upright right edge is the lower edge of the stored region, 20 rows down the sheet.
    EXPECT_NEAR(q.tr.v, 20.0f / 100, 1e-6);
}

// Like a trimmed sheet frame: the quad covers the visible pixels (one more on each side, for
// filtering) in their place, while the sprite keeps its size and bounds.
TEST(Sprite, TransparentBordersAreLeftOutOfTheQuadOnly) {
    auto sprite = Sprite::createWithTexture(bordered());
    sprite->setAnchorPoint({0, 0});
    EXPECT_EQ(sprite->getContentSize(), (Size{40, 30}));
    // Layout and touch code see the full picture: size, bounds and texture rect all ignore the
    // trimming.
    EXPECT_EQ(sprite->getBoundingBox(), (Rect{0, 0, 40, 30}));
    EXPECT_EQ(sprite->getTextureRect(), (Rect{0, 0, 40, 30}));
    // Pixels (6, 4) to (30, 24) from the top lie from (6, 6) to (30, 26) with y up.
    expectQuad(drawsOf(*sprite)[0].quad, {6, 6, 24, 20}, {6, 4}, {30, 24}, {40, 30});

    sprite->setFlippedX(true);
    Quad f = drawsOf(*sprite)[0].quad;
    // The trimmed quad covers x from 6 to 30, which mirrored in a width of 40 is 10 to 34. Its
    // left edge then shows pixel 30, the former right edge.
    expectNear(f.bl.pos, {10, 6}, "mirrored place");
    EXPECT_NEAR(f.bl.u, 30.0f / 40, 1e-6);

    sprite->setFlippedX(false);
    // Where the whole rectangle counts as covered, a trimmed quad would make the mask smaller than
    // the picture.
    WholeQuadRecorder mask;
    sprite->visit(mask, AffineTransform::identity());
    expectNear(mask.draws.at(0).quad.bl.pos, {0, 0}, "a mask counting rectangles gets them whole");
    // This blend multiplies what lies beneath by the sprite's colour, so even a wholly transparent
    // pixel changes the result and may not be left out.
    sprite->setBlendFunc({BlendFactor::DstColor, BlendFactor::Zero});
    expectNear(drawsOf(*sprite).at(0).quad.bl.pos, {0, 0},
               "a blend that changes what lies beneath");

    // With no visible pixel there is no quad to draw, but the sprite keeps the picture's size.
    auto invisible = Sprite::createWithTexture(Texture2D::createWithImage(Image::blank(8, 8)));
    EXPECT_TRUE(drawsOf(*invisible).empty());
    EXPECT_EQ(invisible->getContentSize(), (Size{8, 8}));
}

// A picture file is measured when it is decoded, usually on its first upload: the sprite's kept
// quad is the whole picture until then and only the visible part afterwards.
TEST(Sprite, APictureFromAFileIsTrimmedOnceItsPixelsAreKnown) {
    test::Harness h;
    const std::string path = h.writableDir() + "bordered.png";
    // Saved as a file and added by path, so that the texture starts out without decoded pixels,
    // unlike one made from an image in memory.
    ASSERT_TRUE(bordered()->image().savePng(path));
    Ref<Texture2D> texture = TextureCache::getInstance()->addImage(path);
    ASSERT_TRUE(texture);
    auto sprite = Sprite::createWithTexture(texture);
    sprite->setAnchorPoint({0, 0});
    expectNear(drawsOf(*sprite).at(0).quad.bl.pos, {0, 0}, "not decoded yet: all of it");
    // Asking for the image decodes it. Nothing is called on the sprite itself, so it has to notice
    // by itself that the quad it kept from the first draw no longer fits.
    texture->image();
    expectNear(drawsOf(*sprite).at(0).quad.bl.pos, {6, 6}, "decoded: what shows");
}

TEST(Sprite, OpacityAndColourArePremultipliedIntoTheVertices) {
    auto sprite = Sprite::createWithTexture(sheet());
    sprite->setColor({255, 128, 0});
    sprite->setOpacity(128);
    Color4B c = drawsOf(*sprite)[0].quad.bl.color;
    // Each channel is scaled by the opacity: 255 * 128 / 255 = 128 for red and 128 * 128 / 255 =
    // 64 for green, with alpha at 128.
    EXPECT_EQ(c, (Color4B{128, 64, 0, 128}));
    sprite->setOpacity(0);
    EXPECT_TRUE(drawsOf(*sprite).empty());
}

// A sprite keeps its quad between frames; whatever changes after it was drawn must show in the
// next draw just as it would in a sprite made with that change.
TEST(Sprite, ChangesAfterTheFirstDrawShowInTheNextOne) {
    struct Case {
        const char* name;
        std::function<void(Node& parent, Sprite& sprite)> change;
        bool moves = true;  // false: the quad lands where it was (but from other parts)
    };
    // Has the same size as the sprite's own texture, so swapping it in changes the texture pointer
    // but leaves the quad alone.
    Ref<Texture2D> other = sheet();
    auto trimmed = SpriteFrame::create(sheet(), {100, 0, 20, 10}, true, {3, 2}, {30, 20});
    const Case cases[] = {
        {"a sheet frame", [&](Node&, Sprite& s) { s.setSpriteFrame(trimmed.get()); }},
        {"a texture rect",
         [](Node&, Sprite& s) {
             s.setTextureRect({0, 0, 30, 20});
         }},
        {"another texture", [&](Node&, Sprite& s) { s.setTexture(other); }},
        {"the texture's pixels resized",
         [](Node&, Sprite& s) {
             // The texture's size changes while the sprite's rect stays in pixels, so the same
             // rect falls on other texture coordinates.
             s.getTexture()->mutableImage() = Image::blank(400, 50);
             s.getTexture()->markDirty();
         }},
        {"flipped in x", [](Node&, Sprite& s) { s.setFlippedX(true); }},
        {"flipped in y", [](Node&, Sprite& s) { s.setFlippedY(true); }},
        {"a colour",
         [](Node&, Sprite& s) {
             s.setColor({255, 128, 0});
         }},
        {"an opacity", [](Node&, Sprite& s) { s.setOpacity(100); }},
        {"the parent's opacity", [](Node& p, Sprite&) { p.setOpacity(90); }},
        {"the parent's colour",
         [](Node& p, Sprite&) {
             p.setColor({0, 255, 0});
         }},
        {"a content size about the centre",
         [](Node&, Sprite& s) {
             // The box grows evenly around the centre, so the quad stays where it was. The false
             // below turns off the check that something has changed.
             s.setContentSize({80, 80});
         },
         false},
        {"a position", [](Node&, Sprite& s) { s.setPosition(5, 7); }},
        {"a scale", [](Node&, Sprite& s) { s.setScale(2, 0.5f); }},
        {"a rotation", [](Node&, Sprite& s) { s.setRotation(30); }},
        {"an anchor",
         [](Node&, Sprite& s) {
             s.setAnchorPoint({1, 0});
         }},
        {"the anchor ignored", [](Node&, Sprite& s) { s.setIgnoreAnchorPointForPosition(true); }},
        {"the parent moved", [](Node& p, Sprite&) { p.setPosition(-3, 4); }},
    };
    // Compares exactly, without a tolerance: both sprites go through the same calculation, so any
    // difference points to a stale value.
    auto sameQuad = [](const Quad& a, const Quad& b) {
        auto same = [](const QuadVertex& x, const QuadVertex& y) {
            return x.pos == y.pos && x.u == y.u && x.v == y.v && x.color == y.color;
        };
        return same(a.bl, b.bl) && same(a.br, b.br) && same(a.tl, b.tl) && same(a.tr, b.tr);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Texture2D> texture = sheet();
        // Builds a parent that passes its opacity and colour on to one sprite. Both references are
        // returned, so that the pair lives as long as the test needs it.
        auto makeScene = [&] {
            auto parent = Node::create();
            parent->setCascadeOpacityEnabled(true);
            parent->setCascadeColorEnabled(true);
            auto sprite = Sprite::createWithTexture(texture, {20, 10, 50, 40});
            parent->addChild(sprite);
            return std::pair{parent, sprite};
        };
        // The order matters. This scene is drawn before the change, so its sprite already holds a
        // quad, while the other is drawn for the first time after the same change. If the kept
        // quad is not renewed, the two results differ.
        auto [drawnParent, drawn] = makeScene();
        auto before = drawsOf(*drawnParent);
        auto [freshParent, fresh] = makeScene();
        c.change(*drawnParent, *drawn);
        c.change(*freshParent, *fresh);
        auto after = drawsOf(*drawnParent);
        auto expected = drawsOf(*freshParent);
        ASSERT_EQ(after.size(), 1u);
        ASSERT_EQ(expected.size(), 1u);
        // Without this, a change that had no effect on either sprite would pass as equal. The
        // texture is compared as well, since replacing it may leave the quad identical.
        if (c.moves) {
            EXPECT_FALSE(sameQuad(after[0].quad, before[0].quad) &&
                         after[0].texture == before[0].texture)
                << "the change shows";
        }
        EXPECT_TRUE(sameQuad(after[0].quad, expected[0].quad)) << "as in a sprite made so";
        EXPECT_EQ(after[0].texture, expected[0].texture);
    }
}

TEST(Scale9Sprite, CornersKeepTheirSizeWhenStretched) {
    auto frame = SpriteFrame::create(sheet(), {0, 0, 30, 30});
    // Insets of 10 on each side cut the 30 x 30 frame into nine cells of 10 x 10.
    auto panel = Scale9Sprite::createWithSpriteFrame(frame, {10, 10, 10, 10});
    panel->setAnchorPoint({0, 0});
    panel->setPreferredSize({100, 60});
    auto draws = drawsOf(*panel);
    // One quad for each cell, row by row from the bottom left, so index 0 is the bottom-left
    // corner and index 4 the centre.
    ASSERT_EQ(draws.size(), 9u);
    const Quad& corner = draws[0].quad;  // bottom-left
    expectNear(corner.bl.pos, {0, 0}, "corner");
    expectNear(corner.tr.pos, {10, 10}, "corner keeps 10 x 10");
    const Quad& centre = draws[4].quad;
    expectNear(centre.bl.pos, {10, 10}, "centre");
    // The preferred size less the fixed borders: 100 - 10 = 90 and 60 - 10 = 50.
    expectNear(centre.tr.pos, {90, 50}, "centre stretches");
    EXPECT_NEAR(centre.tl.u, 10.0f / 200, 1e-6);
    EXPECT_NEAR(centre.tl.v, 10.0f / 100, 1e-6);
}

// A change rate of 1 lets the percentage shrink that axis, and 0 keeps it whole. The midpoint sets
// how the hidden part is shared between the two sides. From the right at 25, the bar is 25 wide
// and starts at 1 * (100 - 25) = 75; from the centre at 50 it is 50 x 20 and starts at (25, 10).
TEST(ProgressTimer, BarShowsThePercentageFromTheMidpoint) {
    struct Case {
        const char* name;
        Vec2 midpoint, rate;
        float percentage;
        Rect expected;
    };
    const Case cases[] = {
        {"from the left, half", {0, 0.5f}, {1, 0}, 50, {0, 0, 50, 40}},
        {"from the right, quarter", {1, 0.5f}, {1, 0}, 25, {75, 0, 25, 40}},
        {"from the bottom, full", {0.5f, 0}, {0, 1}, 100, {0, 0, 100, 40}},
        {"from the centre both ways", {0.5f, 0.5f}, {1, 1}, 50, {25, 10, 50, 20}},
        {"clamped above 100", {0, 0}, {1, 0}, 150, {0, 0, 100, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto bar = ProgressTimer::create(Sprite::createWithTexture(sheet(), {0, 0, 100, 40}));
        bar->setType(ProgressTimer::Type::Bar);
        bar->setAnchorPoint({0, 0});
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percentage);
        EXPECT_EQ(bar->visibleRect(), c.expected);
        auto draws = drawsOf(*bar);
        ASSERT_EQ(draws.size(), 1u);
        expectNear(draws[0].quad.bl.pos, c.expected.origin, "drawn part");
        // The sheet is 200 pixels wide, so a bar showing 50 of them spans 0.25 in u. Squeezing the
        // whole picture into the smaller quad would fail here.
        EXPECT_NEAR(draws[0].quad.br.u - draws[0].quad.bl.u, c.expected.size.width / 200, 1e-6)
            << "only the visible part of the texture";
    }
    // No percentage is set, so this also checks that a new timer starts at zero.
    auto empty = ProgressTimer::create(Sprite::createWithTexture(sheet()));
    EXPECT_TRUE(drawsOf(*empty).empty()) << "0 % draws nothing";
}

TEST(ClippingNode, DrawsTheStencilAsMaskThenTheChildren) {
    auto stencil = Sprite::createWithTexture(sheet());
    auto clip = ClippingNode::create(stencil);
    clip->addChild(Sprite::createWithTexture(sheet()));
    test::RecordingRenderer r;
    clip->visit(r, AffineTransform::identity());
    // The first "quads" is the stencil, drawn between opening and closing the mask. The second is
    // the child, drawn with the clip in force, which "pop" then removes.
    EXPECT_EQ(r.commands, (std::vector<std::string>{"mask", "quads", "endMask", "quads", "pop"}));

    // Without a stencil nothing is inside the mask: only an inverted clip shows children.
    auto bare = ClippingNode::create();
    bare->addChild(Sprite::createWithTexture(sheet()));
    EXPECT_TRUE(drawsOf(*bare).empty());
    bare->setInverted(true);
    EXPECT_EQ(drawsOf(*bare).size(), 1u);
}

TEST(ParallaxNode, ChildrenMoveByTheirRatio) {
    auto parallax = ParallaxNode::create();
    auto far = Node::create();
    auto near = Node::create();
    parallax->addChild(far, 0, {0.5f, 0}, {10, 100});
    parallax->addChild(near, 1, {1, 1}, {0, 0});
    parallax->setPosition(-200, -50);
    // No frame is run here, so the positions have to be brought up to date by hand after the move.
    parallax->updateChildPositions();
    // x is -200 * 0.5 + 10 = -90, and y ignores the move at ratio 0 and stays at its offset of
    // 100. Since the children hang below the moved node, the far one must sit at (110, 150)
    // locally to end up there.
    expectNear(parallax->convertToWorldSpace(far->getPosition()), {-90, 100}, "half speed in x");
    expectNear(parallax->convertToWorldSpace(near->getPosition()), {-200, -50}, "full speed");
}
