/*
 * Holds the table of sticker sheet themes and chooses which characters fill the places of a sheet.
 * A caller finds a theme by its letter with forSheet(), then passes a layout to cast(), which asks
 * isLowPlace() about each place and hands out looks from the theme's low or high cast. The
 * resulting order matches the order of the layout's spots, so looks and spots share an index. The
 * table is built on first use and is constant afterwards; cast() keeps its counters local, so
 * repeated calls with the same layout give the same looks.
 */
#include "content/stickers/StickerTheme.h"

#include "content/toolkit/Palette.h"

namespace content {

namespace {

using K = StickerArt::Kind;
using M = StickerLook::Motion;
using B = StickerTheme::Backdrop;
using P = StickerTheme::Props;
namespace pal = palette;

// Without this slack, a place just above the horizon would get a high character such as a cloud or
// a bird.
constexpr int kLowPlaceMargin = 20;  // a place this little above the horizon still stands on it

// The values fill StickerLook by position, so their order must follow its fields: kind, main,
// accent, motion.
StickerLook look(K kind, Colour main, Colour accent, M motion) {
    return {kind, main, accent, motion};
}

// Packs one table row into a StickerTheme by position, so the order of the braces must follow that
// type's members. The four colours are plain integers side by side: swapping two of them still
// compiles and only shows in the picture. They run sky top, sky bottom, ground, bar. The casts are
// taken by value and moved on, which spares a second copy of the lists.
StickerTheme theme(char sheet, const char* name, B backdrop, uint32_t skyTop, uint32_t skyBottom,
                   uint32_t ground, uint32_t bar, int horizon, P props,
                   std::vector<StickerLook> low, std::vector<StickerLook> high) {
    return {sheet,
            name,
            backdrop,
            Colour::hex(skyTop),
            Colour::hex(skyBottom),
            Colour::hex(ground),
            Colour::hex(bar),
            horizon,
            props,
            std::move(low),
            std::move(high)};
}

// One row per sheet, lettered 'a' to 's'. A new row needs a letter of its own, because the lookup
// stops at the first match. It also needs enough looks in its two casts together to cover the
// places of its sheet, and no kind twice, or stickers would look alike. The order inside a cast
// matters too: looks are handed out from the front, so the last ones may go unused.
std::vector<StickerTheme> buildThemes() {
    // Shades shared by several rows or missing from the named ones used below; the moon, for
    // example, has the same moonlight colour wherever it appears.
    const Colour leaf = Colour::hex(0x4fb35c), gold = Colour::hex(0xffc93c);
    const Colour moonlight = Colour::hex(0xfff1a8), ice = Colour::hex(0xbfe6ff);
    std::vector<StickerTheme> t;
    // The first row is also the fallback for unknown letters, so moving another row to the front
    // changes what those sheets show. With the horizon at 330, places less than 350 high count as
    // low. Four low and three high looks cover seven places without a repeat.
    t.push_back(theme(
        'a', "farm", B::Meadow, 0x7cc8ff, 0xd8f1ff, 0x7ccf5a, 0xc98a55, 330, P::Trees,
        {look(K::Cow, pal::white, pal::pink, M::Hop), look(K::Pig, pal::pink, pal::pink, M::Hop),
         look(K::Sheep, pal::white, pal::grey, M::Hop),
         look(K::Chick, pal::yellow, pal::orange, M::Hop)},
        {look(K::Sun, pal::yellow, pal::orange, M::Wobble),
         look(K::Bird, pal::sky, pal::blue, M::Flap),
         look(K::Cloud, pal::white, pal::white, M::Float)}));
    // The light colour is on top and the dark one below, the reverse of the farm sky, so the water
    // deepens downwards. The horizon of 300 puts the limit for low places at 320.
    t.push_back(theme('b', "sea", B::Underwater, 0x49c6f0, 0x1b6fb5, 0xf4d58d, 0x2a8fc9, 300,
                      P::Seaweed,
                      {look(K::Crab, pal::red, pal::red, M::Wobble),
                       look(K::Starfish, pal::orange, pal::orange, M::Wobble),
                       look(K::Octopus, pal::purple, pal::purple, M::Wobble)},
                      {look(K::Fish, pal::yellow, pal::pink, M::Swim),
                       look(K::Jellyfish, pal::pink, pal::pink, M::Float),
                       look(K::Whale, pal::blue, pal::sky, M::Swim),
                       look(K::Turtle, leaf, pal::yellow, M::Swim)}));
    // The ground repeats the lower sky colour, so the two do not contrast. Only two looks are
    // high; a third high place would borrow the rocket, the first of the low cast.
    t.push_back(theme('c', "space", B::Space, 0x120b3a, 0x3b2a7a, 0x3b2a7a, 0x4a3a8a, 330, P::None,
                      {look(K::Rocket, pal::white, pal::red, M::Float),
                       look(K::Ufo, pal::teal, pal::pink, M::Wobble),
                       look(K::Planet, pal::orange, pal::yellow, M::Wobble),
                       look(K::Moon, moonlight, pal::yellow, M::Float)},
                      {look(K::Star, pal::yellow, pal::yellow, M::Wobble),
                       look(K::Earth, pal::blue, pal::green, M::Wobble)}));
    // Also two high looks only, so a third high place gets the first low look not yet used, which
    // is the bunny if no low place came before.
    t.push_back(theme('d', "forest", B::Meadow, 0x9bd8ff, 0xe2f6ff, 0x5cae4a, 0x8a5a3c, 320,
                      P::Pines,
                      {look(K::Bunny, pal::brown, pal::pink, M::Hop),
                       look(K::Snail, pal::orange, pal::yellow, M::Wobble),
                       look(K::Frog, pal::green, pal::green, M::Hop),
                       look(K::Ladybug, pal::red, pal::red, M::Wobble)},
                      {look(K::Bird, pal::red, pal::orange, M::Flap),
                       look(K::Butterfly, pal::purple, pal::pink, M::Flap)}));
    t.push_back(theme('e', "garden", B::Meadow, 0x8fd8ff, 0xe8f8ff, 0x86d46a, 0xd977a8, 330,
                      P::Flowers,
                      {look(K::Ladybug, pal::red, pal::red, M::Wobble),
                       look(K::Flower, pal::pink, pal::yellow, M::Wobble),
                       look(K::Snail, pal::teal, pal::yellow, M::Wobble),
                       look(K::Bunny, pal::white, pal::pink, M::Hop)},
                      {look(K::Butterfly, pal::orange, pal::yellow, M::Flap),
                       look(K::Bee, pal::yellow, pal::yellow, M::Flap),
                       look(K::Sun, pal::yellow, pal::orange, M::Wobble)}));
    // The turtle hops here on land, while in the sea it swims: the motion belongs to the row, not
    // to the kind. With just two low looks, a third low place borrows from the high cast.
    t.push_back(theme('f', "beach", B::Beach, 0x6cc4ff, 0xd6f0ff, 0xf6dc98, 0x3ea6d8, 330, P::None,
                      {look(K::Crab, pal::orange, pal::orange, M::Wobble),
                       look(K::Turtle, leaf, pal::teal, M::Hop)},
                      {look(K::Sun, pal::yellow, pal::orange, M::Wobble),
                       look(K::Bird, pal::white, pal::sky, M::Flap),
                       look(K::Balloon, pal::red, pal::red, M::Float),
                       look(K::Cloud, pal::white, pal::white, M::Float)}));
    t.push_back(theme(
        'g', "snow", B::Snow, 0xa9d9ff, 0xeef8ff, 0xf5fbff, 0x6a9ad8, 320, P::Pines,
        {look(K::Snowman, pal::white, pal::red, M::Wobble),
         look(K::Penguin, pal::blue, pal::orange, M::Hop),
         look(K::Bunny, pal::white, pal::pink, M::Hop)},
        {look(K::Cloud, pal::white, pal::white, M::Float), look(K::Star, ice, pal::sky, M::Wobble),
         look(K::Bird, pal::red, pal::orange, M::Flap),
         look(K::Moon, moonlight, pal::yellow, M::Float)}));
    // The highest horizon in the table: places up to just under 370 still count as low, and five
    // low looks are ready for them. The duck swims although it belongs to the low cast, since the
    // casts say only where a character sits.
    t.push_back(theme('h', "pond", B::Pond, 0x8fd3ff, 0xe4f6ff, 0x78c95a, 0x4e9a5a, 350, P::Bushes,
                      {look(K::Frog, pal::green, pal::green, M::Hop),
                       look(K::Duck, pal::yellow, pal::orange, M::Swim),
                       look(K::Turtle, leaf, pal::yellow, M::Hop),
                       look(K::Snail, pal::pink, pal::yellow, M::Wobble),
                       look(K::Ladybug, pal::red, pal::red, M::Wobble)},
                      {look(K::Butterfly, pal::sky, pal::purple, M::Flap),
                       look(K::Bee, pal::yellow, pal::yellow, M::Flap),
                       look(K::Bird, pal::orange, pal::yellow, M::Flap)}));
    t.push_back(theme('i', "town", B::Meadow, 0x84ccff, 0xe0f4ff, 0x8fd46e, 0xe8a04a, 320,
                      P::Houses,
                      {look(K::Car, pal::red, pal::red, M::Wobble),
                       look(K::Tree, pal::green, pal::green, M::Wobble),
                       look(K::Flower, pal::orange, pal::yellow, M::Wobble),
                       look(K::Bunny, pal::brown, pal::pink, M::Hop)},
                      {look(K::Balloon, pal::purple, pal::purple, M::Float),
                       look(K::Sun, pal::yellow, pal::orange, M::Wobble),
                       look(K::Bird, pal::yellow, pal::orange, M::Flap)}));
    // The cloud gets a bluish tint of its own instead of white, to suit the dark sky colours.
    t.push_back(theme('j', "night", B::Night, 0x15205a, 0x3e4f9e, 0x2f6b4a, 0x2b3a7a, 320, P::Pines,
                      {look(K::Frog, pal::green, pal::green, M::Hop),
                       look(K::Bunny, pal::grey, pal::pink, M::Hop),
                       look(K::Snail, pal::pink, pal::purple, M::Wobble)},
                      {look(K::Moon, moonlight, pal::yellow, M::Float),
                       look(K::Star, pal::yellow, pal::yellow, M::Wobble),
                       look(K::Bat, pal::purple, pal::purple, M::Flap),
                       look(K::Cloud, Colour::hex(0xc8d4ff), pal::white, M::Float)}));
    t.push_back(theme('k', "candy", B::Candy, 0xffc3e6, 0xfff0f8, 0xa8ecd0, 0xff8fc8, 330,
                      P::Lollipops,
                      {look(K::Candy, pal::pink, pal::purple, M::Wobble),
                       look(K::Bunny, pal::pink, pal::white, M::Hop),
                       look(K::Chick, pal::yellow, pal::orange, M::Hop),
                       look(K::Pig, pal::pink, pal::pink, M::Hop),
                       look(K::Flower, pal::purple, pal::yellow, M::Wobble)},
                      {look(K::Balloon, pal::teal, pal::teal, M::Float),
                       look(K::Star, gold, pal::yellow, M::Wobble),
                       look(K::Cloud, Colour::hex(0xffe3f2), pal::white, M::Float)}));
    // Shares the Night backdrop with the row before last; the colours and the cast make the
    // difference.
    t.push_back(theme('l', "halloween", B::Night, 0x3a1f5c, 0x8a4a9e, 0x4a3a5e, 0x5a2d6e, 320,
                      P::None,
                      {look(K::Pumpkin, pal::orange, pal::orange, M::Wobble),
                       look(K::Frog, pal::purple, pal::purple, M::Hop),
                       look(K::Snail, pal::orange, pal::green, M::Wobble)},
                      {look(K::Ghost, pal::white, pal::white, M::Float),
                       look(K::Bat, pal::purple, pal::purple, M::Flap),
                       look(K::Moon, moonlight, pal::yellow, M::Float),
                       look(K::Star, pal::yellow, pal::yellow, M::Wobble)}));
    t.push_back(theme('m', "jungle", B::Meadow, 0x9ee6c8, 0xe8fff4, 0x3f9e4a, 0x58b04a, 330,
                      P::Bushes,
                      {look(K::Frog, pal::red, pal::orange, M::Hop),
                       look(K::Turtle, pal::brown, pal::yellow, M::Hop),
                       look(K::Snail, pal::purple, pal::pink, M::Wobble)},
                      {look(K::Bird, pal::green, pal::yellow, M::Flap),
                       look(K::Butterfly, pal::teal, pal::sky, M::Flap),
                       look(K::Bee, pal::yellow, pal::yellow, M::Flap),
                       look(K::Sun, pal::yellow, pal::orange, M::Wobble)}));
    // Uses the same kinds as the snow row, so the two differ by their colours, props and the order
    // of the high cast.
    t.push_back(theme(
        'n', "ice", B::Snow, 0x7fc2f0, 0xdaf0ff, 0xe8f6ff, 0x4a86c8, 320, P::None,
        {look(K::Penguin, pal::blue, pal::orange, M::Hop),
         look(K::Snowman, pal::white, pal::teal, M::Wobble),
         look(K::Bunny, pal::white, pal::sky, M::Hop)},
        {look(K::Star, ice, pal::sky, M::Wobble), look(K::Cloud, pal::white, pal::white, M::Float),
         look(K::Bird, pal::sky, pal::blue, M::Flap),
         look(K::Moon, moonlight, pal::yellow, M::Float)}));
    t.push_back(theme('o', "reef", B::Underwater, 0x5fd4e8, 0x1d5fa8, 0xf0cf86, 0x1f7fb0, 300,
                      P::Seaweed,
                      {look(K::Octopus, pal::orange, pal::orange, M::Wobble),
                       look(K::Crab, pal::pink, pal::pink, M::Wobble),
                       look(K::Starfish, pal::yellow, pal::yellow, M::Wobble)},
                      {look(K::Jellyfish, pal::purple, pal::purple, M::Float),
                       look(K::Fish, pal::red, pal::yellow, M::Swim),
                       look(K::Whale, pal::teal, pal::sky, M::Swim),
                       look(K::Turtle, pal::teal, pal::yellow, M::Swim)}));
    t.push_back(
        theme('p', "balloons", B::Meadow, 0x6fc0ff, 0xd0ecff, 0x9bdc72, 0xe07a5a, 330, P::Houses,
              {look(K::Car, pal::yellow, pal::yellow, M::Wobble),
               look(K::Tree, leaf, leaf, M::Wobble), look(K::Bunny, pal::white, pal::pink, M::Hop),
               look(K::Flower, pal::pink, pal::yellow, M::Wobble)},
              {look(K::Balloon, pal::red, pal::red, M::Float),
               look(K::Cloud, pal::white, pal::white, M::Float),
               look(K::Bird, pal::orange, pal::yellow, M::Flap)}));
    // The lowest horizon in the table, so only places under 290 count as low. That fits the short
    // low cast of two.
    t.push_back(theme('q', "moon", B::MoonGround, 0x0d0a2e, 0x2c2466, 0xb8b3c8, 0x4a4a6a, 270,
                      P::Craters,
                      {look(K::Ufo, pal::green, pal::pink, M::Wobble),
                       look(K::Rocket, pal::white, pal::sky, M::Float)},
                      {look(K::Planet, pal::teal, pal::yellow, M::Wobble),
                       look(K::Star, pal::yellow, pal::yellow, M::Wobble),
                       look(K::Earth, pal::blue, pal::green, M::Wobble),
                       look(K::Sun, pal::yellow, pal::orange, M::Wobble)}));
    t.push_back(theme('r', "park", B::Meadow, 0x8ad0ff, 0xe6f7ff, 0x7fd067, 0xb5835a, 330,
                      P::Flowers,
                      {look(K::Chick, pal::yellow, pal::orange, M::Hop),
                       look(K::Bunny, pal::brown, pal::pink, M::Hop),
                       look(K::Ladybug, pal::orange, pal::orange, M::Wobble),
                       look(K::Flower, pal::purple, pal::yellow, M::Wobble),
                       look(K::Frog, pal::green, pal::green, M::Hop)},
                      {look(K::Butterfly, pal::pink, pal::purple, M::Flap),
                       look(K::Balloon, pal::yellow, pal::yellow, M::Float),
                       look(K::Bird, pal::sky, pal::blue, M::Flap)}));
    // Four looks on either side, eight in all, so up to eight places can be filled without a
    // repeat however they are split between low and high.
    t.push_back(theme('s', "rainy day", B::Pond, 0xa8c8e8, 0xe6f0fa, 0x6fc05a, 0x5a7ab8, 330,
                      P::Flowers,
                      {look(K::Duck, pal::yellow, pal::orange, M::Swim),
                       look(K::Snail, pal::orange, pal::yellow, M::Wobble),
                       look(K::Frog, pal::green, pal::green, M::Hop),
                       look(K::Flower, pal::red, pal::yellow, M::Wobble)},
                      {look(K::Cloud, pal::white, pal::white, M::Float),
                       look(K::Bird, pal::yellow, pal::orange, M::Flap),
                       look(K::Balloon, pal::pink, pal::pink, M::Float),
                       look(K::Butterfly, pal::sky, pal::purple, M::Flap)}));
    return t;
}

}  // namespace

// The local static is built by the first call and lives until the program ends, so references into
// it, such as those forSheet() returns, stay valid.
const std::vector<StickerTheme>& StickerTheme::all() {
    static const std::vector<StickerTheme> themes = buildThemes();
    return themes;
}

// Compares letters exactly, so 'A' does not find 'a'. An unknown letter gets the first row rather
// than an error, which relies on the table not being empty.
const StickerTheme& StickerTheme::forSheet(char letter) {
    for (const StickerTheme& each : all())
        if (each.sheet == letter) return each;
    return all().front();
}

bool StickerTheme::isLowPlace(const stickers::StickerSpot& spot) const {
    // The spot is measured from the top and the horizon from the bottom, so the subtraction brings
    // both to the same scale. The comparison is strict: with a horizon of 330, a height of 349 is
    // low and 350 is high.
    return stickers::kDesignHeight - spot.below < horizon + kLowPlaceMargin;
}

// Low places take the low cast in order, high places the high cast. A cast that runs short
// lends from the other one (a bird may fly low), so that no two stickers of a sheet look alike.
std::vector<StickerLook> StickerTheme::cast(const stickers::SheetLayout& layout) const {
    std::vector<StickerLook> looks;
    // Each counter is the number of looks already taken from its cast, and so also the index of
    // the next one. A borrowed look advances the lender's counter, which keeps it from being
    // handed out again.
    size_t low = 0, high = 0;
    for (int j = 0; j < layout.count; ++j) {
        const bool wantLow = isLowPlace(layout.spots[j]);
        // A low place takes a low look while any is left; a high place turns to the low cast only
        // once the high one is used up. On the beach, with two low looks, three low places get
        // crab, turtle and sun, and a high place after them gets the bird.
        const bool takeLow = wantLow ? low < lowCast.size() : high >= highCast.size();
        // The modulo matters only when both casts are used up: looks then repeat from the front
        // instead of reading past the end. A cast must not be empty when that happens, as the
        // remainder by zero is undefined.
        looks.push_back(takeLow ? lowCast[low++ % lowCast.size()]
                                : highCast[high++ % highCast.size()]);
    }
    return looks;
}

}  // namespace content
