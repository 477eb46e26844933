#pragma once
// The nine characters of the main menu: the main character on the content layer (index 0,
// it does not react) and four side characters on each landscape copy (1-4 on the first,
// 5-8 on the second). A touched idle character plays its one-shot together with its twin on
// the other copy and says its voice; both are busy (tag 1) until the one-shot completes.

#include <vector>

#include "Classes/GAME_INFO.h"
#include "engine/base/Geometry.h"
#include "engine/scene/SkeletonAnimation.h"

class MenuLandscape;

class MenuCharacters {
  public:
    static constexpr int kIdle = 0, kBusy = 1;  // the skeleton's tag
    static constexpr int kSides = 4;

    // Creates the characters of `info` and adds them to `content` and the landscape copies.
    void build(engine::Node& content, MenuLandscape& landscape, const GAME_INFO& info);
    // Tests a touch (world point) against the side characters; returns the index that
    // reacted, or -1. `withVoice` plays "<spineSoundPrefix><n>.mp3".
    int touch(engine::Vec2 world, bool withVoice);

    const std::vector<engine::Ref<engine::SkeletonAnimation>>& skeletons() const {
        return skeletons_;
    }
    static int twinOf(int index);           // the same character on the other copy
    static int characterNumber(int index);  // 1 to 4

  private:
    engine::Ref<engine::SkeletonAnimation> makeSkeleton(const std::string& name);
    static void startIdle(engine::SkeletonAnimation& skeleton);
    static void startBusy(engine::SkeletonAnimation& skeleton);

    std::vector<engine::Ref<engine::SkeletonAnimation>> skeletons_;
    std::string soundPrefix_;
};
