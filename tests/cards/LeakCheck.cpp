// This program draws through GL: the leak check runs before exit (see the header).
#include "support/LeakCheckBeforeExit.h"

static auto* const leakCheck = testsupport::leakCheckBeforeExit();
