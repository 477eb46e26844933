/*
 * Plays skeletal animations: update advances the animation state and poses the skeleton, and draw
 * turns the visible attachments into textured quads. state_ and skeleton_ are created together
 * from the same data, so a check of one stands for both. Without data both stay null, and the
 * forwarding methods do nothing or return null or false, which lets callers use the node
 * unchanged. draw only reads the pose, so whatever changes bones must recompute the world
 * transforms first.
 */
#include "engine/scene/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/spine/Atlas.h"
#include "engine/spine/SkeletonJson.h"

namespace engine {

namespace {

uint8_t toByte(float unit) {
    // The clamp keeps values above 1 from wrapping around in the cast, and rounding sends 0.5 to
    // 128.
    return static_cast<uint8_t>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255));
}

// Slot colour x attachment colour x node colour and opacity, premultiplied.
Color4B vertexColor(const Color4F& slot, const Color4F& attachment, const Color3B& node,
                    uint8_t opacity) {
    // The combined alpha also scales each colour channel, as the premultiplied blending in draw
    // expects. A white slot with alpha 0.5, a white opaque attachment and a white node at opacity
    // 128 give about 0.251, so all four bytes are 64.
    float a = slot.a * attachment.a * (float(opacity) / 255);
    float r = slot.r * attachment.r * (float(node.r) / 255) * a;
    float g = slot.g * attachment.g * (float(node.g) / 255) * a;
    float b = slot.b * attachment.b * (float(node.b) / 255) * a;
    return {toByte(r), toByte(g), toByte(b), toByte(a)};
}

}  // namespace

Ref<SkeletonAnimation> SkeletonAnimation::createWithJsonFile(const std::string& json,
                                                             const std::string& atlasFile,
                                                             float scale) {
    Ref<SkeletonData> data;
    if (Ref<Atlas> atlas = Atlas::createFromFile(atlasFile)) {
        data = SkeletonJson(atlas, scale).readFile(json);
    } else {
        // data stays null here, and createWithData then returns an empty node, not a null
        // reference.
        log("SkeletonAnimation: no atlas for '%s', showing nothing", json.c_str());
    }
    return createWithData(std::move(data));
}

Ref<SkeletonAnimation> SkeletonAnimation::createWithData(Ref<SkeletonData> data) {
    Ref<SkeletonAnimation> node = make<SkeletonAnimation>();
    node->initWithData(std::move(data));
    return node;
}

SkeletonAnimation::SkeletonAnimation() = default;

bool SkeletonAnimation::initWithData(Ref<SkeletonData> data) {
    if (!Node::init()) return false;
    scheduleUpdate();
    if (!data) return true;  // an empty node: still a valid node for the scene
    skeleton_ = std::make_unique<Skeleton>(data);
    // The skeleton has taken its reference by now, so this last use may move data; swapping the
    // two lines would hand the skeleton a moved-from reference.
    state_ = std::make_unique<AnimationState>(std::move(data));
    return true;
}

Ref<TrackEntry> SkeletonAnimation::setAnimation(int track, std::string_view name, bool loop) {
    return state_ ? state_->setAnimation(track, name, loop) : nullptr;
}

Ref<TrackEntry> SkeletonAnimation::addAnimation(int track, std::string_view name, bool loop,
                                                float delay) {
    return state_ ? state_->addAnimation(track, name, loop, delay) : nullptr;
}

Ref<TrackEntry> SkeletonAnimation::getCurrent(int track) const {
    return state_ ? state_->getCurrent(track) : nullptr;
}

void SkeletonAnimation::clearTracks() {
    if (state_) state_->clearTracks();
}

void SkeletonAnimation::clearTrack(int track) {
    if (state_) state_->clearTrack(track);
}

void SkeletonAnimation::setCompleteListener(CompleteListener listener) {
    if (!state_) return;
    // An empty listener is passed on as empty. Wrapped in the lambda below it would look set, and
    // calling it would throw std::bad_function_call.
    if (!listener) {
        state_->setCompleteListener({});
        return;
    }
    state_->setCompleteListener(
        [listener = std::move(listener)](int track, int /*loopCount*/) { listener(track); });
}

void SkeletonAnimation::setEndListener(std::function<void(int trackIndex)> listener) {
    if (state_) state_->setEndListener(std::move(listener));
}

