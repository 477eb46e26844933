/*
 * Draws one picture as up to nine quads that together fill the node's content size. The creation
 * paths end in initWithSpriteFrame, which takes the picture's own size as the first content size.
 * On each draw the insets become four cut positions per axis, once in node units and once as
 * fractions of the picture, and neighbouring cuts bound one cell. Insets and size are read at draw
 * time, so either may change between frames.
 */
#include "engine/scene/Scale9Sprite.h"

#include <algorithm>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/render/Renderer.h"

namespace engine {

Ref<Scale9Sprite> Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    Ref<Texture2D> texture = TextureCache::getInstance()->addImage(file);
    // A texture that fails to load still yields a node, one without a frame that draws nothing.
    return createWithSpriteFrame(texture ? SpriteFrame::createWithTexture(texture) : nullptr,
                                 capInsets);
}

Ref<Scale9Sprite> Scale9Sprite::createWithSpriteFrameName(const std::string& frameName,
                                                          const Rect& capInsets) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName),
                                 capInsets);
}

Ref<Scale9Sprite> Scale9Sprite::createWithSpriteFrame(Ref<SpriteFrame> frame,
                                                      const Rect& capInsets) {
    auto sprite = make<Scale9Sprite>();
    sprite->initWithSpriteFrame(std::move(frame), capInsets);
    return sprite;
}

bool Scale9Sprite::initWithSpriteFrame(Ref<SpriteFrame> frame, const Rect& capInsets) {
    setAnchorPoint({0.5f, 0.5f});
    frame_ = std::move(frame);
    capInsets_ = capInsets;
    originalSize_ = frame_ ? frame_->getRect().size : Size{};
    setContentSize(originalSize_);
    return frame_ != nullptr;
}

Rect Scale9Sprite::effectiveInsets() const {
    if (!capInsets_.size.empty()) return capInsets_;
    float w = originalSize_.width, h = originalSize_.height;
    return {w / 3, h / 3, w / 3, h / 3};
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& toTarget) {
    if (!frame_ || !frame_->getTexture() || originalSize_.empty() || getContentSize().empty() ||
        getDisplayedOpacity() == 0) {
        return;
    }
    float w = originalSize_.width, h = originalSize_.height;
    Rect in = effectiveInsets();
    float left = std::clamp(in.minX(), 0.0f, w), right = std::clamp(w - in.maxX(), 0.0f, w);
    // Insets count y from the top, while the rows below count from the bottom. For height 40 and
    // an inset with y 5 and height 20, top is 5 and bottom is 15.
    float top = std::clamp(in.minY(), 0.0f, h), bottom = std::clamp(h - in.maxY(), 0.0f, h);
    Size size = getContentSize();
    // Caps shrink together when the panel is smaller than both of them.
    float sx = left + right > size.width ? size.width / (left + right) : 1;
    float sy = top + bottom > size.height ? size.height / (top + bottom) : 1;
    // A picture 30 wide with caps of 10 in a panel 100 wide is cut at 0, 10, 90, 100 here and at
    // 0, 1/3, 2/3, 1 in fx. At panel width 10, sx is 0.5 and the cuts are 0, 5, 5, 10.
    float dx[4] = {0, left * sx, size.width - right * sx, size.width};
    float dy[4] = {0, bottom * sy, size.height - top * sy, size.height};
    float fx[4] = {0, left / w, (w - right) / w, 1};
    float fy[4] = {0, bottom / h, (h - top) / h, 1};

    TextureRegion region{frame_->getRect(), frame_->isRotated()};
    Color4B color = QuadBuilder::tint(getDisplayedColor(), getDisplayedOpacity());
    std::vector<Quad> quads;
    quads.reserve(9);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            Rect dest{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            // Cells squeezed to nothing, such as the centre column of a narrow panel, are left
            // out.
            if (dest.size.width <= 0 || dest.size.height <= 0) continue;
            Rect part{fx[col], fy[row], fx[col + 1] - fx[col], fy[row + 1] - fy[row]};
            quads.push_back(QuadBuilder::texturedPart(toTarget, dest, *frame_->getTexture(), region,
                                                      part, color));
        }
    }
    renderer.drawQuads(frame_->getTexture(), BlendFunc::premultiplied(), quads);
}

}  // namespace engine
