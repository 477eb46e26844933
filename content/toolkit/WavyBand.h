#pragma once

#include "content/toolkit/Canvas.h"

namespace content {

// A band of land under a gently waving edge, y = baseY - amplitude * sin(x * 2π / period *
// waves + phase), sampled every `step` pixels from `left` to `right`, filled down to `bottom`
// and outlined. The backdrops run it to their sides and bottom, so the edge is what shows.
struct WavyBand {
    double baseY = 0, amplitude = 0, waves = 1, phase = 0;
    int left = 0, right = 0, step = 4;
    double period = 1, bottom = 0;

    void draw(Canvas& c, Colour fill, Colour outline, double outlineWidth) const;
};

}  // namespace content
