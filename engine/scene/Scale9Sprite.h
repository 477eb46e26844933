#pragma once
// A nine-slice sprite: corners keep their size, edges stretch one way, the centre both ways,
// so a small picture makes a panel of any (preferred) size. Cap insets give the centre part
// in the picture's pixels (top-left origin); an empty rectangle takes the middle third.

#include <string>

#include "engine/assets/SpriteFrame.h"
#include "engine/scene/Node.h"
#include "engine/scene/QuadBuilder.h"

namespace engine {

class Scale9Sprite : public Node {
  public:
    static Ref<Scale9Sprite> create(const std::string& file, const Rect& capInsets = {});
    static Ref<Scale9Sprite> createWithSpriteFrameName(const std::string& frameName,
                                                       const Rect& capInsets = {});
    static Ref<Scale9Sprite> createWithSpriteFrame(Ref<SpriteFrame> frame,
                                                   const Rect& capInsets = {});
    bool initWithSpriteFrame(Ref<SpriteFrame> frame, const Rect& capInsets);

    void setCapInsets(const Rect& insets) { capInsets_ = insets; }
    const Rect& getCapInsets() const { return capInsets_; }
    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return getContentSize(); }
    const Size& getOriginalSize() const { return originalSize_; }

    void draw(Renderer& renderer, const AffineTransform& toTarget) override;

  private:
    Rect effectiveInsets() const;

    Ref<SpriteFrame> frame_;
    Rect capInsets_;
    Size originalSize_;
};

}  // namespace engine
