#pragma once
// A small skeleton and atlas shared by the skeleton tests, and a log recorder.
//
// Bones: root at the origin; body at (10, 20) turned 90 degrees with scaleX 2; arm at (5, 0)
// on the body turned -90 degrees. Slots: body (region "body", 20 x 10 turned 90 degrees) and
// arm (region "arm", 4 x 2 at (1, 0), half-transparent red tint on the slot).

#include <string>
#include <vector>

#include "engine/assets/Image.h"
#include "engine/assets/Texture2D.h"
#include "engine/spine/Atlas.h"
#include "engine/spine/SkeletonJson.h"
#include "tests/engine/LogCapture.h"

namespace spinetest {

inline const char* kAtlas = R"(
figure.png
size: 64,32
format: RGBA8888
filter: Linear,Linear
repeat: none
body
  rotate: false
  xy: 0, 0
  size: 20, 10
  orig: 20, 10
  offset: 0, 0
  index: -1
arm
  rotate: true
  xy: 32, 8
  size: 4, 2
  orig: 4, 2
  offset: 0, 0
  index: -1
)";

inline const char* kSkeleton = R"({
  "skeleton": {"width": 20, "height": 22},
  "bones": [
    {"name": "root"},
    {"name": "body", "parent": "root", "x": 10, "y": 20, "rotation": 90, "scaleX": 2},
    {"name": "arm", "parent": "body", "x": 5, "rotation": -90, "length": 10}
  ],
  "slots": [
    {"name": "body", "bone": "body", "attachment": "body"},
    {"name": "arm", "bone": "arm", "attachment": "arm", "color": "ff000080"}
  ],
  "skins": [{"name": "default", "attachments": {
    "body": {"body": {"width": 20, "height": 10, "rotation": 90}},
    "arm": {"arm": {"x": 1, "width": 4, "height": 2}, "fist": {"name": "arm", "width": 2, "height": 2}}
  }}],
  "animations": {
    "idle": {"bones": {"body": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}},
    "jump": {"bones": {"root": {"translate": [{"time": 0}, {"time": 0.5, "x": 0, "y": 40}]}}},
    "step": {"bones": {"root": {"translate": [{"time": 0, "curve": "stepped"}, {"time": 1, "x": 10}]}}},
    "wrap": {"bones": {"root": {"rotate": [{"time": 0, "angle": 170}, {"time": 1, "angle": -170}]}}},
    "grow": {"bones": {"arm": {"scale": [{"time": 0}, {"time": 1, "x": 3, "y": 0.5}]}}},
    "blink": {"slots": {"arm": {
      "attachment": [{"time": 0, "name": "fist"}, {"time": 0.25, "name": null}],
      "color": [{"time": 0, "color": "ffffffff"}, {"time": 0.5, "color": "00000000"}]}}},
    "wave": {"bones": {"arm": {"rotate": [{"time": 0}, {"time": 0.25, "angle": 30}]}}},
    "lift": {"bones": {"root": {"translate": [{"time": 0, "y": 100}]}}}
  }
})";

// Page images are blank textures of the requested size; the paths asked for are kept.
struct FakeTextures {
    std::vector<std::string> requested;
    engine::Atlas::TextureLoader loader() {
        return [this](const std::string& path) {
            requested.push_back(path);
            return engine::Texture2D::createWithImage(engine::Image::blank(64, 32));
        };
    }
};

inline engine::Ref<engine::SkeletonData> loadFixture(float scale = 1) {
    static FakeTextures textures;
    engine::Ref<engine::Atlas> atlas =
        engine::Atlas::createFromText(kAtlas, "dir/", textures.loader(), "fixture.atlas");
    return engine::SkeletonJson(atlas, scale).readText(kSkeleton, "fixture.json");
}

using LogRecorder = enginetest::LogCapture;

}  // namespace spinetest
