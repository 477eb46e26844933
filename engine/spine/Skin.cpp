/*
 * Keeps one map of attachments per slot, keyed by the attachment's own name; an out-of-range slot
 * is ignored on add and a miss on find.
 */
#include "engine/spine/Skin.h"

namespace engine {

void Skin::add(int slot, RegionAttachment attachment) {
    if (slot < 0 || slot >= static_cast<int>(bySlot_.size())) return;
    auto& named = bySlot_[slot];
    std::string key = attachment.name;
    named.insert_or_assign(std::move(key), std::move(attachment));
}

const RegionAttachment* Skin::find(int slot, std::string_view name) const {
    if (slot < 0 || slot >= static_cast<int>(bySlot_.size())) return nullptr;
    const auto& named = bySlot_[slot];
    auto it = named.find(name);
    // The pointer stays valid across later adds; replacing that name changes the object it points
    // to.
    return it == named.end() ? nullptr : &it->second;
}

size_t Skin::attachmentCount() const {
    size_t count = 0;
    for (const auto& slot : bySlot_)
        count += slot.size();
    return count;
}

}  // namespace engine
