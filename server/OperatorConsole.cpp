#include "server/OperatorConsole.h"

#include <chrono>
#include <utility>

#include "server/ConsoleFiles.h"
#include "server/JsonOut.h"
#include "server/WallClock.h"

namespace server {

namespace {
const char* kOff = "the operator endpoints are off: start the server with --admin-token-file\n";
const char* kNoToken = "a valid admin token is needed (Authorization: Bearer TOKEN)\n";
const char* kConsoleFilesPrefix = "/console/";
const char* kNoAnswerInTime = "the database did not answer in time";

// What every operator answer carries: never kept by a cache, never framed by another page,
// and the page runs only its own script.
std::vector<std::pair<std::string, std::string>> operatorHeaders() {
    return {{"Cache-Control", "no-store"},
            {"X-Content-Type-Options", "nosniff"},
            {"X-Frame-Options", "DENY"},
            {"Referrer-Policy", "no-referrer"},
            {"Content-Security-Policy",
             "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; "
             "img-src 'self'; frame-ancestors 'none'"}};
}

HttpResponse operatorResponse(int status, std::string contentType, std::string body) {
    HttpResponse response{status, std::move(contentType), std::move(body), operatorHeaders()};
    if (status == 401) response.headers.emplace_back("WWW-Authenticate", "Bearer");
    return response;
}

long long today() {
    return wallClockMs() / kMsPerDay;
}
}  // namespace

OperatorConsole::OperatorConsole(std::optional<AdminAuth> auth, ReportStore& reports,
                                 LiveConfig& config, Metrics& metrics, Reply reply,
                                 std::chrono::milliseconds deadline)
    : auth_(std::move(auth)),
      reports_(reports),
      config_(config),
      metrics_(metrics),
      reply_(std::move(reply)),
      deadline_(deadline) {}

void OperatorConsole::route(HttpServer& server) {
    server.route("GET", "/console",
                 [this](const HttpRequest& req, const HttpResponder& r) { answerPage(req, r); });
    server.route("GET", "/console/data", [this](const HttpRequest& req, const HttpResponder& r) {
        if (admitted(req, r)) answerData(r);
    });
    server.route("GET", "/metrics", [this](const HttpRequest& req, const HttpResponder& r) {
        if (admitted(req, r))
            r.send(operatorResponse(200, "text/plain; version=0.0.4; charset=utf-8",
                                    metrics_.prometheusText()));
    });
    server.routePrefix(
        "GET", kConsoleFilesPrefix,
        [this](const HttpRequest& req, const HttpResponder& r) { answerFile(req, r); });
}

bool OperatorConsole::admitted(const HttpRequest& request, const HttpResponder& responder) const {
    if (!auth_) {
        responder.send(operatorResponse(404, "text/plain", kOff));
        return false;
    }
    if (!auth_->allows(request.header("authorization"))) {
        responder.send(operatorResponse(401, "text/plain", kNoToken));
        return false;
    }
    return true;
}

// The page holds no data: without the token it is sent with 401 and shows only the token
// prompt; its script asks for the data with the token.
void OperatorConsole::answerPage(const HttpRequest& request, const HttpResponder& responder) const {
    if (!auth_) {
        responder.send(operatorResponse(404, "text/plain", kOff));
        return;
    }
    const int status = auth_->allows(request.header("authorization")) ? 200 : 401;
    responder.send(operatorResponse(status, ConsoleFiles::contentType("index.html"),
                                    ConsoleFiles::find("index.html")->text));
}

void OperatorConsole::answerFile(const HttpRequest& request, const HttpResponder& responder) const {
    const ConsoleFile* file =
        ConsoleFiles::find(request.path.substr(std::string(kConsoleFilesPrefix).size()));
    if (!auth_ || !file || std::string(file->name) == "index.html") {
        responder.send(operatorResponse(404, "text/plain", auth_ ? "not found\n" : kOff));
        return;
    }
    responder.send(operatorResponse(200, ConsoleFiles::contentType(file->name), file->text));
}

std::string OperatorConsole::daysJson() {
    JsonOut json;
    auto& w = json.writer();
    w.StartArray();
    for (const DailyTotal& t : reports_.dailyTotals(today() - (kDays - 1), 20'000)) {
        w.StartObject();
        json.intField("day", t.day);
        json.textField("package", t.package);
        json.textField("target", t.target);
        json.textField("action", t.action);
        json.intField("count", t.count);
        w.EndObject();
    }
    w.EndArray();
    return json.str();
}

// The sums come from the store's reader thread, one read for all requests waiting together. A
// database that fails or does not answer in time leaves them out: the page still shows the
// configuration and the health, with the database marked unreachable and why.
void OperatorConsole::answerData(const HttpResponder& responder) {
    if (auto days = days_.current()) {
        responder.send(dataResponse(*days, ""));
        return;
    }
    responder.sendAfter(deadline_, dataResponse("[]", kNoAnswerInTime));
    {
        std::lock_guard lock(waitingMutex_);
        waiting_.push_back(responder);
        if (waiting_.size() > 1) return;  // the read under way answers it too
    }
    reports_.read([this](bool open) {
        if (open) {
            answerWaiting();
            return;
        }
        std::lock_guard lock(waitingMutex_);
        for (const HttpResponder& waiting : std::exchange(waiting_, {}))
            waiting.send(dataResponse("[]", "the server is stopping"));
    });
}

void OperatorConsole::answerWaiting() {
    std::string days = "[]", error;
    try {
        days = days_.get();
    } catch (const std::exception& e) {
        error = e.what();
        metrics_.databaseError();
    }
    const HttpResponse response = dataResponse(days, error);
    std::lock_guard lock(waitingMutex_);
    for (const HttpResponder& waiting : std::exchange(waiting_, {}))
        waiting.send(response);
}

HttpResponse OperatorConsole::dataResponse(const std::string& days,
                                           const std::string& databaseError) const {
    return operatorResponse(200, "application/json", dataJson(days, databaseError));
}

std::string OperatorConsole::dataJson(const std::string& days,
                                      const std::string& databaseError) const {
    JsonOut json;
    auto& w = json.writer();
    w.StartObject();
    json.intField("nowMs", wallClockMs());
    json.intField("today", today());
    json.intField("days", kDays);
    w.Key("database");
    w.StartObject();
    w.Key("reachable");
    w.Bool(databaseError.empty());
    json.textField("error", databaseError);
    w.EndObject();
    w.Key("totals");
    w.RawValue(days.data(), days.size(), rapidjson::kArrayType);
    w.Key("health");
    w.StartObject();
    w.Key("reportsPerSecond");
    w.Double(metrics_.reportsPerSecond());
    w.Key("p99Ms");
    w.Double(metrics_.reportP99Ms());
    json.intField("openConnections", metrics_.openConnections());
    w.EndObject();
    writeConfig(json);
    w.EndObject();
    return json.str();
}

void OperatorConsole::writeConfig(JsonOut& json) const {
    const LiveConfig::Status config = config_.status();
    auto& w = json.writer();
    w.Key("config");
    w.StartObject();
    json.textField("path", config.path);
    json.textField("imagesDir", config.imagesDir);
    json.intField("loadedAtMs", config.loadedAtMs);
    w.Key("warnings");
    json.texts(config.warnings);
    json.textField("refusal", config.refusal);
    json.intField("refusedAtMs", config.refusedAtMs);
    w.Key("pictures");
    json.texts(config.pictures);
    json.textField("reply", reply_());
    w.EndObject();
}

}  // namespace server
