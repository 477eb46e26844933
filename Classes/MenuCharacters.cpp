/*
 * Creates the skeletons in a fixed order and moves each between two states kept in its tag.
 * build() stores the main character first and then the sides, copy by copy; twinOf(),
 * characterNumber() and touch() all calculate with these positions. A touch turns an idle side
 * character and its twin busy, and the listener set in makeSkeleton() returns each to idle.
 */
#include "Classes/MenuCharacters.h"

#include "Classes/MenuLandscape.h"
#include "engine/audio/AudioEngine.h"

using namespace engine;

namespace {
const char* const kIdleAnimation = "1";
const char* const kBusyAnimation = "2";
constexpr int kIdleTrack = 0;
constexpr int kBusyTrack = 1;
constexpr int kMainZ = 3;
constexpr int kSideZ = 1;
}  // namespace

Ref<SkeletonAnimation> MenuCharacters::makeSkeleton(const std::string& name) {
    std::string base = name.empty() ? "all" : name;
    auto skeleton = SkeletonAnimation::createWithJsonFile(base + ".json", base + ".atlas", 1);
    skeleton->setTag(kIdle);
    startIdle(*skeleton);
    // The skeleton owns its listener, so the listener must not hold a reference to it.
    SkeletonAnimation* self = skeleton.get();
    skeleton->setCompleteListener([self](int track) {
        // The idle loop on track 0 can report completion as well; only the end of the one-shot on
        // track 1 may reset the character.
        if (track != kBusyTrack) return;
        self->setTag(kIdle);
        startIdle(*self);
    });
    skeletons_.push_back(skeleton);
    return skeleton;
}

void MenuCharacters::build(Node& content, MenuLandscape& landscape, const GAME_INFO& info) {
    soundPrefix_ = info.spineSoundPrefix;
    auto main = makeSkeleton(info.mainSkeleton);
    main->setPosition(info.mainSkeletonPos);
    content.addChild(main, kMainZ);

    for (int copy = 0; copy < 2; ++copy) {
        for (size_t i = 0; i < info.sideSkeletons.size(); ++i) {
            auto side = makeSkeleton(info.sideSkeletons[i]);
            if (i < info.sideSkeletonPos.size()) side->setPosition(info.sideSkeletonPos[i]);
            landscape.getCopy(copy)->addChild(side, kSideZ);
        }
    }
}

// The two animations use different tracks, so the old one is cleared first; otherwise both would
// play on top of each other.
void MenuCharacters::startIdle(SkeletonAnimation& skeleton) {
    skeleton.setToSetupPose();
    skeleton.clearTracks();
    skeleton.setAnimation(kIdleTrack, kIdleAnimation, true);
}

void MenuCharacters::startBusy(SkeletonAnimation& skeleton) {
    skeleton.setTag(kBusy);
    skeleton.setToSetupPose();
    skeleton.clearTracks();
    skeleton.setAnimation(kBusyTrack, kBusyAnimation, false);
}

// With four sides, 2 gives 6 and 7 gives 3. Index 0 has no twin, and touch() starts at 1.
int MenuCharacters::twinOf(int index) {
    return index <= kSides ? index + kSides : index - kSides;
}

int MenuCharacters::characterNumber(int index) {
    return index <= kSides ? index : index - kSides;
}

int MenuCharacters::touch(Vec2 world, bool withVoice) {
    for (size_t i = 1; i < skeletons_.size(); ++i) {
        SkeletonAnimation& skeleton = *skeletons_[i];
        skeleton.update(0);  // the bounding box of the pose shown now
        Node* landscape = skeleton.getParent() ? skeleton.getParent()->getParent() : nullptr;
        if (!landscape) continue;
        // A side character's bounding box is relative to its copy. The first copy starts at x 0 of
        // the landscape, so a folded landscape point can be tested against the boxes on either
        // copy.
        Vec2 point = MenuLandscape::fold(landscape->convertToNodeSpace(world));
        if (skeleton.getTag() != kIdle || !skeleton.getBoundingBox().containsPoint(point)) continue;
        int index = static_cast<int>(i);
        startBusy(skeleton);
        int twin = twinOf(index);
        if (twin >= 0 && static_cast<size_t>(twin) < skeletons_.size())
            startBusy(*skeletons_[static_cast<size_t>(twin)]);
        if (withVoice)
            AudioEngine::play2d(soundPrefix_ + std::to_string(characterNumber(index)) + ".mp3",
                                false, 1.0f);
        return index;
    }
    return -1;
}
