#pragma once
// Command line of the desktop runner `gamepack`.

#include <optional>
#include <string>
#include <vector>

namespace host {

struct RunnerOptions {
    bool headless = false;
    std::string contentDir;  // empty: the build's content folder
    std::string dataDir;     // writable directory; empty: a fresh temporary folder
    std::string initUrl = "http://127.0.0.1:2021/rpc/mobile/other/main/init/v2";
    std::string reportUrl = "http://127.0.0.1:8080";
    bool offline = false;
    std::optional<int> versionCode;  // empty: the app's own version code
    std::string packageId = "com.funplay.gamepack";
    int windowWidth = 1024, windowHeight = 614;
    bool fullscreen = false;
    std::string scriptFile;
    std::string traceFile;
    std::string logFile;            // the app's log; empty: not kept
    bool verbose = false;           // the app's log on the terminal too
    std::optional<long long> seed;  // fixes the wall clock
    double seconds = 10;            // headless run length without a script
    std::string outDir;             // screenshots of a run without a script; empty: a temp folder
    std::string picturesDir;        // where saved drawings are copied; empty: ~/Pictures
    bool openLinks = false;         // open store, web and video links with the desktop opener
    bool testScene = false;         // start the runner's own test scene instead of the app
    bool helpAsked = false;         // --help: print help() and end

    static constexpr double kMaxSeconds = 1'000'000;  // of --seconds: no step count overflows

    // Folders and files come out absolute, resolved against the current directory.
    static std::optional<RunnerOptions> parse(const std::vector<std::string>& args,
                                              std::string& error);
    static const char* usage();  // the short form, after a bad option
    static const char* help();   // every option, one line each
};

}  // namespace host
