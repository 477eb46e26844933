#pragma once
// Frame animations built from sprite frames already in the frame cache, by name. A frame the
// cache lacks is left out (the cache logs it), so a missing picture shortens the animation
// instead of stopping the scene.

#include <string>
#include <vector>

#include "engine/assets/Animation.h"

namespace FrameAnimation {

// The named frames in order, each shown for perFrame seconds, played loops times (-1: forever).
engine::Ref<engine::Animation> of(const std::vector<std::string>& frameNames, float perFrame,
                                  int loops);

// The same animation, stored in the animation cache under name.
void cache(const std::vector<std::string>& frameNames, float perFrame, int loops,
           const std::string& name);

// "load_anim", the turning wheel of the loading layers (the menu's and the games').
void cacheLoading();

}  // namespace FrameAnimation
