// The desktop runner `gamepack`: plays the app in a window, or headless with a script.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/AllocatorTuning.h"
#include "host/Runner.h"
#include "host/RunnerOptions.h"

// SDL 2.26 opens a D-Bus connection when it starts its video on a display and never frees it
// (later versions offer a hint for that); sanitizer builds are told so instead of failing
// every window run.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

int main(int argc, char** argv) {
    engine::AllocatorTuning::apply();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = host::RunnerOptions::parse(args, error);
    if (!options) {
        std::fprintf(stderr, "gamepack: %s\n%s", error.c_str(), host::RunnerOptions::usage());
        return host::Runner::kBadInput;
    }
    if (options->helpAsked) {
        std::fputs(host::RunnerOptions::help(), stdout);
        return 0;
    }
    host::Runner runner(std::move(*options));
    return runner.run();
}
