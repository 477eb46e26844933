/*
 * Picks a weighted random gesture and spells it out frame by frame, leaving frames without an
 * event empty. Every choice draws from the one generator, so an added or reordered draw changes
 * all that a seed yields after it.
 */
#include "host/Monkey.h"

namespace host {

Monkey::Monkey(unsigned seed, engine::Size area) : random_(seed), area_(area) {}

int Monkey::between(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random_);
}

engine::Vec2 Monkey::anywhere() {
    // Both bounds are inclusive, hence the - 1: a width of 1024 gives x from 0 to 1023. The area
    // must measure at least 1 each way.
    return {float(between(0, int(area_.width) - 1)), float(between(0, int(area_.height) - 1))};
}

std::vector<Monkey::Frame> Monkey::nextGesture() {
    // Out of 100: 45 taps, 25 drags, 10 two-finger touches, 3 back keys and 17 pauses.
    const int roll = between(0, 99);
    if (roll < 45) return tap();
    if (roll < 70) return drag(0);
    if (roll < 80) return twoFingers();
    if (roll < 83) return {Frame{{}, true}};
    return pause();
}

// Down, held for a moment (a child's tap is seldom one frame), up at the same point.
std::vector<Monkey::Frame> Monkey::tap() {
    const engine::Vec2 at = anywhere();
    std::vector<Frame> frames(size_t(between(2, 10)));
    frames.front().touches.push_back({Touch::Phase::Down, 0, at});
    frames.back().touches.push_back({Touch::Phase::Up, 0, at});
    return frames;
}

std::vector<Monkey::Frame> Monkey::drag(int id) {
    const engine::Vec2 from = anywhere(), to = anywhere();
    const int moves = between(5, 60);
    // One frame for the down and one for the up: 5 moves make 7 frames, with the last move (f = 1)
    // already at `to`.
    std::vector<Frame> frames(size_t(moves + 2));
    frames.front().touches.push_back({Touch::Phase::Down, id, from});
    for (int i = 1; i <= moves; ++i) {
        const float f = float(i) / float(moves);
        frames[size_t(i)].touches.push_back(
            {Touch::Phase::Move, id, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f}});
    }
    frames.back().touches.push_back({Touch::Phase::Up, id, to});
    return frames;
}

// A second finger comes down while the first drags, and they lift in either order.
std::vector<Monkey::Frame> Monkey::twoFingers() {
    std::vector<Frame> frames = drag(0);
    const engine::Vec2 second = anywhere();
    const size_t down = size_t(between(0, int(frames.size()) - 2));
    // With 7 frames, `down` is 0 to 5, before the first finger lifts in frame 6. An `up` of 7 lies
    // past the end and gets a frame of its own.
    const size_t up = size_t(between(int(down) + 1, int(frames.size())));
    frames[down].touches.push_back({Touch::Phase::Down, 1, second});
    if (up < frames.size())
        frames[up].touches.push_back({Touch::Phase::Up, 1, second});
    else
        frames.push_back(Frame{{{Touch::Phase::Up, 1, second}}, false});
    return frames;
}

std::vector<Monkey::Frame> Monkey::pause() {
    return std::vector<Frame>(size_t(between(6, 60)));
}

}  // namespace host
