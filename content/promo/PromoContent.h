#pragma once

#include "content/toolkit/Output.h"

namespace content {

// The pictures the companion server hands out with its example configuration: the header's
// YouTube button and promoted-app icon and one picture per cross-promotion popup, in "promo/".
void generatePromo(Output& out);

}  // namespace content