void SkeletonAnimation::setToSetupPose() {
    if (!skeleton_) return;
    skeleton_->setToSetupPose();
    // Resetting changes the bones' local pose, so the world transforms that draw reads have to
    // follow. Animations still on a track are applied again at the next update and may overwrite
    // the reset.
    skeleton_->updateWorldTransform();
}

void SkeletonAnimation::setBonesToSetupPose() {
    if (!skeleton_) return;
    skeleton_->setBonesToSetupPose();
    skeleton_->updateWorldTransform();
}

void SkeletonAnimation::setSlotsToSetupPose() {
    if (skeleton_) skeleton_->setSlotsToSetupPose();
}

bool SkeletonAnimation::setAttachment(std::string_view slot, std::string_view attachment) {
    return skeleton_ && skeleton_->setAttachment(slot, attachment);
}

Bone* SkeletonAnimation::findBone(std::string_view name) {
    return skeleton_ ? skeleton_->findBone(name) : nullptr;
}

Slot* SkeletonAnimation::findSlot(std::string_view name) {
    return skeleton_ ? skeleton_->findSlot(name) : nullptr;
}

void SkeletonAnimation::update(float dt) {
    if (!state_) return;
    // A listener may remove this node from its parent; stay alive until the frame is done.
    Ref<SkeletonAnimation> keepAlive(this);
    // Time advances before the pose is applied, so the frame shows the new time. With a time scale
    // of 0.5, a dt of 0.02 advances the tracks by 0.01; at 0 they stand still.
    state_->update(dt * timeScale_);
    refreshPose();
}

void SkeletonAnimation::refreshPose() {
    // Relies on the caller having checked state_. The order matters: world transforms computed
    // before apply would leave draw with the previous pose.
    state_->apply(*skeleton_);
    skeleton_->updateWorldTransform();
}

Rect SkeletonAnimation::getBoundingBox() const {
    // Without a skeleton the rectangle is empty; otherwise the posed bounds are converted from
    // node space to the parent's space.
    Rect local = skeleton_ ? skeleton_->boundingBox() : Rect{};
    return getNodeToParentTransform().apply(local);
}

void SkeletonAnimation::draw(Renderer& renderer, const AffineTransform& toTarget) {
    if (!skeleton_) return;
    const SkeletonData& data = skeleton_->data();
    // The member vector is reused so that its capacity carries over from frame to frame.
    std::vector<Quad>& batch = quads_;
    batch.clear();
    Texture2D* batchTexture = nullptr;
    auto flush = [&] {
        // Quads are merged only while neighbours in the draw order share a texture, because
        // sorting by texture would change what overlaps what. Textures A, A, B, A take three draw
        // calls.
        if (!batch.empty()) renderer.drawQuads(batchTexture, BlendFunc::premultiplied(), batch);
        batch.clear();
    };
    for (int index : skeleton_->drawOrder()) {
        const Slot& slot = skeleton_->slots()[index];
        const RegionAttachment* attachment = slot.attachment;
        if (!attachment || !attachment->region || !data.atlas) continue;
        Texture2D* texture = data.atlas->textureOf(*attachment->region);
        if (!texture) continue;  // its page did not load: drawing it would show a solid block
        Color4B color =
            vertexColor(slot.color, attachment->color, getDisplayedColor(), getDisplayedOpacity());
        // Skipping invisible slots before the texture check keeps them from splitting a batch.
        if (color.a == 0) continue;
        if (texture != batchTexture) {
            // flush uses batchTexture, so the collected quads must go out before it changes. For
            // the first slot the batch is empty and nothing is drawn.
            flush();
            batchTexture = texture;
        }
        // Corners pass through the slot's bone first and then through the node's transform into
        // the target.
        const AffineTransform boneToTarget = toTarget * skeleton_->bones()[slot.data->bone].world;
        RegionAttachment::Corners corners = attachment->worldCorners(boneToTarget);
        std::array<Vec2, 4> uv = attachment->textureCoords();
        QuadVertex vertices[4];
        for (size_t i = 0; i < 4; ++i)
            vertices[i] = {corners[i], uv[i].x, uv[i].y, color};
        // worldCorners and textureCoords must both list the corners in the order in which Quad
        // declares its vertices.
        batch.push_back(Quad{vertices[0], vertices[1], vertices[2], vertices[3]});
    }
    // Sends the last batch, which no texture change has flushed.
    flush();
}

}  // namespace engine
