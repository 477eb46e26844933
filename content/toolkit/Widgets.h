#pragma once

#include <string>

#include "content/toolkit/Canvas.h"

namespace content {

// Ready-made house-style pieces shared by the content areas.
class Widgets {
  public:
    // A round button face of the given diameter (with a soft highlight), ready for an icon.
    static Canvas roundButton(int diameter, Colour colour);
    // A pill-shaped button; text (optional) is drawn centred in white with a dark outline.
    static Canvas pillButton(int width, int height, Colour colour, const std::string& text = "",
                             double textSize = 0);
    // A cream panel with a thick outline and a coloured header band of headerHeight (0: none).
    static Canvas panel(int width, int height, Colour header, int headerHeight, double radius = 36);
    // Soft rays around the centre, used behind rewards.
    static Canvas rays(int size, Colour colour, int count);
    // A sparkle (four-pointed star) with a glow.
    static Canvas sparkle(int size, Colour colour);
};

}  // namespace content
