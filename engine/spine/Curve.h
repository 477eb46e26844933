#pragma once
// How a keyframe eases into the next one: linear, stepped (hold until the next key) or a
// cubic bezier from (0,0) to (1,1) with control points (cx1, cy1) and (cx2, cy2).

namespace engine {

struct Curve {
    enum class Type { Linear, Stepped, Bezier };

    Type type = Type::Linear;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;

    static Curve linear() { return {}; }
    static Curve stepped() { return {Type::Stepped}; }
    static Curve bezier(float cx1, float cy1, float cx2, float cy2) {
        return {Type::Bezier, cx1, cy1, cx2, cy2};
    }

    // The eased progress for a linear progress t in 0..1.
    float ease(float t) const;
};

}  // namespace engine
