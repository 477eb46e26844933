/*
 * Feeds hand-made SDL events to SdlEventMapper and compares the platform events that come out. No
 * window or SDL start-up is needed, because the mapper takes the event and the window size as
 * plain arguments. It keeps state between events, such as which finger holds which id and whether
 * the app is in front, so the order within a list matters and separate scenarios use separate
 * mappers. Expected positions are in design points, with y growing upward where SDL's grows
 * downward.
 */
#include <gtest/gtest.h>

#include "host/SdlEventMapper.h"

using host::PlatformEvent;
using host::SdlEventMapper;
using Kind = PlatformEvent::Kind;

namespace {
// A window twice as wide as the design area: exact fit halves x and keeps y's scale.
constexpr int kWidth = 2048, kHeight = 614;

// SDL_Event is a union, so it is zeroed first and then just the members for this type are filled.
// `which` tells a real mouse from the mouse events SDL makes out of touches.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not in pixels as for the
// mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Just key-down events are made; `repeat` is nonzero when the system repeats a held key.
SDL_Event key(SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
}

SDL_Event window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// One mapper sees the whole list, so a later event meets the state left by the earlier ones. An
// event may give none, one or several results, joined here in order.
std::vector<PlatformEvent> feed(SdlEventMapper& mapper, const std::vector<SDL_Event>& events) {
    std::vector<PlatformEvent> out;
    for (const SDL_Event& e : events) {
        auto mapped = mapper.map(e, kWidth, kHeight);
        out.insert(out.end(), mapped.begin(), mapped.end());
    }
    return out;
}
}  // namespace

// x is halved (1024 of 2048) and y is 614 minus the pixel row: the press at (2048, 0) becomes
// (1024, 614), and the drag to (1024, 307) becomes (512, 307). The right button is ignored even
// while the left is down, so six events give three touches.
TEST(SdlEventMapper, MouseIsTouchZeroInDesignPoints) {
    SdlEventMapper mapper({1024, 614});
    auto out =
        feed(mapper, {
                         mouseMotion(10, 10),  // no button down: not a touch
                         mouseButton(SDL_MOUSEBUTTONDOWN, 2048, 0),
                         mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT),
                         mouseMotion(1024, 307),
                         mouseButton(SDL_MOUSEBUTTONUP, 0, 614),
                         // SDL's mouse copy of a finger
                         mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
                     });
    // Fatal, as the loop below indexes `expected` by the output's size.
    ASSERT_EQ(out.size(), 3u);
    const std::tuple<Kind, float, float> expected[] = {
        {Kind::TouchBegan, 1024, 614}, {Kind::TouchMoved, 512, 307}, {Kind::TouchEnded, 0, 0}};
    for (size_t i = 0; i < out.size(); ++i) {
        auto [kind, x, y] = expected[i];
        EXPECT_EQ(out[i].kind, kind) << i;
        EXPECT_EQ(out[i].id, 0) << i;
        EXPECT_FLOAT_EQ(out[i].location.x, x) << i;
        EXPECT_FLOAT_EQ(out[i].location.y, y) << i;
    }
}

// Finger 900 gets id 0 and 400 gets id 1. When 900 lifts, 0 is free again and goes to 77, while
// 400 keeps 1 for its later move. SDL's own finger ids do not show through. A position of (0.25,
// 1.0) becomes 0.25 * 1024 = 256 across and 0 up, the bottom edge.
TEST(SdlEventMapper, FingersTakeIdsInTheOrderTheyWentDown) {
    SdlEventMapper mapper({1024, 614});
    auto out = feed(
        mapper, {
                    finger(SDL_FINGERDOWN, 900, 0.5f, 0.5f),
                    finger(SDL_FINGERDOWN, 400, 0.25f, 1.0f), finger(SDL_FINGERUP, 900, 0.5f, 0.5f),
                    finger(SDL_FINGERDOWN, 77, 1.0f, 0.0f),  // takes the free 0
                    finger(SDL_FINGERMOTION, 400, 0.5f, 1.0f),
                    finger(SDL_FINGERUP, 12345, 0, 0),  // never went down
                });
    const std::tuple<Kind, int, float, float> expected[] = {
        {Kind::TouchBegan, 0, 512, 307}, {Kind::TouchBegan, 1, 256, 0},
        {Kind::TouchEnded, 0, 512, 307}, {Kind::TouchBegan, 0, 1024, 614},
        {Kind::TouchMoved, 1, 512, 0},
    };
    // Six events give five results, since lifting an unknown finger yields nothing.
    ASSERT_EQ(out.size(), std::size(expected));
    for (size_t i = 0; i < out.size(); ++i) {
        auto [kind, id, x, y] = expected[i];
        EXPECT_EQ(out[i].kind, kind) << i;
        EXPECT_EQ(out[i].id, id) << i;
        EXPECT_FLOAT_EQ(out[i].location.x, x) << i;
        EXPECT_FLOAT_EQ(out[i].location.y, y) << i;
    }
}

TEST(SdlEventMapper, KeysAndWindowMoments) {
    struct Case {
        std::vector<SDL_Event> events;
        std::vector<Kind> expected;
    };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // A single key-down yields both halves of the press, so the pair does not depend on a key-up
    // arriving.
    const std::vector<Kind> back = {Kind::BackPressed, Kind::BackReleased};
    const Case cases[] = {
        {{key(SDL_SCANCODE_ESCAPE)}, back},
        {{key(SDL_SCANCODE_BACKSPACE)}, back},
        {{key(SDL_SCANCODE_AC_BACK)}, back},
        {{key(SDL_SCANCODE_ESCAPE, 1)}, {}},  // held down: no second back
        {{key(SDL_SCANCODE_A)}, {}},
        {{key(SDL_SCANCODE_F11)}, {Kind::ToggleFullscreen}},
        {{quit}, {Kind::Quit}},
        {{window(SDL_WINDOWEVENT_SIZE_CHANGED)}, {Kind::Resized}},
        // Losing focus and minimising is one background moment, and one foreground after.
        {{window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_MINIMIZED),
          window(SDL_WINDOWEVENT_RESTORED), window(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {Kind::Background, Kind::Foreground}},
        {{window(SDL_WINDOWEVENT_FOCUS_GAINED)}, {}},  // already in front
    };
    for (const Case& c : cases) {
        // A new mapper for each case, so a background state left by one cannot change the next.
        SdlEventMapper mapper({1024, 614});
        std::vector<Kind> kinds;
        for (const auto& e : feed(mapper, c.events))
            kinds.push_back(e.kind);
        // The cases have no names; the pointer difference gives the index in the table.
        EXPECT_EQ(kinds, c.expected) << "case " << (&c - cases);
    }
}
