// The desktop runner `gamepack`: plays the app in a window, or headless with a script.

#include <malloc.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/Runner.h"
#include "host/RunnerOptions.h"

// SDL 2.26 opens a D-Bus connection when it starts its video on a display and never frees it
// (later versions offer a hint for that); sanitizer builds are told so instead of failing
// every window run.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

int main(int argc, char** argv) {
    // Pictures take blocks of megabytes that are freed when their scene goes. glibc would raise
    // its mmap threshold after the first such free and keep the later ones in its heap; a fixed
    // threshold hands every large block back to the system when it is freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = host::RunnerOptions::parse(args, error);
    if (!options) {
        std::fprintf(stderr, "gamepack: %s\n%s", error.c_str(), host::RunnerOptions::usage());
        return host::Runner::kBadInput;
    }
    host::Runner runner(std::move(*options));
    return runner.run();
}
