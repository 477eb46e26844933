/*
 * Turns the command line into a RunnerOptions, or into an error text and no options. parse() walks
 * the arguments once from left to right: a flag stands alone, any other option takes the argument
 * after it as its value. The first bad argument ends the walk, and an option given twice keeps its
 * last value. Only after the walk are the paths made absolute, so the order of options does not
 * matter to them.
 */
#include "host/RunnerOptions.h"

#include <charconv>
#include <cmath>
#include <filesystem>

namespace host {

namespace {
// Accepts the text only if the number fills it: from_chars stops at the "x" of "12x", so end falls
// short and the result is false. Empty text, a leading space or plus sign and a value out of T's
// range fail too, while a minus sign is fine for signed types. For a double, "inf" and "nan" do
// parse, which is why --seconds also tests isfinite.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool parseWindow(const std::string& text, int& w, int& h) {
    // Splits at the first "x": "1024x614" gives 1024 and 614, while "800x600x2" leaves "600x2" for
    // the height and fails. On failure w and h may already be changed, which does no harm because
    // parse() then drops the options.
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    return parseNumber(text.substr(0, x), w) && parseNumber(text.substr(x + 1), h) && w > 0 &&
           h > 0 && w <= 16384 && h <= 16384;
}

// Relative to the current directory, whatever folder the engine later searches.
std::string absolute(const std::string& path) {
    // With an error code the call reports failure instead of throwing, and the path is then kept
    // as typed. The path need not exist: normalising works on the text alone, so from /work
    // "out/../shots" becomes "/work/shots" without following links.
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    return ec ? path : full.lexically_normal().string();
}

// Each assignment yields true, so one statement both sets the option and tells parse() that the
// name was a flag. A new option without a value belongs here; otherwise parse() would take the
// next argument as its value.
bool isFlag(const std::string& name, RunnerOptions& o) {
    if (name == "--headless") return o.headless = true;
    if (name == "--offline") return o.offline = true;
    if (name == "--fullscreen") return o.fullscreen = true;
    if (name == "--open-links") return o.openLinks = true;
    if (name == "--test-scene") return o.testScene = true;
    if (name == "--verbose") return o.verbose = true;
    if (name == "--help" || name == "-h") return o.helpAsked = true;
    return false;
}
}  // namespace

// One string joined from adjacent literals, with static storage, so the caller frees nothing. An
// option added to parse() needs an entry here and in help().
const char* RunnerOptions::usage() {
    return "usage: gamepack [--headless] [--content DIR] [--data DIR] [--init-url URL]\n"
           "                [--report-url URL] [--offline] [--version-code N] [--package-id ID]\n"
           "                [--window WxH] [--fullscreen] [--script FILE] [--trace FILE]\n"
           "                [--seed N] [--seconds S] [--out DIR] [--pictures DIR] [--open-links]\n"
           "                [--log FILE] [--verbose] [--test-scene] [--help]\n";
}

// The defaults quoted in this text, such as 1024x614 and 10 seconds, are plain words, so they have
// to be changed together with the initial values in RunnerOptions.
const char* RunnerOptions::help() {
    return "usage: gamepack [OPTION]...\n"
           "Plays the game pack in a window, or headless without a display.\n"
           "\n"
           "  --headless          draw offscreen (EGL) instead of in a window\n"
           "  --content DIR       the content folder (default: the build's)\n"
           "  --data DIR          the app's writable folder (default: a fresh temporary one)\n"
           "  --init-url URL      the whole URL of the init-data request\n"
           "  --report-url URL    scheme, host and port the two report paths are appended to\n"
           "  --offline           the host says there is no network\n"
           "  --version-code N    the app's version code as the host tells it\n"
           "  --package-id ID     the app's package ID as the host tells it\n"
           "  --window WxH        the window's size (default 1024x614)\n"
           "  --fullscreen        start in full screen (F11 toggles)\n"
           "  --script FILE       play a script of commands in fixed steps of 1/60 s\n"
           "  --trace FILE        write what happened as JSON lines\n"
           "  --log FILE          write the app's log to FILE\n"
           "  --verbose           print the app's log on the terminal too\n"
           "  --seed N            fix the wall clock (seconds since 1970)\n"
           "  --seconds S         length of a headless run without a script (default 10)\n"
           "  --out DIR           screenshots of a run without a script (default: a temporary "
           "one)\n"
           "  --pictures DIR      where saved drawings are copied (default: ~/Pictures)\n"
           "  --open-links        open store, web and video links with the desktop's opener\n"
           "  --test-scene        a small scene of the runner's own instead of the app\n"
           "  --help              this text\n"
           "\n"
           "Exit codes: 0, the app's own code when it ends itself, 1 when a screenshot or dump\n"
           "could not be written, 2 for bad options or scripts.\n";
}

// The error is written only when nullopt is returned. Asking for help does not end the walk, so a
// bad argument after --help still makes the call fail.
std::optional<RunnerOptions> RunnerOptions::parse(const std::vector<std::string>& args,
                                                  std::string& error) {
    RunnerOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (isFlag(name, o)) continue;
        // Reached for any last argument that is not a flag, before its name is looked up. rfind
        // from position 0 tests for a leading "--": a final "--seed" is missing its value, a final
        // "foo" is an unknown argument.
        if (i + 1 >= args.size()) {
            error =
                name.rfind("--", 0) == 0 ? "missing value for " + name : "unknown argument " + name;
            return std::nullopt;
        }
        // Moves i onto the value so that the loop's own increment skips it. The value is taken
        // whatever it starts with, which lets "--seed -5" through.
        const std::string& value = args[++i];
        bool ok = true;
        if (name == "--content")
            o.contentDir = value;
        else if (name == "--data")
            o.dataDir = value;
        else if (name == "--init-url")
            o.initUrl = value;
        else if (name == "--report-url")
            o.reportUrl = value;
        else if (name == "--package-id")
            o.packageId = value;
        else if (name == "--script")
            o.scriptFile = value;
        else if (name == "--trace")
            o.traceFile = value;
        else if (name == "--log")
            o.logFile = value;
        else if (name == "--out")
            o.outDir = value;
        else if (name == "--pictures")
            o.picturesDir = value;
        else if (name == "--window")
            ok = parseWindow(value, o.windowWidth, o.windowHeight);
        else if (name == "--version-code") {
            // versionCode is an optional, so the number is parsed into a plain int first.
            // Assigning it even after a failed parse is harmless, since !ok below returns nullopt.
            int v = 0;
            ok = parseNumber(value, v);
            o.versionCode = v;
        } else if (name == "--seed") {
            long long v = 0;
            ok = parseNumber(value, v);
            o.seed = v;
        } else if (name == "--seconds") {
            // Decimal only: "0x10" or "1e" is a typing error, not sixteen seconds.
            ok = parseNumber(value, o.seconds) && std::isfinite(o.seconds) && o.seconds >= 0 &&
                 o.seconds <= kMaxSeconds;
        } else {
            // Names are matched only after a value has been taken, so this is reached when another
            // argument follows the unknown name.
            error = "unknown option " + name;
            return std::nullopt;
        }
        if (!ok) {
            error = "bad value for " + name + ": " + value;
            return std::nullopt;
        }
    }
    // Empty paths stay empty because emptiness carries a meaning, such as the default folder or no
    // log. A new option that names a file or folder has to join this list, or it stays relative.
    for (std::string* path : {&o.contentDir, &o.dataDir, &o.picturesDir, &o.scriptFile,
                              &o.traceFile, &o.outDir, &o.logFile}) {
        if (!path->empty()) *path = absolute(*path);
    }
    return o;
}

}  // namespace host
