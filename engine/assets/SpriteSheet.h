#pragma once
// The frames of a plist sprite sheet, parsed but not yet bound to a texture. Reads the common
// formats: `frame`/`offset`/`rotated`/`sourceColorRect`/`sourceSize`, the older
// `x`/`y`/`width`/`height`/`offsetX`/`offsetY`/`originalWidth`/`originalHeight`, and the
// `textureRect`/`spriteOffset`/`spriteSourceSize`/`textureRotated`/`aliases` variant. Rect
// strings are read leniently: "{{x,y},{w,h}}", "{x,y,w,h}" and the like.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

struct SpriteSheetFrame {
    std::string name;
    Rect rect;  // in texture pixels, unrotated size
    bool rotated = false;
    Vec2 offset;        // trimmed centre minus original centre
    Size originalSize;  // untrimmed
    std::vector<std::string> aliases;
};

struct SpriteSheet {
    std::vector<SpriteSheetFrame> frames;
    std::string textureFileName;  // from the metadata, "" when absent

    // Null on a document that is no sheet (logged with nameForLog); a broken frame is logged
    // and skipped.
    static std::optional<SpriteSheet> parse(std::string_view xml, const std::string& nameForLog);
};

}  // namespace engine
