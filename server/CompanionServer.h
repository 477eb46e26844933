#pragma once
// The companion server: the init-data endpoint and the promotion pictures on one port, the ad
// reports and their totals on another. Both listen on their own thread until stop().
// With a web folder the first port also serves the web build and takes the reports, so a page
// loaded from it reaches everything at its own origin.

#include <memory>
#include <string>

#include "server/CachedAnswer.h"
#include "server/ConfigWatcher.h"
#include "server/HttpServer.h"
#include "server/LiveConfig.h"
#include "server/Metrics.h"
#include "server/OperatorConsole.h"
#include "server/ReportStore.h"
#include "server/ServerOptions.h"
#include "server/StaticFiles.h"
#include "server/StatsPacer.h"

namespace server {

class CompanionServer {
  public:
    // Loads the configuration and opens the database; throws std::runtime_error on failure.
    explicit CompanionServer(ServerOptions options);
    ~CompanionServer();

    // Binds both ports (0 picks a free one); false with `error` set when a port is taken.
    bool start(std::string& error);
    void stop();
    int initPort() const { return initPort_; }
    int reportPort() const { return reportPort_; }
    ReportStore& reports() { return *reports_; }
    // Reads the configuration file again; it is taken only when valid (SIGHUP, file changes).
    bool reloadConfig(const std::string& why);

  private:
    static int defaultMaxConnections();
    HttpLimits limits(HttpObserver* observer) const;
    void routeInit();
    void routeReports(HttpServer& server);
    void routeWebFiles();
    void answerReport(const std::string& action, const HttpRequest& request,
                      const HttpResponder& responder);
    void answerStats(const HttpRequest& request, const HttpResponder& responder);
    static void sendAt(StatsPacer::Clock::time_point due, const HttpResponder& responder,
                       HttpResponse response);
    static std::string statsJson(const std::vector<ReportTotal>& totals);
    std::string baseUrl() const;
    std::string initReply() const;

    ServerOptions options_;
    Metrics metrics_;
    std::unique_ptr<HttpObserver> initObserver_, reportObserver_;
    std::unique_ptr<LiveConfig> config_;
    std::unique_ptr<ReportStore> reports_;
    std::unique_ptr<OperatorConsole> console_;
    CachedAnswer
        stats_;  // kept from the reader thread's totals; this server's commits invalidate it
    // An answer a quarter of a second at a time per address; a held one waits at most 4 s,
    // below the 5 s an ordinary HTTP client waits for its answer.
    StatsPacer statsPacer_{std::chrono::milliseconds(250), 16};
    std::unique_ptr<StaticFiles> webFiles_;
    std::unique_ptr<HttpServer> initServer_, reportServer_;
    int initPort_ = 0, reportPort_ = 0;
    std::unique_ptr<ConfigWatcher> watcher_;  // last: stops first
};

}  // namespace server
