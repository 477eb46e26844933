#pragma once
// A full-window node positioned by its lower-left corner; games and popups derive from it.

#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
  public:
    static Ref<Layer> create();
    bool init() override;  // content size = the visible size, ignore-anchor on
};

}  // namespace engine
