/*
 * Converts a bone's local pose to a matrix and reads angle and scale back from the world matrix.
 */
#include "engine/spine/Bone.h"

#include <cmath>
#include <numbers>

namespace engine {

void Bone::setToSetupPose() {
    x = data->x;
    y = data->y;
    rotation = data->rotation;
    scaleX = data->scaleX;
    scaleY = data->scaleY;
}

AffineTransform Bone::localTransform() const {
    float radians = rotation * std::numbers::pi_v<float> / 180;
    float cosine = std::cos(radians), sine = std::sin(radians);
    // The scaled x axis, the scaled y axis, then the position: scale acts before rotation.
    return {cosine * scaleX, sine * scaleX, -sine * scaleY, cosine * scaleY, x, y};
}

float Bone::worldRotation() const {
    return std::atan2(world.b, world.a) * 180 / std::numbers::pi_v<float>;
}

float Bone::worldScaleX() const {
    // A length, so a mirrored axis also reads as positive.
    return std::hypot(world.a, world.b);
}

float Bone::worldScaleY() const {
    return std::hypot(world.c, world.d);
}

}  // namespace engine
