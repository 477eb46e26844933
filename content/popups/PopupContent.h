#pragma once

#include "content/toolkit/Output.h"

namespace content {

// The pictures of the message box, the settings popup, the notices, the promotion popup and the
// consent scene, in their Korean and English variants.
void generatePopups(Output& out);

}  // namespace content
