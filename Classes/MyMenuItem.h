#pragma once
// A picture button from a sprite-sheet frame that is already loaded; while pressed the same
// picture shows 10 % larger around the same centre. A frame missing from the cache gives an
// empty button (the cache logs the name).

#include <string>

#include "engine/ui/MenuItemImage.h"

class MyMenuItem : public engine::MenuItemImage {
  public:
    static engine::Ref<MyMenuItem> create(const std::string& frameName, Callback callback);
};
