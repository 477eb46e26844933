#pragma once

#include "content/toolkit/Output.h"

namespace content::shared {

// The sheets every game loads ("img_box", "img_effect", "img_icon", "data_game") and the two
// sparkle pictures.
void writeSharedSheets(Output& out);

// The pause-panel size the panel buttons are laid out on.
inline constexpr int kPausePanelWidth = 303;
inline constexpr int kPausePanelHeight = 124;

}  // namespace content::shared
