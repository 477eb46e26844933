#pragma once
// Reads skeleton files (JSON) into SkeletonData. The subset read:
//
//   {
//     "skeleton": {"width": 120, "height": 200},                        optional
//     "bones": [{"name": "root"},
//               {"name": "body", "parent": "root", "x": 0, "y": 10, "rotation": 0,
//                "scaleX": 1, "scaleY": 1, "length": 50}],
//     "slots": [{"name": "body", "bone": "body", "attachment": "body", "color": "ffffffff"}],
//     "skins": [{"name": "default", "attachments": {
//                 "body": {"body": {"type": "region", "name": "body-region", "x": 0, "y": 0,
//                                   "rotation": 0, "scaleX": 1, "scaleY": 1,
//                                   "width": 60, "height": 80, "color": "ffffffff"}}}}],
//     "animations": {"1": {
//       "bones": {"body": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 15}],
//                          "translate": [{"time": 0, "x": 0, "y": 0, "curve": "stepped"}],
//                          "scale": [{"time": 0, "x": 1, "y": 1}]}},
//       "slots": {"body": {"attachment": [{"time": 0, "name": "body"}, {"time": 1, "name": null}],
//                          "color": [{"time": 0, "color": "ffffffff"}]}}}}
//   }
//
// Skins may also be the older object form {"default": {slot: {attachment: {...}}}}. Rotation
// is counter-clockwise degrees, y up. Missing numbers are 0 (scales 1, colours white); the
// load scale multiplies positions, lengths and sizes. A key's "curve" is linear by default,
// "stepped", or a bezier written either as "curve": [cx1, cy1, cx2, cy2] or as
// "curve": cx1, "c2": cy1, "c3": cx2, "c4": cy2. Rotation between two keys turns the shorter
// way, so a full turn needs keys less than 180 degrees apart (0, 120, 240, 360). Rotate and
// translate keys add to the setup pose, scale keys multiply the setup scale. An attachment's
// region in the atlas is its "path", else its "name", else the attachment's own name.
// Attachment types other than "region" (meshes, paths, ...) and other parts of the file (IK,
// constraints, events, deform, draw order) are ignored.
//
// Broken input (not JSON, truncated, wrong types, a bone, slot or parent that does not exist,
// keys out of time order, numbers too large) gives null and one log line naming the file
// and the problem. An attachment whose region is not in the atlas is logged and not drawn.

#include <string>
#include <string_view>

#include "engine/base/Ref.h"
#include "engine/spine/Atlas.h"
#include "engine/spine/SkeletonData.h"

namespace engine {

class SkeletonJson {
  public:
    explicit SkeletonJson(Ref<Atlas> atlas, float scale = 1)
        : atlas_(std::move(atlas)), scale_(scale) {}

    // Reads the file through FileUtils.
    Ref<SkeletonData> readFile(const std::string& path);
    Ref<SkeletonData> readText(std::string_view json, const std::string& nameForLog = "skeleton");

    const std::string& error() const { return error_; }  // why the last read failed

  private:
    Ref<Atlas> atlas_;
    float scale_;
    std::string error_;
};

}  // namespace engine
