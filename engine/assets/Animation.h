#pragma once
// A frame animation: sprite frames shown one after another, each for delayPerUnit seconds,
// played `loops` times (a negative count, such as -1, plays forever). The Animate action reads
// exactly these accessors.

#include <vector>

#include "engine/assets/SpriteFrame.h"
#include "engine/base/Ref.h"

namespace engine {

class Animation : public Object {
  public:
    static Ref<Animation> create(std::vector<Ref<SpriteFrame>> frames, float delayPerUnit,
                                 int loops = 1);

    const std::vector<Ref<SpriteFrame>>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    int getLoops() const { return loops_; }  // negative: forever
    float getDuration() const;               // one loop, in seconds
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }  // when done

  private:
    std::vector<Ref<SpriteFrame>> frames_;
    float delayPerUnit_ = 0;
    int loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

}  // namespace engine
