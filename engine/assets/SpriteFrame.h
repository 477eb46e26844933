#pragma once
// A rectangle of a texture, as a sprite sheet describes it: rect in texture pixels, rotated
// (stored 90 degrees clockwise in the sheet), the offset of the trimmed rect's centre from the
// original's centre, and the original (untrimmed) size.

#include "engine/assets/Texture2D.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class SpriteFrame : public Object {
  public:
    static Ref<SpriteFrame> create(Ref<Texture2D> texture, const Rect& rect, bool rotated = false,
                                   const Vec2& offset = {}, const Size& originalSize = {});
    // The whole texture.
    static Ref<SpriteFrame> createWithTexture(Ref<Texture2D> texture);

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }  // in the sheet, unrotated size
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }

  private:
    Ref<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace engine
