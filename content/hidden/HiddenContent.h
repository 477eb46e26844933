#pragma once

namespace content {
class Output;
}

// Writes everything the hidden-picture game reads from its folder "game3_3_en/": the 25 scenes
// "hidden_%d_bg.jpg" with their data files "data_%d.json", the sprite sheet "data_item" with
// every thing's icon and the found and miss marks, the ending skeleton "ed_2", the sounds and
// the narration.
void generateHidden(content::Output& out);
