/*
 * Builds sprite frames: createWithTexture makes a rect from the texture's size and leaves the rest
 * to create.
 */
#include "engine/assets/SpriteFrame.h"

namespace engine {

Ref<SpriteFrame> SpriteFrame::create(Ref<Texture2D> texture, const Rect& rect, bool rotated,
                                     const Vec2& offset, const Size& originalSize) {
    auto frame = make<SpriteFrame>();
    frame->texture_ = std::move(texture);
    frame->rect_ = rect;
    frame->rotated_ = rotated;
    frame->offset_ = offset;
    // An untrimmed frame: the original is the rect itself.
    frame->originalSize_ = originalSize.empty() ? rect.size : originalSize;
    return frame;
}

Ref<SpriteFrame> SpriteFrame::createWithTexture(Ref<Texture2D> texture) {
    // The size is read before the move below empties texture; a null texture gives a frame with a
    // default size.
    Size size = texture ? texture->getContentSize() : Size{};
    return create(std::move(texture), Rect{{0, 0}, size});
}

}  // namespace engine
