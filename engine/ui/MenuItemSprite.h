#pragma once
// A menu item drawn with image nodes: the normal one, one while pressed (the normal one when
// absent) and one while disabled (the normal one when absent). Its size is the normal
// image's size.

#include "engine/ui/MenuItem.h"

namespace engine {

class MenuItemSprite : public MenuItem {
  public:
    static Ref<MenuItemSprite> create(Ref<Node> normal, Ref<Node> selected, Callback callback = {});
    static Ref<MenuItemSprite> create(Ref<Node> normal, Ref<Node> selected, Ref<Node> disabled,
                                      Callback callback = {});
    bool initWithImages(Ref<Node> normal, Ref<Node> selected, Ref<Node> disabled,
                        Callback callback);

    void setNormalImage(Ref<Node> image);
    void setSelectedImage(Ref<Node> image);
    void setDisabledImage(Ref<Node> image);
    Node* getNormalImage() const { return normal_.get(); }
    Node* getSelectedImage() const { return selected_.get(); }
    Node* getDisabledImage() const { return disabled_.get(); }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

  private:
    void replaceImage(Ref<Node>& slot, Ref<Node> image, int z);
    void showImages();

    Ref<Node> normal_, selected_, disabled_;
};

}  // namespace engine
