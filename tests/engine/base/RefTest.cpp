/*
 * Checks that reference-counted objects die with their last reference, that moves and casts keep
 * the count right, and that an inverse transform undoes a composed one.
 */
#include <gtest/gtest.h>

#include "engine/base/AffineTransform.h"
#include "engine/base/Ref.h"

using namespace engine;

namespace {
// Writes to the test's flag in its destructor, so the flag must outlive the last reference; the
// tests declare it before their Refs.
struct Probe : Object {
    explicit Probe(bool* destroyed) : destroyed_(destroyed) {}
    ~Probe() override { *destroyed_ = true; }
    bool* destroyed_;
};
}  // namespace

TEST(Ref, LastReferenceDestroysTheObject) {
    bool destroyed = false;
    long before = Object::liveObjects();
    {
        Ref<Probe> a = make<Probe>(&destroyed);
        Ref<Probe> b = a;
        EXPECT_EQ(a->referenceCount(), 2);
        a.reset();
        EXPECT_FALSE(destroyed);
        EXPECT_EQ(Object::liveObjects(), before + 1);
    }
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(Object::liveObjects(), before);
}

TEST(Ref, ConvertingMoveKeepsOneReference) {
    bool destroyed = false;
    Ref<Probe> p = make<Probe>(&destroyed);
    Ref<Object> o = std::move(p);
    EXPECT_FALSE(p);
    EXPECT_EQ(o->referenceCount(), 1);
    Ref<Probe> back = refCast<Probe>(o);
    // The move passed p's reference on, leaving the count at 1; the cast adds one of its own.
    EXPECT_EQ(back->referenceCount(), 2);
}

TEST(AffineTransform, InverseUndoesComposition) {
    AffineTransform t{0.5f, -0.8f, 0.8f, 0.5f, 10, 20};
    AffineTransform s = AffineTransform::translation(3, 4) * t;
    Vec2 p{7, -2};
    Vec2 q = s.inverse().apply(s.apply(p));
    EXPECT_NEAR(q.x, p.x, 1e-4);
    EXPECT_NEAR(q.y, p.y, 1e-4);
}
