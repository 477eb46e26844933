#pragma once
// A game that takes the first finger in phases: playGame(0) when it comes down and the frame
// accepts it, 1 as it moves, 2 when it lifts. A cancelled finger (the pause panel opening) ends
// like a lift, so whatever it held goes back and the game stays consistent. touchPoint holds
// the finger's place in the layer's coordinates.

#include "Classes/GameScene.h"

class PhasedTouchGame : public GameScene {
  public:
    virtual void playGame(int phase) = 0;  // 0 began, 1 moved, 2 ended

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

    engine::Vec2 touchPoint;  // last touch, in layer coordinates

  protected:
    void playAt(engine::Touch* touch, int phase);
};
