#include "engine/spine/Curve.h"

#include <gtest/gtest.h>

using engine::Curve;

TEST(Curve, EasesLinearSteppedAndBezier) {
    struct Case {
        const char* what;
        Curve curve;
        float t, expected;
    };
    const Case cases[] = {
        {"linear middle", Curve::linear(), 0.25f, 0.25f},
        {"linear clamps", Curve::linear(), 1.5f, 1.0f},
        {"stepped holds", Curve::stepped(), 0.99f, 0.0f},
        {"stepped at the end", Curve::stepped(), 1.0f, 1.0f},
        // A bezier with control points on the diagonal is linear.
        {"straight bezier", Curve::bezier(0.25f, 0.25f, 0.75f, 0.75f), 0.3f, 0.3f},
        {"bezier start", Curve::bezier(0.5f, 0, 0.5f, 1), 0.0f, 0.0f},
        {"bezier end", Curve::bezier(0.5f, 0, 0.5f, 1), 1.0f, 1.0f},
        // Symmetric ease-in-out passes through the middle.
        {"ease in-out middle", Curve::bezier(0.42f, 0, 0.58f, 1), 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(c.curve.ease(c.t), c.expected, 1e-3);
    }
    // Ease-in starts slower than linear.
    EXPECT_LT(Curve::bezier(0.42f, 0, 1, 1).ease(0.25f), 0.2f);
}
