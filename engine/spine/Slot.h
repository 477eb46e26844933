#pragma once
// A slot's current state: its colour and the attachment it shows (null: nothing).

#include "engine/base/Color.h"
#include "engine/spine/RegionAttachment.h"
#include "engine/spine/SlotData.h"

namespace engine {

struct Slot {
    const SlotData* data = nullptr;
    Color4F color;
    const RegionAttachment* attachment = nullptr;
};

}  // namespace engine
