#include "server/CompanionServer.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "server/AdminAuth.h"
#include "server/FormBody.h"
#include "server/JsonOut.h"
#include "server/LogText.h"
#include "server/PictureName.h"
#include "server/WallClock.h"

namespace server {

namespace fs = std::filesystem;

namespace {
const char* kInitPath = "/rpc/mobile/other/main/init/v2";
const char* kImagesPrefix = "/images/";
const char* kShowPath = "/rpc/mobile/advertise/show";
const char* kClickPath = "/rpc/mobile/advertise/click";

std::string defaultConfigPath() {
    return GAMEPACK_SERVER_DIR "/example-config.json";
}

}  // namespace

CompanionServer::CompanionServer(ServerOptions options)
    : options_(std::move(options)),
      metrics_({kInitPath, kImagesPrefix, kShowPath, kClickPath, "/stats", "/console",
                "/console/data", "/console/", "/metrics"}),
      initObserver_(metrics_.observer("init")),
      reportObserver_(metrics_.observer("report")) {
    if (options_.configFile.empty()) options_.configFile = defaultConfigPath();
    if (options_.imagesDir.empty()) options_.imagesDir = GAMEPACK_SERVER_IMAGES;
    std::optional<AdminAuth> auth;
    if (!options_.adminTokenFile.empty()) auth = AdminAuth::fromFile(options_.adminTokenFile);
    config_ = std::make_unique<LiveConfig>(options_.configFile, options_.imagesDir);
    reports_ =
        std::make_unique<ReportStore>(options_.dataDir, options_.databaseUrl,
                                      std::chrono::milliseconds(options_.databaseDeadlineMs));
    console_ = std::make_unique<OperatorConsole>(
        std::move(auth), *reports_, *config_, metrics_, [this] { return initReply(); },
        std::chrono::milliseconds(options_.databaseDeadlineMs));
    initServer_ = std::make_unique<HttpServer>(limits(initObserver_.get()));
    reportServer_ = std::make_unique<HttpServer>(limits(reportObserver_.get()));
    routeInit();
    routeReports(*reportServer_);
    console_->route(*reportServer_);
    if (!options_.webRoot.empty()) {
        webFiles_ = std::make_unique<StaticFiles>(options_.webRoot);
        routeReports(*initServer_);
        routeWebFiles();  // last: its prefix takes every path the routes above leave
    }
}

// After stop() the members go in reverse order of declaration: the servers first, then the web
// files, the store and the configuration that their handlers use.
CompanionServer::~CompanionServer() {
    stop();
}

// Connections of both ports together stay below the descriptor limit: each may hold a file
// open beside its socket, and the database, the log and the listeners need some of their own.
int CompanionServer::defaultMaxConnections() {
    constexpr rlim_t kReserved = 64;
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 4096;
    if (limit.rlim_cur <= 2 * kReserved) return 8;
    return static_cast<int>(std::min<rlim_t>((limit.rlim_cur - kReserved) / 2, 1 << 20));
}

HttpLimits CompanionServer::limits(HttpObserver* observer) const {
    HttpLimits limits;
    limits.observer = observer;
    limits.requestDeadline = std::chrono::milliseconds(options_.requestDeadlineMs);
    limits.sendIdle = std::chrono::milliseconds(options_.sendIdleMs);
    limits.connectionsPerAddress = options_.connectionsPerAddress;
    const int total =
        options_.maxConnections > 0 ? options_.maxConnections : defaultMaxConnections();
    limits.maxConnections = std::max(1, total / 2);  // half for each port
    return limits;
}

// Uses the port stored by start(), not the one in the options, which may be 0 to ask for a free
// one.
std::string CompanionServer::baseUrl() const {
    return "http://" + options_.bindAddress + ":" + std::to_string(initPort_);
}

// The configuration in force when the request came: a reload meanwhile changes nothing for it.
std::string CompanionServer::initReply() const {
    return config_->current()->replyBody(options_.mode, baseUrl(), wallClockMs(),
                                         options_.versionCode);
}

void CompanionServer::routeInit() {
    initServer_->route(
        "POST", kInitPath, [this](const HttpRequest& req, const HttpResponder& responder) {
            std::fprintf(stderr, "init request: %s\n", LogText::summary(req.body).c_str());
            HttpResponse response;
            if (options_.mode == InitMode::Error) {
                response.status = options_.errorStatus;
            } else {
                response.contentType = "application/json";
                response.body = initReply();
            }
            responder.sendAfter(std::chrono::milliseconds(options_.delayMs), std::move(response));
        });
    initServer_->routePrefix(
        "GET", kImagesPrefix, [this](const HttpRequest& req, const HttpResponder& responder) {
            const std::string name = req.path.substr(std::string(kImagesPrefix).size());
            if (!PictureName::isSafe(name)) {
                responder.send({400, "text/plain", "bad picture name\n"});
                return;
            }
            const fs::path file = fs::path(options_.imagesDir) / name;
            std::error_code error;
            const std::uintmax_t size = fs::file_size(file, error);
            if (error || !fs::is_regular_file(file, error)) {
                responder.send({404, "text/plain", "no such picture\n"});
                return;
            }
            HttpResponse response{200, "image/png", ""};
            response.file = file;
            response.fileSize = size;
            metrics_.pictureServed();
            responder.send(std::move(response));
        });
}

void CompanionServer::answerReport(const std::string& action, const HttpRequest& req,
                                   const HttpResponder& responder) {
    auto form = FormBody::parse(req.body);
    Report report;
    std::string error = "malformed form body";
    if (!form || !ReportStore::fromForm(action, *form, report, error)) {
        responder.send({400, "text/plain", error + "\n"});
        return;
    }
    report.body = req.body;
    report.timeMs = wallClockMs();
    // Acknowledged only once the report's transaction is committed; 503 says that nothing of
    // it was stored, so a client may send it again.
    const auto arrived = std::chrono::steady_clock::now();
    reports_->add(std::move(report), [this, responder, arrived](ReportStore::Outcome outcome) {
        metrics_.reportCommitted(outcome == ReportStore::Outcome::Stored,
                                 std::chrono::steady_clock::now() - arrived);
        switch (outcome) {
            case ReportStore::Outcome::Stored:
                stats_.invalidate();
                console_->reportsChanged();
                responder.send({200, "text/plain", "ok\n"});
                break;
            case ReportStore::Outcome::NotStored:
                responder.send({503, "text/plain", "not stored\n"});
                break;
            case ReportStore::Outcome::Unknown:
                // It may have been stored: what is kept may be out of date too.
                stats_.invalidate();
                console_->reportsChanged();
                responder.send({500, "text/plain", "perhaps stored: the database did not say\n"});
                break;
        }
    });
}

void CompanionServer::routeReports(HttpServer& server) {
    for (const auto& [action, path] : {std::pair{"show", kShowPath}, {"click", kClickPath}}) {
        server.route("POST", path,
                     [this, action = std::string(action)](const HttpRequest& req,
                                                          const HttpResponder& responder) {
                         answerReport(action, req, responder);
                     });
    }
    server.route("GET", "/stats", [this](const HttpRequest& req, const HttpResponder& responder) {
        answerStats(req, responder);
    });
}

// Each address is paced: a client looping on /stats would otherwise take the I/O threads from
// the reports with its connections alone, whatever the answer costs. Its answer is held on the
// connection's own timer until its turn; one with too many held is told when to come back.
// A current kept answer is ready at once. Otherwise the totals (from the sums per day) come
// from the store's reader thread, one query for all requests waiting together; a database
// that cannot answer in time gets 503 by the deadline, whatever it does later.
void CompanionServer::answerStats(const HttpRequest& req, const HttpResponder& responder) {
    const auto now = StatsPacer::Clock::now();
    const auto hold = statsPacer_.hold(req.clientAddress, now);
    if (!hold) {
        HttpResponse busy{429, "text/plain", "too many /stats requests waiting\n"};
        busy.headers.emplace_back("Retry-After", "1");
        responder.send(std::move(busy));
        return;
    }
    const auto due = now + *hold;
    if (auto kept = stats_.current()) {
        sendAt(due, responder, {200, "application/json", std::move(*kept)});
        return;
    }
    responder.sendAfter(std::chrono::milliseconds(options_.databaseDeadlineMs),
                        {503, "text/plain", "the database did not answer in time\n"});
    const std::uint64_t generation = stats_.generation();
    reports_->totals(
        [this, responder, generation, due](std::optional<std::vector<ReportTotal>> totals) {
            if (!totals) {
                sendAt(due, responder, {503, "text/plain", "the database cannot answer\n"});
                return;
            }
            std::string json = statsJson(*totals);
            stats_.keep(json, generation);
            sendAt(due, responder, {200, "application/json", std::move(json)});
        });
}

// A later timed send replaces the deadline's: once the answer is here the 503 has no cause,
// and should the deadline have passed meanwhile its 503 went out first and stands.
void CompanionServer::sendAt(StatsPacer::Clock::time_point due, const HttpResponder& responder,
                             HttpResponse response) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - StatsPacer::Clock::now());
    if (left.count() <= 0) {
        responder.send(std::move(response));
        return;
    }
    responder.sendAfter(left, std::move(response));
}

