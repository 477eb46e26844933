#include "engine/scene/Sprite.h"

#include <algorithm>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/render/Renderer.h"

namespace engine {

Ref<Sprite> Sprite::create() {
    auto sprite = make<Sprite>();
    sprite->init();
    return sprite;
}

Ref<Sprite> Sprite::create(const std::string& file) {
    auto sprite = make<Sprite>();
    sprite->initWithFile(file);
    return sprite;
}

Ref<Sprite> Sprite::createWithSpriteFrameName(const std::string& frameName) {
    auto sprite = make<Sprite>();
    sprite->initWithSpriteFrameName(frameName);
    return sprite;
}

Ref<Sprite> Sprite::createWithSpriteFrame(Ref<SpriteFrame> frame) {
    auto sprite = make<Sprite>();
    sprite->initWithSpriteFrame(std::move(frame));
    return sprite;
}

Ref<Sprite> Sprite::createWithTexture(Ref<Texture2D> texture) {
    Rect rect = texture ? Rect{{0, 0}, texture->getContentSize()} : Rect{};
    return createWithTexture(std::move(texture), rect);
}

Ref<Sprite> Sprite::createWithTexture(Ref<Texture2D> texture, const Rect& rect, bool rotated) {
    auto sprite = make<Sprite>();
    sprite->initWithTexture(std::move(texture), rect, rotated);
    return sprite;
}

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

// The caches log a missing file or frame once; the sprite stays empty (size 0).
bool Sprite::initWithFile(const std::string& file) {
    init();
    fileName_ = file;
    Ref<Texture2D> texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return false;
    setTexture(texture);
    fileName_ = file;
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    init();
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    frameName_ = frameName;
    if (!frame) return false;
    applyFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrame(Ref<SpriteFrame> frame) {
    init();
    if (!frame) return false;
    applyFrame(frame.get());
    return true;
}

bool Sprite::initWithTexture(Ref<Texture2D> texture, const Rect& rect, bool rotated) {
    init();
    if (!texture) return false;
    texture_ = std::move(texture);
    setTextureRect(rect, rotated);
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (frame != frame_.get()) frameName_.clear();  // a frame given directly has no name here
    if (!frame) {
        frame_ = nullptr;
        texture_ = nullptr;
        return;
    }
    applyFrame(frame);
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) return;  // logged by the cache; the sprite keeps its frame
    frameName_ = frameName;
    applyFrame(frame);
}

void Sprite::applyFrame(SpriteFrame* frame) {
    Ref<SpriteFrame> keep(frame);  // may be the frame we hold already
    frame_ = keep;
    fileName_.clear();
    texture_ = frame->getTexture();
    Size original = frame->getOriginalSize();
    if (original.empty()) original = frame->getRect().size;
    setTextureRect(frame->getRect(), frame->isRotated(), original);
    frameOffset_ = frame->getOffset();
}

void Sprite::setTexture(Ref<Texture2D> texture) {
    frame_ = nullptr;
    fileName_.clear();
    frameName_.clear();
    texture_ = std::move(texture);
    Rect rect = texture_ ? Rect{{0, 0}, texture_->getContentSize()} : Rect{};
    setTextureRect(rect, false);
}

void Sprite::setTexture(const std::string& file) {
    Ref<Texture2D> texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return;
    setTexture(std::move(texture));
    fileName_ = file;
}

void Sprite::setTextureRect(const Rect& rect, bool rotated) {
    setTextureRect(rect, rotated, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rotated_ = rotated;
    frameOffset_ = {};
    setContentSize(untrimmedSize);
    localQuadDirty_ = true;
}

void Sprite::setFlippedX(bool flipped) {
    flipX_ = flipped;
    localQuadDirty_ = true;
}

void Sprite::setFlippedY(bool flipped) {
    flipY_ = flipped;
    localQuadDirty_ = true;
}

void Sprite::setContentSize(const Size& size) {
    Node::setContentSize(size);
    localQuadDirty_ = true;
}

void Sprite::updateDisplayedOpacity(uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    localQuadDirty_ = true;
}

void Sprite::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    localQuadDirty_ = true;
}

Rect Sprite::quadRect() const {
    const Size& size = getContentSize();
    Vec2 offset = frameOffset_;
    if (flipX_) offset.x = -offset.x;
    if (flipY_) offset.y = -offset.y;
    float x = (size.width - rect_.size.width) / 2 + offset.x;
    float y = (size.height - rect_.size.height) / 2 + offset.y;
    return {x, y, rect_.size.width, rect_.size.height};
}

TextureRegion Sprite::region() const {
    return {rect_, rotated_, flipX_, flipY_};
}

BlendFunc Sprite::drawBlend() const {
    bool replaces = blend_ == BlendFunc::premultiplied() && getDisplayedOpacity() == 255 &&
                    texture_ && texture_->isOpaque();
    return replaces ? BlendFunc::replace() : blend_;
}

// Shrinks the quad to the texture's visible pixels, like a trimmed sheet frame: fully
// transparent borders change nothing under a blend that keeps the destination there, so the
// rasterizer is spared them. False when nothing of the region shows.
bool Sprite::trimToVisible(Rect& local, TextureRegion& shown) const {
    const Rect visible = texture_->visibleRect();
    if (visible.size.empty()) return false;
    if (shown.rotated) return true;
    const Rect& r = shown.pixels;
    // One pixel wider on each side: linear filtering carries the edge pixels half a pixel out.
    const float left = std::max(r.minX(), visible.minX() - 1);
    const float right = std::min(r.maxX(), visible.maxX() + 1);
    const float top = std::max(r.minY(), visible.minY() - 1);
    const float bottom = std::min(r.maxY(), visible.maxY() + 1);
    if (left >= right || top >= bottom) return false;
    // Texture x runs with local x (against it when flipped); texture y runs down, local y up.
    const float x = local.minX() + (shown.flipX ? r.maxX() - right : left - r.minX());
    const float y = local.minY() + (shown.flipY ? top - r.minY() : r.maxY() - bottom);
    local = {x, y, right - left, bottom - top};
    shown.pixels = {left, top, right - left, bottom - top};
    return true;
}

void Sprite::buildLocalQuad(bool trim) {
    Rect local = quadRect();
    TextureRegion shown = region();
    localQuadShows_ = !trim || trimToVisible(local, shown);
    localQuad_ =
        QuadBuilder::textured(AffineTransform::identity(), local, *texture_, shown,
                              QuadBuilder::tint(getDisplayedColor(), getDisplayedOpacity()));
    localQuadTextureWide_ = texture_->pixelsWide();
    localQuadTextureHigh_ = texture_->pixelsHigh();
    localQuadTrimmed_ = trim;
    localQuadVisible_ = texture_->visibleRect();
    localQuadDirty_ = false;
}

// The texture's visible pixels become known when it is first decoded, after the first draw.
bool Sprite::localQuadOutdated(bool trim) const {
    return localQuadDirty_ || texture_->pixelsWide() != localQuadTextureWide_ ||
           texture_->pixelsHigh() != localQuadTextureHigh_ || trim != localQuadTrimmed_ ||
           (trim && texture_->visibleRect() != localQuadVisible_);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& toTarget) {
    if (!texture_ || rect_.size.empty() || getDisplayedOpacity() == 0) return;
    // Transparent pixels matter under a blend that changes what lies beneath them, and in a
    // mask whose quads count as whole rectangles.
    const bool trim = blend_.keepsDestinationUnderTransparent() && !renderer.marksWholeQuads();
    if (localQuadOutdated(trim)) buildLocalQuad(trim);
    if (!localQuadShows_) return;
    Quad quad = QuadBuilder::placed(toTarget, localQuad_);
    renderer.drawQuads(texture_.get(), drawBlend(), {&quad, 1});
}

}  // namespace engine
