#include "engine/spine/Curve.h"

#include <algorithm>

namespace engine {

namespace {

// One coordinate of the cubic bezier from 0 to 1 with control values p1 and p2.
float bezierAt(float s, float p1, float p2) {
    float inv = 1 - s;
    return 3 * inv * inv * s * p1 + 3 * inv * s * s * p2 + s * s * s;
}

}  // namespace

float Curve::ease(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (type) {
        case Type::Linear:
            return t;
        case Type::Stepped:
            return t >= 1 ? 1 : 0;
        case Type::Bezier:
            break;
    }
    // x(s) grows with s because the control x values lie in 0..1, so bisection finds the s
    // whose x is t; 20 halvings are far below what a frame can show.
    float low = 0, high = 1;
    for (int i = 0; i < 20; ++i) {
        float mid = (low + high) / 2;
        if (bezierAt(mid, cx1, cx2) < t) {
            low = mid;
        } else {
            high = mid;
        }
    }
    return bezierAt((low + high) / 2, cy1, cy2);
}

}  // namespace engine
