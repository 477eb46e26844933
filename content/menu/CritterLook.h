#pragma once

#include <string>
#include <vector>

#include "content/toolkit/Colour.h"

namespace content {

// What one menu character looks like. All five share one build (a round body with big eyes,
// arms and feet); the ears, the colours and whether it flies make them different animals.
struct CritterLook {
    enum class Ears { Bunny, Bear, Frog, Cat, Bee };

    std::string name;  // "lumbra_a" ...
    Ears ears = Ears::Bear;
    Colour body, belly, detail;
    bool flying = false;  // the flying one hovers around its middle; the others stand on their feet

    static std::vector<CritterLook> all();  // "lumbra_a" to "lumbra_e"
};

}  // namespace content
