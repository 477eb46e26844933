#pragma once

namespace content {
class Output;
}

// Writes everything the sliding puzzle reads from its folder "game3_6_en/": the sprite sheet
// "data_item", the tile mask, the ten backgrounds and the 19 theme pictures it shares with the
// jigsaw, the character skeleton "sliding", the sounds and the narration.
void generateSliding(content::Output& out);
