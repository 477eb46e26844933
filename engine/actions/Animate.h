#pragma once
// Plays a frame animation on a sprite: frame i shows from i × delay in each loop, for the
// animation's loop count (a negative count plays forever; such an Animate never finishes,
// so it belongs at the top level or in a RepeatForever, not inside a sequence). When the
// animation asks for it, the sprite gets its original frame back once the Animate is done.

#include "engine/actions/Action.h"
#include "engine/assets/Animation.h"

namespace engine {

class Animate : public ActionInterval {
  public:
    static Ref<Animate> create(Ref<Animation> animation);
    explicit Animate(Ref<Animation> animation);

    Animation* getAnimation() const { return animation_.get(); }

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override;
    void step(float dt) override;
    void update(float t) override;

  private:
    void showFrameAt(float time);  // time since the start of the first loop
    bool playsForever() const { return loops_ < 0; }

    Ref<Animation> animation_;
    Ref<SpriteFrame> originalFrame_;  // held so a cache flush cannot free it
    float loopDuration_ = 0;
    int loops_ = 1;
    int shownFrame_ = -1;
};

}  // namespace engine
