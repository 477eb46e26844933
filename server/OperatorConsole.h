#pragma once
// The operator's endpoints on the report port: the console page (/console, its style sheet and
// script under /console/), its data (/console/data: the sums per day of the last 30 days, the
// configuration in force with its state, the server's health) and /metrics. The page and the
// data need "Authorization: Bearer TOKEN" with the admin token: without it they answer 401 and
// show nothing (the page then only asks for the token). Without an admin token the operator
// endpoints are off and answer 404.

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/AdminAuth.h"
#include "server/CachedAnswer.h"
#include "server/HttpServer.h"
#include "server/LiveConfig.h"
#include "server/Metrics.h"
#include "server/ReportStore.h"

namespace server {

class JsonOut;

class OperatorConsole {
  public:
    using Reply = std::function<std::string()>;  // the start-up reply as the app gets it now
    // `deadline`: how long /console/data waits for the database before it answers without it.
    OperatorConsole(std::optional<AdminAuth> auth, ReportStore& reports, LiveConfig& config,
                    Metrics& metrics, Reply reply, std::chrono::milliseconds deadline);

    void route(HttpServer& server);
    void reportsChanged() { days_.invalidate(); }

    static constexpr int kDays = 30;

  private:
    bool admitted(const HttpRequest& request, const HttpResponder& responder) const;
    void answerPage(const HttpRequest& request, const HttpResponder& responder) const;
    void answerFile(const HttpRequest& request, const HttpResponder& responder) const;
    void answerData(const HttpResponder& responder);
    std::string dataJson(const std::string& days, const std::string& databaseError) const;
    HttpResponse dataResponse(const std::string& days, const std::string& databaseError) const;
    void answerWaiting();
    std::string daysJson();
    void writeConfig(JsonOut& json) const;

    std::optional<AdminAuth> auth_;
    ReportStore& reports_;
    LiveConfig& config_;
    Metrics& metrics_;
    Reply reply_;
    std::chrono::milliseconds deadline_;
    CachedAnswer days_{[this] { return daysJson(); }};  // computed on the store's reader thread
    std::mutex waitingMutex_;
    std::vector<HttpResponder> waiting_;  // for the sums being read
};

}  // namespace server
