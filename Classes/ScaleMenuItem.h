#pragma once
// A picture button from a picture file; while pressed the same picture shows 10 % larger
// around the same centre. A file that cannot be loaded is logged and gives a button without
// pictures or callback: it shows nothing and never fires.

#include <string>

#include "engine/ui/MenuItemImage.h"

class ScaleMenuItem : public engine::MenuItemImage {
  public:
    static engine::Ref<ScaleMenuItem> create(const std::string& file, Callback callback);

    // The pressed look both picture buttons share: scale 1.1, centred on the normal picture.
    static void growSelectedImage(engine::MenuItemSprite& item);
};
