#pragma once

#include <vector>

#include "common/SpotLayout.h"
#include "content/toolkit/ThemeArt.h"

namespace content {

// One picture pair as data: a backdrop with twelve objects on a loose grid of three rows, and
// the changes that turn the left picture into the right one. Both pictures are drawn from this
// one description, so the pair differs exactly where the changes are. Pixels, y down.
struct SpotScene {
    static constexpr int kWidth = spot::kPictureWidth, kHeight = spot::kPictureHeight;
    static constexpr int kVisibleHeight = 501;  // above the game's bottom bar
    static constexpr int kCount = spot::kPairCount;

    enum class Backdrop { Meadow, Night, Space, Snow, Candy, Magic };
    enum class ChangeType { Recolour, Remove, Add, Reshape };

    struct Object {
        ThemeArt::Kind kind;
        double x = 0, y = 0, size = 100;
        Colour main, accent;
        bool shown = true;
    };
    struct Change {
        ChangeType type;
        size_t object = 0;                           // index into objects
        ThemeArt::Kind kind = ThemeArt::Kind::Star;  // Reshape: the new shape
        Colour main;                                 // Recolour: the new colour
    };

    int number = 1;
    Backdrop backdrop = Backdrop::Meadow;
    Colour skyTop, skyBottom, ground;
    std::vector<Object> objects;  // as in the left picture, back to front
    std::vector<Change> changes;  // 3 to 6, each on its own object

    static SpotScene design(int number);  // 1..30, the same every run

    // The objects with the given changes applied (indices into changes).
    std::vector<Object> objectsWith(const std::vector<size_t>& applied) const;
    std::vector<Object> objectsWithAll() const;
};

}  // namespace content
