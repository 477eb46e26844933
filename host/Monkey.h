#pragma once
// A child let loose on the screen: random taps, drags, two-finger touches, back keys and
// pauses, reproducible from a seed. It only decides; the script player injects and steps.

#include <random>
#include <vector>

#include "engine/base/Geometry.h"

namespace host {

class Monkey {
  public:
    struct Touch {
        enum class Phase { Down, Move, Up } phase;
        int id = 0;
        engine::Vec2 at;
    };
    // What happens in one frame: touches to inject (in order), the back key, then one step.
    struct Frame {
        std::vector<Touch> touches;
        bool backKey = false;
    };

    Monkey(unsigned seed, engine::Size area);
    std::vector<Frame> nextGesture();  // a few frames to a few seconds of them

  private:
    engine::Vec2 anywhere();
    std::vector<Frame> tap();
    std::vector<Frame> drag(int id);
    std::vector<Frame> twoFingers();
    std::vector<Frame> pause();
    int between(int low, int high);

    std::mt19937 random_;
    engine::Size area_;
};

}  // namespace host
