#pragma once

#include "content/toolkit/Canvas.h"

namespace content::shared {

inline constexpr const char* kAppTitle = "Play Land";

Canvas drawSplash();  // "main.jpg", the 1024 x 614 launch picture
void drawCloud(Canvas& c, double cx, double cy, double scale);
void drawHills(Canvas& c, double horizonY);

}  // namespace content::shared
