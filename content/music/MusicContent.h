#pragma once

namespace content {
class Output;
}

// Writes everything the music toy reads from its folder "game3_0_en/": the sheet
// "game_song_img", the eight backdrops, the top bar, the keyboard base, the seven dancing
// characters, the 21 notes, the drum loop and the narration.
void generateMusic(content::Output& out);
