/*
 * Designs a picture pair from its number alone. The number picks a world and seeds the dice; the
 * dice then place twelve objects, shuffle the slots and settle the details of the changes. The
 * objects are stored as the left picture shows them, and objectsWith() applies changes to a copy
 * to get the right picture, or one with a single change. Since all choices come from one dice
 * sequence, adding, dropping or moving a roll alters what follows it in every pair.
 */
#include "content/spot/SpotScene.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <stdexcept>

#include "content/toolkit/SeededRandom.h"

namespace content {

namespace {

using Kind = ThemeArt::Kind;
using Backdrop = SpotScene::Backdrop;
using ChangeType = SpotScene::ChangeType;

// Ten little worlds, three pairs each: what floats in the sky and what stands on the ground.
struct World {
    Backdrop backdrop;
    uint32_t skyTop, skyBottom, ground;
    // The kinds to draw from in each row; none of the lists may be empty. A kind listed twice,
    // such as Rocket on the space world's ground, takes two of the three entries. The underscore
    // keeps the list apart from the ground colour.
    std::vector<Kind> sky, middle, ground_;
};

const std::array<World, 10>& worlds() {
    // Built on the first call; the language makes that safe when several pairs are designed on
    // different threads.
    static const std::array<World, 10> list = {{
        {Backdrop::Meadow,
         0x8fd3ff,
         0xd8f3ff,
         0x7ed957,
         {Kind::Sun, Kind::Cloud, Kind::Balloon},
         {Kind::Balloon, Kind::Cloud, Kind::Star},
         {Kind::Tree, Kind::Flower, Kind::House}},
        {Backdrop::Candy,
         0xffc6e5,
         0xfff0c8,
         0xa8e6a1,
         {Kind::Star, Kind::Cloud, Kind::Balloon},
         {Kind::Balloon, Kind::Candy, Kind::Star},
         {Kind::Castle, Kind::Tree, Kind::Flower}},
        {Backdrop::Night,
         0x3d2c6e,
         0x8a5fc7,
         0x4f7a3a,
         {Kind::Moon, Kind::Bat, Kind::Star},
         {Kind::Ghost, Kind::Bat, Kind::Star},
         {Kind::Pumpkin, Kind::House, Kind::Cauldron}},
        {Backdrop::Space,
         0x14204f,
         0x3b3f8f,
         0xa9a3c9,
         {Kind::Planet, Kind::Star, Kind::Earth},
         {Kind::Ufo, Kind::Planet, Kind::Star},
         {Kind::Rocket, Kind::Ufo, Kind::Rocket}},
        {Backdrop::Magic,
         0xb69cff,
         0xffd1f0,
         0x9d6bff,
         {Kind::Star, Kind::Moon, Kind::Wand},
         {Kind::Hat, Kind::Wand, Kind::Star},
         {Kind::Potion, Kind::CrystalBall, Kind::Cauldron}},
        {Backdrop::Snow,
         0xa8dcff,
         0xeef9ff,
         0xffffff,
         {Kind::Cloud, Kind::Sun, Kind::Star},
         {Kind::Balloon, Kind::Star, Kind::Cloud},
         {Kind::House, Kind::Tree, Kind::Castle}},
        {Backdrop::Meadow,
         0xffb86b,
         0xffe9a8,
         0x8bd46e,
         {Kind::Sun, Kind::Balloon, Kind::Cloud},
         {Kind::Balloon, Kind::Rainbow, Kind::Cloud},
         {Kind::Flower, Kind::Tree, Kind::House}},
        {Backdrop::Night,
         0x1f3a6e,
         0x5a7fc7,
         0x3f8a5a,
         {Kind::Moon, Kind::Star, Kind::Cloud},
         {Kind::Star, Kind::Ghost, Kind::Cloud},
         {Kind::Flower, Kind::Tree, Kind::House}},
        {Backdrop::Candy,
         0xc8f7ff,
         0xfff6df,
         0xffb3d9,
         {Kind::Rocket, Kind::Balloon, Kind::Planet},
         {Kind::Balloon, Kind::Candy, Kind::Star},
         {Kind::Candy, Kind::Castle, Kind::Flower}},
        {Backdrop::Magic,
         0x6b4fc7,
         0xd6a8ff,
         0x4a3a8f,
         {Kind::Moon, Kind::Star, Kind::Ufo},
         {Kind::Wand, Kind::Hat, Kind::Star},
         {Kind::Cauldron, Kind::Potion, Kind::CrystalBall}},
    }};
    return list;
}

// Used both for the first colours and for recolouring. contrastingColour() searches this list
// until it finds a match, so it must hold a clearly different colour for every main colour an
// object can get.
const std::array<Colour, 9> kColours = {palette::red,   palette::orange, palette::yellow,
                                        palette::green, palette::teal,   palette::sky,
                                        palette::blue,  palette::purple, palette::pink};

// Shapes whose look hardly depends on their main colour: recolouring them would not show.
bool keepsItsColours(Kind kind) {
    return kind == Kind::Rainbow || kind == Kind::Earth;
}

// The grid: three rows (sky, middle, ground) of four, the top right kept clear of the
// game's pause button that stands over the right picture's corner.
constexpr int kColumnCount = 4;
// Centres in pixels, before the jitter. Columns are 122 to 128 apart and rows 150 or 153, so two
// circles of radius 65 side by side would overlap (130 > 128), while one above the other they
// still fit.
constexpr double kColumns[kColumnCount] = {70, 192, 320, 442};
constexpr double kRows[3] = {95, 245, 398};
// Indexed by row, like kRows.
constexpr double kSizes[3] = {74, 78, 88};

// Makes the same dice calls in the same order whatever kind comes up: both colours are rolled even
// if the main one is replaced afterwards. A new rule for one kind therefore leaves the other
// objects as they were, as long as it rolls nothing itself.
SpotScene::Object placeObject(const World& world, SeededRandom& dice, int row, int column) {
    const std::vector<Kind>& pool = row == 0 ? world.sky : row == 1 ? world.middle : world.ground_;
    SpotScene::Object o;
    o.kind = pool[static_cast<size_t>(dice.below(static_cast<int>(pool.size())))];
    o.size = kSizes[row] + dice.jitter(4);
    o.x = kColumns[column] + dice.jitter(6);
    o.y = kRows[row] + dice.jitter(8);
    // Before the jitter this moves the centre from (442, 95) to (410, 120), which is 101 pixels
    // from the pause button's centre instead of 63. The smallest circle with the button's radius
    // needs 80, so without the shift a change here would be rejected.
    if (row == 0 && column == kColumnCount - 1) o.x -= 32, o.y += 25;  // away from the pause button
    o.main = kColours[static_cast<size_t>(dice.below(static_cast<int>(kColours.size())))];
    o.accent = kColours[static_cast<size_t>(dice.below(static_cast<int>(kColours.size())))];
    if (o.kind == Kind::Sun || o.kind == Kind::Moon || o.kind == Kind::Star)
        o.main = o.kind == Kind::Moon ? palette::cream : palette::yellow;
    if (o.kind == Kind::Cloud || o.kind == Kind::Ghost) o.main = palette::white;
    if (o.kind == Kind::Tree) o.main = palette::green;  // a pink tree is left for the changes
    if (o.kind == Kind::Pumpkin) o.main = palette::orange;
    return o;
}

// Rolls until the colour differs enough to be noticed. The current colour has distance 0 and so is
// never returned.
Colour contrastingColour(Colour current, SeededRandom& dice) {
    for (;;) {
        Colour c = kColours[static_cast<size_t>(dice.below(static_cast<int>(kColours.size())))];
        // The differences of the three channels are added up: 0.5 + 0.3 + 0.1 = 0.9 passes, 0.4 +
        // 0.2 + 0.1 = 0.7 is rolled again.
        const double distance =
            std::abs(c.r - current.r) + std::abs(c.g - current.g) + std::abs(c.b - current.b);
        if (distance > 0.8) return c;
    }
}

// The pool holds the row's own list and then all three lists, so shapes that suit the row are
// entered at least twice and the world's others can still turn up. Slot 5, for example, is in row
// 5 / 4 = 1, the middle. Each world needs a kind besides the current one and Rainbow, or the loop
// would not end.
Kind otherShape(const World& world, size_t slot, Kind current, SeededRandom& dice) {
    const size_t row = slot / kColumnCount;
    std::vector<Kind> pool = row == 0 ? world.sky : row == 1 ? world.middle : world.ground_;
    for (const auto& more : {world.sky, world.middle, world.ground_})
        pool.insert(pool.end(), more.begin(), more.end());
    for (;;) {
        Kind k = pool[static_cast<size_t>(dice.below(static_cast<int>(pool.size())))];
        if (k != current && k != Kind::Rainbow) return k;
    }
}

}  // namespace

SpotScene SpotScene::design(int number) {
    if (number < 1 || number > kCount) throw std::out_of_range("spot pair number");
    // Three pairs in a row share a world: 1 to 3 use entry 0, 28 to 30 entry 9. More pairs would
    // need more worlds.
    const World& world = worlds()[static_cast<size_t>((number - 1) / 3)];
    SeededRandom dice = SeededRandom::fromNumber(static_cast<uint64_t>(number + 1));
    SpotScene scene;
    scene.number = number;
    scene.backdrop = world.backdrop;
    scene.skyTop = Colour::hex(world.skyTop);
    scene.skyBottom = Colour::hex(world.skyBottom);
    scene.ground = Colour::hex(world.ground);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < kColumnCount; ++column)
            scene.objects.push_back(placeObject(world, dice, row, column));

