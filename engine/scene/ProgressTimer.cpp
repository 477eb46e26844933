/*
 * Crops a sprite instead of scaling it: visibleRect turns the percentage into a rectangle in the
 * untrimmed picture, and draw intersects that with the sprite's own quad and cuts the texture
 * coordinates by the same fractions. The sprite is not visited as a child; it supplies texture,
 * region, colour, opacity and blending, while this node supplies the transform. The setters store
 * values that are read on the next draw.
 */
#include "engine/scene/ProgressTimer.h"

#include <algorithm>

#include "engine/render/Renderer.h"

namespace engine {

Ref<ProgressTimer> ProgressTimer::create(Ref<Sprite> sprite) {
    auto timer = make<ProgressTimer>();
    timer->initWithSprite(std::move(sprite));
    return timer;
}

bool ProgressTimer::initWithSprite(Ref<Sprite> sprite) {
    setAnchorPoint({0.5f, 0.5f});
    sprite_ = std::move(sprite);
    if (sprite_) setContentSize(sprite_->getContentSize());
    return true;
}

void ProgressTimer::setPercentage(float percentage) {
    percentage_ = std::clamp(percentage, 0.0f, 100.0f);
}

// Along each axis the rate selects, the visible span grows from the midpoint outwards;
// along an axis the rate leaves out, the whole size shows.
Rect ProgressTimer::visibleRect() const {
    Size size = getContentSize();
    float alpha = percentage_ / 100.0f;
    if (reverse_) alpha = 1 - alpha;
    auto span = [&](float length, float mid, float rate) {
        // A rate of 0 gives the full length, a rate of 1 gives length * alpha. Length 200, alpha
        // 0.25 and rate 1 leave 50 visible; start is 0 for mid 0, 75 for mid 0.5 and 150 for mid
        // 1.
        float visible = length * (1 - rate + rate * alpha);
        float start = (length - visible) * std::clamp(mid, 0.0f, 1.0f);
        return std::pair{start, visible};
    };
    auto [x, w] = span(size.width, midpoint_.x, std::clamp(barChangeRate_.x, 0.0f, 1.0f));
    auto [y, h] = span(size.height, midpoint_.y, std::clamp(barChangeRate_.y, 0.0f, 1.0f));
    return {x, y, w, h};
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& toTarget) {
    if (!sprite_ || !sprite_->getTexture() || percentage_ <= 0) return;
    Rect visible = visibleRect();
    Rect quad = sprite_->quadRect();
    // The part of the sprite's (trimmed) rectangle that lies in the visible span.
    float x0 = std::max(visible.minX(), quad.minX()), x1 = std::min(visible.maxX(), quad.maxX());
    float y0 = std::max(visible.minY(), quad.minY()), y1 = std::min(visible.maxY(), quad.maxY());
    // A small visible span may lie wholly in the trimmed margin. Returning here also keeps a quad
    // of zero width or height away from the divisions below.
    if (x1 <= x0 || y1 <= y0) return;
    uint8_t opacity = static_cast<uint8_t>(getDisplayedOpacity() * sprite_->getOpacity() / 255);
    Rect fraction{(x0 - quad.minX()) / quad.size.width, (y0 - quad.minY()) / quad.size.height,
                  (x1 - x0) / quad.size.width, (y1 - y0) / quad.size.height};
    Quad q = QuadBuilder::texturedPart(toTarget, {x0, y0, x1 - x0, y1 - y0}, *sprite_->getTexture(),
                                       sprite_->region(), fraction,
                                       QuadBuilder::tint(sprite_->getColor(), opacity));
    renderer.drawQuads(sprite_->getTexture(), sprite_->getBlendFunc(), {&q, 1});
}

}  // namespace engine
