#pragma once

#include "content/toolkit/Output.h"

namespace content {

// Everything the app shell and the game frame read: splash, music, interface sounds, the shared
// sheets, sparkle pictures, fonts, the string table, face pictures and every game's strings file.
void generateShared(Output& out);

}  // namespace content
