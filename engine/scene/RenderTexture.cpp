/*
 * Redirects drawing into an offscreen target and shows the result through a sprite held outside
 * the child list. begin pushes the target on the renderer and end pops it; beganOn_ marks the open
 * state in between, so a repeated begin or a stray end does nothing. Because the sprite is not a
 * child, visit, onEnter, onExit and cleanup pass their calls on to it by hand.
 */
#include "engine/scene/RenderTexture.h"

#include <filesystem>

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/NullRenderer.h"
#include "engine/runtime/Director.h"

namespace engine {

namespace {
NullRenderer& fallbackRenderer() {
    static NullRenderer renderer;
    return renderer;
}

// A relative path without ".." parts, so the file stays inside the writable directory.
bool staysInside(const std::string& fileName) {
    std::filesystem::path path(fileName);
    if (fileName.empty() || path.is_absolute()) return false;
    for (const auto& part : path) {
        // Whole path parts are compared, so "a..b.jpg" passes while "a/../b.jpg" is refused.
        if (part == "..") return false;
    }
    return true;
}
}  // namespace

Ref<RenderTexture> RenderTexture::create(int width, int height) {
    auto rt = make<RenderTexture>();
    rt->initWithSize(width, height);
    return rt;
}

Renderer* RenderTexture::renderer() const {
    Director* d = Director::instanceIfExists();
    Renderer* r = d ? d->getRenderer() : nullptr;
    return r ? r : &fallbackRenderer();
}

bool RenderTexture::initWithSize(int width, int height) {
    init();
    if (width <= 0 || height <= 0) {
        log("RenderTexture: bad size %dx%d", width, height);
        // A bad size still gets a sprite, because visit and the lifecycle methods dereference it;
        // with target_ null, begin does nothing and readPixels returns false.
        sprite_ = Sprite::create();
        return false;
    }
    target_ = renderer()->createRenderTarget(width, height);
    sprite_ = Sprite::createWithTexture(target_->texture());
    // Targets are drawn with the origin at the lower left: row 0 of the texture is the
    // picture's bottom, so the sprite flips it upright.
    sprite_->setFlippedY(true);
    return true;
}

void RenderTexture::begin() {
    if (!target_ || beganOn_) return;
    // The renderer is remembered so that end pops the one that was pushed, even if the director's
    // renderer changes in between.
    beganOn_ = renderer();
    beganOn_->pushTarget(target_.get());
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    if (beganOn_) beganOn_->clearTarget({r, g, b, a});
}

void RenderTexture::clear(float r, float g, float b, float a) {
    // Inside an open begin/end pair the clear must leave the target pushed for the drawing that
    // follows.
    bool wasBegun = beganOn_ != nullptr;
    if (!wasBegun) begin();
    if (beganOn_) beganOn_->clearTarget({r, g, b, a});
    if (!wasBegun) end();
}

void RenderTexture::end() {
    if (!beganOn_) return;
    beganOn_->popTarget();
    beganOn_ = nullptr;
}

bool RenderTexture::readPixels(Image& out) {
    return target_ && renderer()->readTargetPixels(target_.get(), out);
}

bool RenderTexture::saveToFile(const std::string& fileName, int quality) {
    if (!staysInside(fileName)) {
        log("RenderTexture::saveToFile: refusing \"%s\" (outside the writable directory)",
            fileName.c_str());
        return false;
    }
    Image image;
    if (!readPixels(image) || image.empty()) {
        log("RenderTexture::saveToFile: no pixels for %s", fileName.c_str());
        return false;
    }
    std::string path = FileUtils::getInstance()->getWritablePath() + fileName;
    return image.saveJpeg(path, quality);
}

void RenderTexture::visit(Renderer& renderer, const AffineTransform& parentToTarget) {
    if (!isVisible()) return;
    Node::visit(renderer, parentToTarget);
    sprite_->visit(renderer, parentToTarget * getNodeToParentTransform());
}

void RenderTexture::onEnter() {
    Node::onEnter();
    sprite_->onEnter();
}

void RenderTexture::onExit() {
    sprite_->onExit();
    Node::onExit();
}

void RenderTexture::cleanup() {
    // A begin still open at this point is closed, so the target does not stay pushed on the
    // renderer.
    end();
    sprite_->cleanup();
    Node::cleanup();
}

}  // namespace engine
