#pragma once
// Starts the runner's test scene; background pauses the director and the sound.

#include "host/AppLauncher.h"

namespace host {

class TestSceneLauncher : public AppLauncher {
  public:
    void launch() override;
    void enterBackground() override;
    void enterForeground() override;
};

}  // namespace host
