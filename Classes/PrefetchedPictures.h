#pragma once
// Pictures asked for ahead of the scene that shows them, so that they decode while the scene
// before it plays (the splash, the consent's curtain). They are held here, and kept when the
// caches are emptied, until that scene is built and its own nodes hold them.

#include <string>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/base/Ref.h"

class PrefetchedPictures {
  public:
    // Through the texture cache, which decodes it from now on; a missing file is skipped.
    static void add(const std::string& file);
    static void add(engine::Ref<engine::Texture2D> texture);
    static const std::vector<engine::Ref<engine::Texture2D>>& all();
    // The scene they were asked for is built: its nodes hold them now.
    static void clear();
};
