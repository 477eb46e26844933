#pragma once
// A menu item of picture files (through the texture cache); empty names mean no picture.
// Without a normal picture the item is invisible and has the size set on it.

#include <string>

#include "engine/ui/MenuItemSprite.h"

namespace engine {

class MenuItemImage : public MenuItemSprite {
  public:
    static Ref<MenuItemImage> create();
    static Ref<MenuItemImage> create(const std::string& normal, const std::string& selected,
                                     Callback callback = {});
    static Ref<MenuItemImage> create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback callback = {});
    bool initWithFiles(const std::string& normal, const std::string& selected,
                       const std::string& disabled, Callback callback);

    void setNormalImageFile(const std::string& file);
    void setSelectedImageFile(const std::string& file);
    void setDisabledImageFile(const std::string& file);
    void setNormalSpriteFrameName(const std::string& frameName);
    void setSelectedSpriteFrameName(const std::string& frameName);
    void setDisabledSpriteFrameName(const std::string& frameName);
};

}  // namespace engine
