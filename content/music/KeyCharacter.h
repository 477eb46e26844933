#pragma once

#include "content/toolkit/Canvas.h"
#include "content/toolkit/SkeletonWriter.h"

namespace content {

// The dancer that stands on the keyboard above each key, in the key's colour: bear, bunny,
// cat, frog, bug, bird (it flies) and a party-hat blob. Animation "1" is a short dance, a hop
// with swinging arms that ends in the setup pose. The skeleton's origin is where the game
// places it; the root bone lifts the feet from there onto the keyboard's top edge.
class KeyCharacter {
  public:
    static constexpr double kDanceSeconds = 1.2;
    enum class Kind { Bear, Bunny, Cat, Frog, Bug, Bird, PartyHat };

    KeyCharacter(int key, double feetAboveOrigin);

    SkeletonWriter build() const;

  private:
    Canvas body() const;
    Canvas topper() const;  // ears, antennae or the hat
    Canvas arm() const;
    Canvas feet() const;
    Canvas wing() const;
    void addDance(SkeletonWriter& s) const;

    int key_;
    Kind kind_;
    Colour colour_;
    double feetAboveOrigin_;
};

}  // namespace content
