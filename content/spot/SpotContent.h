#pragma once

namespace content {
class Output;
}

// Writes everything the spot-the-difference game reads from its folder "game3_4_en/": the 30
// picture pairs with their data files, the sprite sheet "game_wrongpic_img", the celebration
// skeleton "ed_1" and the sounds.
void generateSpot(content::Output& out);