    // Three to six changes on different objects, of every kind in turn.
    std::vector<size_t> slots(scene.objects.size());
    std::iota(slots.begin(), slots.end(), 0);
    // A Fisher-Yates shuffle: each place from the last down swaps with a random one at or before
    // it.
    for (size_t i = slots.size() - 1; i > 0; --i)
        std::swap(slots[i], slots[static_cast<size_t>(dice.below(static_cast<int>(i + 1)))]);
    // Neighbours in a row stand too close for two circles: a change skips them.
    const size_t count = 3 + static_cast<size_t>(number * 7) % 4;
    // The count goes by the pair number: pair 1 gets 3 + 7 % 4 = 6 changes, pair 2 gets 5, pair 3
    // gets 4 and pair 4 gets 3.
    std::vector<size_t> changed;
    for (size_t slot : slots) {
        // Slots 3 and 4 follow each other but lie in different rows, so they are not neighbours.
        const auto besideIt = [slot](size_t other) {
            return slot / kColumnCount == other / kColumnCount &&
                   (slot % kColumnCount == other % kColumnCount + 1 ||
                    other % kColumnCount == slot % kColumnCount + 1);
        };
        // Whatever the order, a row of four ends up with room for exactly two slots that are not
        // neighbours. Three rows give six, the highest count, so the loop always reaches its
        // count.
        if (changed.size() < count && std::none_of(changed.begin(), changed.end(), besideIt))
            changed.push_back(slot);
    }
    for (size_t i = 0; i < changed.size(); ++i) {
        const size_t slot = changed[i];
        Object& o = scene.objects[slot];
        // Relies on ChangeType having four values numbered from 0. Pair 1 starts at 1: Remove,
        // Add, Reshape, Recolour, Remove, Add.
        Change change{static_cast<ChangeType>((static_cast<size_t>(number) + i) % 4), slot};
        // Must come before the details are rolled, so that a change switched to Reshape also gets
        // its new kind.
        if (change.type == ChangeType::Recolour && keepsItsColours(o.kind))
            change.type = ChangeType::Reshape;
        if (change.type == ChangeType::Recolour) change.main = contrastingColour(o.main, dice);
        if (change.type == ChangeType::Reshape) change.kind = otherShape(world, slot, o.kind, dice);
        // The stored objects are the left picture, so an object to be added starts hidden and
        // objectsWith() shows it.
        if (change.type == ChangeType::Add) o.shown = false;
        scene.changes.push_back(change);
    }
    return scene;
}

// Changes that are not listed stay as in the left picture, so an Add left out remains hidden. Each
// index must be below changes.size(). As every change has its own object, their order makes no
// difference.
std::vector<SpotScene::Object> SpotScene::objectsWith(const std::vector<size_t>& applied) const {
    std::vector<Object> result = objects;
    for (size_t index : applied) {
        const Change& change = changes[index];
        Object& o = result[change.object];
        switch (change.type) {
            case ChangeType::Recolour:
                o.main = change.main;
                break;
            case ChangeType::Remove:
                o.shown = false;
                break;
            case ChangeType::Add:
                o.shown = true;
                break;
            case ChangeType::Reshape:
                o.kind = change.kind;
                break;
        }
    }
    return result;
}

std::vector<SpotScene::Object> SpotScene::objectsWithAll() const {
    std::vector<size_t> all(changes.size());
    std::iota(all.begin(), all.end(), 0);
    return objectsWith(all);
}

}  // namespace content
