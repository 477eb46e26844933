#pragma once
// What the runner tells the person who started it: a short plain account instead of the app's
// whole log. It names what started, each new scene as it comes (on a line that grows, so a
// tour of every game fits a screen), the app's warnings (the first few), and at the end where
// the screenshots, the trace and the log are, the frame and memory figures and the exit code. The
// app's log goes to the --log file; with --verbose it is printed as well.

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

namespace host {

class RunnerAccount {
  public:
    struct Summary {
        std::string screenshots, trace, log;
        long long frames = 0, peakRssKiB = 0;
        double frameMeanMs = 0, frameP99Ms = 0, frameMaxMs = 0;
        int exitCode = 0;
    };

    RunnerAccount(bool verbose, const std::string& logFile);  // false logFile: no log file
    ~RunnerAccount();
    RunnerAccount(const RunnerAccount&) = delete;
    RunnerAccount& operator=(const RunnerAccount&) = delete;

    bool logOpened() const { return logFile_.empty() || log_; }  // false: --log not writable
    void sceneChanged(const std::string& name);
    void finish(const Summary& summary);

    static constexpr int kWarningsShown = 5;

  private:
    void onLogLine(const std::string& line);
    void endSceneLine();  // before any other line

    static constexpr size_t kLineWidth = 96;

    std::mutex mutex_;  // log lines may come from any thread
    bool verbose_;
    std::string logFile_;
    std::FILE* log_ = nullptr;
    int sink_ = 0;
    int warnings_ = 0;
    std::string scene_;
    size_t sceneLine_ = 0;  // characters on the open line of scenes; 0: none open
};

}  // namespace host
