/*
 * Stateless functions that turn linear progress into eased progress for the classes in Ease.h.
 * None of them clamps t, so callers keep it in 0..1.
 */
#include "engine/actions/EaseCurves.h"

#include <cmath>
#include <numbers>

namespace engine::ease {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBackOvershoot = 1.70158f;
}  // namespace

float in(float t, float rate) {
    return std::pow(t, rate);
}

float out(float t, float rate) {
    return std::pow(t, 1 / rate);
}

float inOut(float t, float rate) {
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate);
    return 1.0f - 0.5f * std::pow(2 - t, rate);
}

float exponentialIn(float t) {
    // The formula alone would give 2^-10, about 0.001, at t = 0, a small jump at the start.
    return t == 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
}

float exponentialOut(float t) {
    return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
}

float sineIn(float t) {
    return 1 - std::cos(t * kPi / 2);
}

float sineOut(float t) {
    return std::sin(t * kPi / 2);
}

float sineInOut(float t) {
    return 0.5f * (1 - std::cos(t * kPi));
}

float elasticOut(float t, float period) {
    // The end points are returned as they are because the sine term does not vanish at 1: with
    // period 0.3 the formula gives about 1.0005 there.
    if (t == 0 || t == 1) return t;
    float shift = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - shift) * 2 * kPi / period) + 1;
}

float backOut(float t) {
    // Shifts t to -1..0, so the cubic below is 0 at the end and -1 at the start, and adding 1
    // gives 1 and 0.
    t -= 1;
    return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1;
}

float bounceOut(float t) {
    // Equals 2.75 squared, so the first arc reaches exactly 1 at t = 1/2.75; changing one number
    // without the other breaks the joins between arcs.
    constexpr float k = 7.5625f;
    if (t < 1 / 2.75f) return k * t * t;
    if (t < 2 / 2.75f) {
        // Centres t on the arc's lowest point, where the value is 0.75; both ends lie 0.5/2.75
        // away and add 0.25, which gives 1. The later arcs work alike.
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}

}  // namespace engine::ease
