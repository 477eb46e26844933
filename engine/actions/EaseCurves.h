#pragma once
// The standard easing curves: each maps progress t in 0..1 to eased progress, 0 at 0 and
// 1 at 1. Back-out and elastic-out overshoot 1 on the way.

namespace engine::ease {

float in(float t, float rate);            // t^rate
float out(float t, float rate);           // t^(1/rate)
float inOut(float t, float rate);         // in for the first half, mirrored out for the second
float exponentialIn(float t);             // 2^(10(t−1)), exactly 0 at 0
float exponentialOut(float t);            // 1 − 2^(−10t), exactly 1 at 1
float sineIn(float t);                    // 1 − cos(t·π/2)
float sineOut(float t);                   // sin(t·π/2)
float sineInOut(float t);                 // (1 − cos(t·π)) / 2
float elasticOut(float t, float period);  // 2^(−10t)·sin((t − period/4)·2π/period) + 1
float backOut(float t);                   // overshoots by the classic 1.70158 and settles
float bounceOut(float t);                 // four shrinking bounces

}  // namespace engine::ease
