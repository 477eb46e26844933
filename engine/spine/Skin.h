#pragma once
// A named set of attachments, looked up by slot and attachment name.

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/spine/RegionAttachment.h"

namespace engine {

class Skin {
  public:
    Skin(std::string name, size_t slotCount) : name_(std::move(name)), bySlot_(slotCount) {}

    const std::string& name() const { return name_; }
    void add(int slot, RegionAttachment attachment);  // replaces one of the same name
    const RegionAttachment* find(int slot, std::string_view name) const;  // null when absent
    size_t attachmentCount() const;

  private:
    std::string name_;
    std::vector<std::map<std::string, RegionAttachment, std::less<>>> bySlot_;
};

}  // namespace engine
