#pragma once

#include "content/toolkit/Output.h"

namespace content::shared {

// Music ("back.mp3", "sound/play0.mp3", "sound/end.mp3"), the title jingle, the interface and
// game sounds under "sound/" and the menu characters' voices.
void writeSharedSounds(Output& out);

}  // namespace content::shared
