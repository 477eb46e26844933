#pragma once

#include <string>

#include "content/menu/CritterLook.h"
#include "content/toolkit/Canvas.h"
#include "content/toolkit/SkeletonWriter.h"

namespace content {

// Builds one menu character as a skeleton: feet, ears, a round body with its face, blinking eyes
// and two arms, each on its own bone. Animation "1" is the idle loop (breathing, swaying,
// blinking); "2" is the short happy reaction to a touch (a jump with waving arms). Every picture
// is cropped to what is drawn, so the bounding box of the pose is the character itself.
class CritterSkeleton {
  public:
    static constexpr double kIdleSeconds = 2.4;
    static constexpr double kReactionSeconds = 1.0;

    explicit CritterSkeleton(CritterLook look);

    SkeletonWriter build() const;

  private:
    enum class EyeMood { Open, Closed, Happy };
    struct EarPlacement {
        double x = 0, y = 0;  // the right ear's root in the body bone's space; the left mirrors it
        double lift = 0;      // from the root to the picture's centre
        double tilt = 0;      // degrees outwards
    };

    double bodyBase() const;  // y of the body bone above the skeleton origin
    Point eyeCentre() const;  // in the body bone's space
    double eyeSpacing() const;
    EarPlacement earPlacement() const;

    Canvas feet() const;
    Canvas ear(bool left) const;
    Canvas body() const;
    Canvas eyes(EyeMood mood) const;
    Canvas arm() const;
    Canvas wing() const;

    // Adds a region cropped to what is drawn on it; (x, y) is where the uncropped centre goes.
    static void addCropped(SkeletonWriter& s, const std::string& slot, const std::string& name,
                           const Canvas& picture, double x, double y);
    void addParts(SkeletonWriter& s) const;
    void addIdle(SkeletonWriter& s) const;
    void addReaction(SkeletonWriter& s) const;

    CritterLook look_;
};

}  // namespace content
