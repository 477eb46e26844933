/*
 * Filters the app's log down to a few terminal lines. The constructor registers a sink with the
 * engine's log; each line that arrives goes to the log file, if one is open, and, unless verbose,
 * its warnings are counted and the first few printed. Scene names share one growing terminal line,
 * which has to be closed before other output. One mutex guards the file, the counters and that
 * open line.
 */
#include "host/RunnerAccount.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"

namespace host {

namespace {
// Log lines that tell of something gone wrong, in the words the engine and the app use.
bool isWarning(const std::string& line) {
    std::string lower(line);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* word : {"cannot", "failed", "error", "missing", "skipped", "damaged"})
        if (lower.find(word) != std::string::npos) return true;
    return false;
}
}  // namespace

RunnerAccount::RunnerAccount(bool verbose, const std::string& logFile)
    : verbose_(verbose), logFile_(logFile) {
    // Opened before the sink is added, so the first line logged finds its file. Mode "w" empties
    // an older log; a failed open leaves log_ null, which logOpened() reports.
    if (!logFile_.empty()) log_ = std::fopen(logFile_.c_str(), "w");
    engine::LogSinks::setEchoToStderr(verbose_);
    sink_ = engine::LogSinks::add([this](const std::string& line) { onLogLine(line); });
}

RunnerAccount::~RunnerAccount() {
    // The sink goes first because its callback uses log_ and this object.
    engine::LogSinks::remove(sink_);
    engine::LogSinks::setEchoToStderr(true);
    if (log_) std::fclose(log_);
}

void RunnerAccount::onLogLine(const std::string& line) {
    std::lock_guard lock(mutex_);
    if (log_) {
        std::fprintf(log_, "%s\n", line.c_str());
        // Flushed per line, so the file is complete up to the last line even if the process dies.
        std::fflush(log_);
    }
    if (verbose_ || !isWarning(line)) return;
    // Counting goes on past the limit for finish(): with 8 warnings, 5 are printed and finish()
    // reports 3 more.
    if (++warnings_ <= kWarningsShown) {
        endSceneLine();
        std::printf("gamepack: warning: %.200s\n", line.c_str());
        std::fflush(stdout);
    }
}

void RunnerAccount::sceneChanged(const std::string& name) {
    std::lock_guard lock(mutex_);
    if (name == scene_) return;
    scene_ = name;
    // The 3 is the length of " > ". With 80 characters on the line, a name of 13 still fits (96),
    // while one of 14 starts a new line.
    if (sceneLine_ > 0 && sceneLine_ + 3 + name.size() > kLineWidth) endSceneLine();
    if (sceneLine_ == 0)
        sceneLine_ = size_t(std::printf("gamepack: scenes %s", name.c_str()));
    else
        sceneLine_ += size_t(std::printf(" > %s", name.c_str()));
    std::fflush(stdout);
}

// Callers already hold mutex_, which is not recursive, so locking here would deadlock.
void RunnerAccount::endSceneLine() {
    if (sceneLine_ == 0) return;
    std::printf("\n");
    sceneLine_ = 0;
}

void RunnerAccount::finish(const Summary& s) {
    std::lock_guard lock(mutex_);
    endSceneLine();
    if (warnings_ > kWarningsShown)
        std::printf("gamepack: %d more warnings in the log\n", warnings_ - kWarningsShown);
    if (!s.screenshots.empty()) std::printf("gamepack: screenshots in %s\n", s.screenshots.c_str());
    if (!s.trace.empty()) std::printf("gamepack: trace in %s\n", s.trace.c_str());
    if (log_) std::printf("gamepack: log in %s\n", logFile_.c_str());
    std::printf(
        "gamepack: %lld frames, mean %.1f ms, 99th percentile %.1f ms, longest %.1f ms; "
        "peak memory %lld MiB\n",
        s.frames, s.frameMeanMs, s.frameP99Ms, s.frameMaxMs, s.peakRssKiB / 1024);
    std::printf("gamepack: exit code %d\n", s.exitCode);
    std::fflush(stdout);
}

}  // namespace host
