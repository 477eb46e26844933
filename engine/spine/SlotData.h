#pragma once
// The setup pose of one slot: the bone it hangs on, its colour and the attachment it shows.

#include <string>

#include "engine/base/Color.h"

namespace engine {

struct SlotData {
    std::string name;
    int bone = 0;                // index of the bone
    Color4F color;               // straight alpha, 0..1
    std::string attachmentName;  // empty: nothing shown in the setup pose
};

}  // namespace engine
