#pragma once
// The application exit. Places that end the process call Application::exit(code); the runner
// closes its loop and returns the code, tests read it instead of losing their process.

#include <functional>
#include <optional>

namespace engine {

class Application {
  public:
    static void exit(int code);            // records the code and calls the handler
    static std::optional<int> exitCode();  // set once exit() was called
    static void reset();                   // forget a recorded exit (tests)
    static void setExitHandler(std::function<void(int)> handler);
};

}  // namespace engine
