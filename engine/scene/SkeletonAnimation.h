#pragma once
// A node that shows an animated skeleton. The skeleton's origin sits at the node's position;
// its content size stays 0, so the anchor point does not move it. While the node runs it
// advances its animations every frame. Each shown region attachment draws as one quad with the
// slot's colour times the node's colour and opacity, in the skeleton's draw order.
// A file that is missing or broken is logged and gives an empty node that does nothing.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/spine/AnimationState.h"
#include "engine/spine/Skeleton.h"
#include "engine/spine/SkeletonData.h"

namespace engine {

class SkeletonAnimation : public Node {
  public:
    using CompleteListener = std::function<void(int trackIndex)>;

    // Loads the skeleton JSON and its atlas (paths resolved through FileUtils) at a scale.
    static Ref<SkeletonAnimation> createWithJsonFile(const std::string& json,
                                                     const std::string& atlas, float scale = 1);
    static Ref<SkeletonAnimation> createWithData(Ref<SkeletonData> data);  // null data: empty

    SkeletonAnimation();
    bool initWithData(Ref<SkeletonData> data);

    bool isEmpty() const { return !skeleton_; }  // true when the files could not be loaded

    // Animations (see AnimationState); unknown names are logged and ignored.
    Ref<TrackEntry> setAnimation(int track, std::string_view name, bool loop);
    Ref<TrackEntry> addAnimation(int track, std::string_view name, bool loop, float delay = 0);
    Ref<TrackEntry> getCurrent(int track = 0) const;
    void clearTracks();
    void clearTrack(int track = 0);
    void setCompleteListener(CompleteListener listener);  // each finished loop, with the track
    void setEndListener(std::function<void(int trackIndex)> listener);
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    // Pose.
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    bool setAttachment(std::string_view slot, std::string_view attachment);
    Bone* findBone(std::string_view name);  // null when absent
    Slot* findSlot(std::string_view name);
    Skeleton* getSkeleton() { return skeleton_.get(); }
    AnimationState* getState() { return state_.get(); }

    // Advances the animations by dt (times the time scale) and poses the skeleton; update(0)
    // only refreshes the pose and the bounding box.
    void update(float dt) override;
    // The current pose's bounds in the parent's space (a zero rectangle at the position when
    // nothing is shown).
    Rect getBoundingBox() const override;
    void draw(Renderer& renderer, const AffineTransform& toTarget) override;

  private:
    void refreshPose();

    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    float timeScale_ = 1;
    std::vector<Quad> quads_;  // reused by draw() so frames do not allocate
};

}  // namespace engine
