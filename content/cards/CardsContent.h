#pragma once

namespace content {
class Output;
}

// Writes everything the matching-card game reads from its folder "game3_7_en/": the sheets
// "data_item" (table, rewards) and "data_card" (backs and faces of the four stages), the four
// stage backgrounds, the ending skeleton "ed_1", the sounds and the voices.
void generateCards(content::Output& out);