void CompanionServer::routeWebFiles() {
    initServer_->routePrefix("GET", "/",
                             [this](const HttpRequest& req, const HttpResponder& responder) {
                                 responder.send(webFiles_->get(req));
                             });
}

std::string CompanionServer::statsJson(const std::vector<ReportTotal>& totals) {
    JsonOut json;
    auto& w = json.writer();
    w.StartObject();
    w.Key("totals");
    w.StartArray();
    for (const ReportTotal& t : totals) {
        w.StartObject();
        json.textField("package", t.package);
        json.textField("action", t.action);
        json.intField("count", t.count);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return json.str();
}

bool CompanionServer::reloadConfig(const std::string& why) {
    const bool taken = config_->reload(why);
    metrics_.configReloaded(taken);
    return taken;
}

bool CompanionServer::start(std::string& error) {
    if (!initServer_->start(options_.bindAddress, options_.initPort, error)) return false;
    if (!reportServer_->start(options_.bindAddress, options_.reportPort, error)) {
        initServer_->stop();
        return false;
    }
    initPort_ = initServer_->port();
    reportPort_ = reportServer_->port();
    watcher_ = std::make_unique<ConfigWatcher>(options_.configFile,
                                               std::chrono::milliseconds(options_.configPollMs),
                                               [this] { reloadConfig("the file changed"); });
    return true;
}

// The ports close first; then the reports still queued are committed; their answers go
// nowhere, and the sessions waiting for them are freed with the servers.
void CompanionServer::stop() {
    watcher_.reset();
    if (initServer_) initServer_->stop();
    if (reportServer_) reportServer_->stop();
    if (reports_) reports_->close();
}

}  // namespace server
