/*
 * Fills a node with star sprites and gives each one a randomised action that ends in its removal.
 * idx_ picks both the picture set in setImg and the motion in blingAction, so it should not change
 * between the two. The content size set by create decides how many stars are made and how far they
 * spread, and sprites_ links the two steps.
 */
#include "Classes/BlingBling.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "Classes/RandShuffle.h"
#include "engine/actions/Actions.h"
#include "engine/base/WallClock.h"

using namespace engine;

Ref<BlingBling> BlingBling::create(const Size& size) {
    auto node = make<BlingBling>();
    node->init();
    node->setContentSize(size);
    return node;
}

void BlingBling::setImg() {
    if (idx_ == 1) setImg1();
    if (idx_ == 2) setImg2();
}

void BlingBling::setImg1() {
    addStars(50, "twinkle.png");
}

void BlingBling::setImg2() {
    addStars(70, "blingbling.png");
}

// One star per cell of the given size, plus a border row and column on each axis.
void BlingBling::addStars(int cellSize, const char* picture) {
    const Size& size = getContentSize();
    // For 1024 by 614 and cells of 50 this gives (20 + 2) * (12 + 2) = 308 stars. A second call
    // would append another set.
    int count = (static_cast<int>(size.width / cellSize) + 2) *
                (static_cast<int>(size.height / cellSize) + 2);
    for (int i = 0; i < count; ++i) {
        auto star = Sprite::create(picture);
        star->setAnchorPoint({0.5f, 0.5f});
        addChild(star);
        sprites_.push_back(star);
    }
}

void BlingBling::blingAction() {
    if (idx_ == 1) blingAction1();
    if (idx_ == 2) blingAction2();
}

void BlingBling::blingAction1() {
    std::srand(static_cast<unsigned>(WallClock::now()));
    const Size& size = getContentSize();
    // The step is cut to a whole number: a width of 1024 gives 51, so x runs from 0 to 1020 in 21
    // places. Below a width of 20 the step is 0.
    int stepX = static_cast<int>(size.width * 0.05f);
    int stepY = static_cast<int>(size.height * 0.05f);
    for (size_t i = 0; i < sprites_.size(); ++i) {
        Sprite* star = sprites_[i].get();
        // The factor scales only the random part: 1 gives sizes from 0.3 to 0.7, 2 gives 0.3 to
        // 1.1.
        star->setScale(blingScale_ * static_cast<float>(std::rand() % 5) * 0.1f + 0.3f);
        star->setOpacity(0);
        int x = (std::rand() % 21) * stepX;
        int y = (std::rand() % 21) * stepY;
        star->setPosition(static_cast<float>(x), static_cast<float>(y));
        // Each star fades in 0.05 s more slowly than the one before, which staggers them: star 100
        // takes 5 s, then 0.5 s to fade out.
        star->runAction(Sequence::create(FadeIn::create(static_cast<float>(i) * 0.05f),
                                         FadeOut::create(0.5f), RemoveSelf::create()));
    }
}

namespace {
// Gives -0.1, 0 or 0.1.
float jitter() {
    return static_cast<float>(std::rand() % 3 - 1) / 10.0f;
}
}  // namespace

void BlingBling::blingAction2() {
    std::srand(static_cast<unsigned>(WallClock::now()));
    const float s = 0.70710677f;
    std::array<Vec2, 8> directions{Vec2{-1, 0}, Vec2{1, 0},  Vec2{0, 1},  Vec2{0, -1},
                                   Vec2{s, s},  Vec2{s, -s}, Vec2{-s, s}, Vec2{-s, -s}};
    // Every run of eight stars still covers all eight directions; only their order changes.
    shuffleWithRand(directions);

    const Size& size = getContentSize();
    for (size_t i = 0; i < sprites_.size(); ++i) {
        Sprite* star = sprites_[i].get();
        star->setScale(jitter() + 0.5f);
        star->setPosition(size.width / 2, size.height / 2);
        const Vec2& d = directions[i % 8];
        float jx = jitter();
        float jy = jitter();
        Vec2 move{(d.x + jx) * size.width, (d.y + jy) * size.height};
        // Travel time follows distance at 200 points a second, so a move of 1000 points takes 5 s.
        float t = std::sqrt(move.x * move.x + move.y * move.y) / 200.0f;
        float spin = std::rand() % 2 == 0 ? 180.0f : -180.0f;
        float delay = static_cast<float>(std::rand() % 3) / 10.0f;
        star->runAction(
            Sequence::create(DelayTime::create(delay),
                             Spawn::create(MoveBy::create(t, move), RotateBy::create(t, spin)),
                             RemoveSelf::create()));
    }
}
