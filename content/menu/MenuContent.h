#pragma once

namespace content {
class Output;
}

// Writes everything the main menu reads: the scrolling landscape, the five character skeletons,
// the title, the sheet "data_main" with the eight game buttons, the header pictures and each
// game's spoken title "game3_<n>_en/title.mp3".
void generateMenu(content::Output& out);
