#pragma once

namespace content {
class Output;
}

// Writes everything the sketch book reads from its folder "game3_1_en/": the sheet
// "data_item", the fifteen colouring pages (line image and coloured picture), the save
// question's texts, the ending's pictures and skeletons, the sounds and the narration.
void generateSketch(content::Output& out);
