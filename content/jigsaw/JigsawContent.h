#pragma once

namespace content {
class Output;
}

// Writes everything the jigsaw puzzle reads from its folder "game3_5_en/": the sprite sheet
// "data_item", the ten backgrounds, the 19 theme pictures with their skeletons, the sounds and
// the narration.
void generateJigsaw(content::Output& out);
