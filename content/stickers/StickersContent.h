#pragma once

namespace content {
class Output;
}

// Writes everything the sticker board reads from its folder "game3_2_en/": for each of the 19
// sheets its scene "bg/", its bar "bottom/", its sprite sheet "item/data_item_<sheet>" with every
// sticker and shadow, one character skeleton per sticker in "spine/"; the sounds and the
// narration.
void generateStickers(content::Output& out);
