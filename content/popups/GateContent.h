#pragma once

#include "content/toolkit/Output.h"

namespace content {

// The pictures of the parental gate: its panel, the round face of a number button and the
// two layers of its hold bar. The numbers and texts are labels the app writes on them.
void writeParentalGate(Output& out);

}  // namespace content
