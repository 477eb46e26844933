#pragma once
// The root of a tree the director runs: the size of the design area, positioned by its
// lower-left corner.

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
  public:
    static Ref<Scene> create();
    bool init() override;
};

}  // namespace engine
