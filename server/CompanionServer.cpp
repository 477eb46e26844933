#include "server/CompanionServer.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "engine/base/Utf8.h"
#include "server/FormBody.h"
#include "server/LogText.h"
#include "server/PictureName.h"

namespace server {

namespace fs = std::filesystem;

namespace {
const char* kInitPath = "/rpc/mobile/other/main/init/v2";
const char* kImagesPrefix = "/images/";

long long nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string defaultConfigPath() {
    return GAMEPACK_SERVER_DIR "/example-config.json";
}

// Stored fields hold whatever bytes a client sent: the JSON is valid UTF-8 all the same.
void writeText(rapidjson::Writer<rapidjson::StringBuffer>& w, const std::string& text) {
    const std::string clean = engine::Utf8::sanitized(text);
    w.String(clean.data(), static_cast<rapidjson::SizeType>(clean.size()));
}
}  // namespace

CompanionServer::CompanionServer(ServerOptions options) : options_(std::move(options)) {
    if (options_.configFile.empty()) options_.configFile = defaultConfigPath();
    if (options_.imagesDir.empty()) options_.imagesDir = GAMEPACK_SERVER_IMAGES;
    config_ = InitConfig::load(options_.configFile);
    reports_ =
        std::make_unique<ReportStore>(options_.dataDir, options_.databaseUrl,
                                      std::chrono::milliseconds(options_.databaseDeadlineMs));
    initServer_ = std::make_unique<HttpServer>(limits());
    reportServer_ = std::make_unique<HttpServer>(limits());
    routeInit();
    routeReports(*reportServer_);
    if (!options_.webRoot.empty()) {
        webFiles_ = std::make_unique<StaticFiles>(options_.webRoot);
        routeReports(*initServer_);
        routeWebFiles();  // last: its prefix takes every path the routes above leave
    }
}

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

HttpLimits CompanionServer::limits() const {
    HttpLimits limits;
    limits.requestDeadline = std::chrono::milliseconds(options_.requestDeadlineMs);
    limits.sendIdle = std::chrono::milliseconds(options_.sendIdleMs);
    limits.connectionsPerAddress = options_.connectionsPerAddress;
    const int total =
        options_.maxConnections > 0 ? options_.maxConnections : defaultMaxConnections();
    limits.maxConnections = std::max(1, total / 2);  // half for each port
    return limits;
}

std::string CompanionServer::baseUrl() const {
    return "http://" + options_.bindAddress + ":" + std::to_string(initPort_);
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
                response.body =
                    config_.replyBody(options_.mode, baseUrl(), nowMs(), options_.versionCode);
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
    report.timeMs = nowMs();
    // Acknowledged only once the report's transaction is committed; 503 says that nothing of
    // it was stored, so a client may send it again.
    reports_->add(std::move(report), [responder](ReportStore::Outcome outcome) {
        switch (outcome) {
            case ReportStore::Outcome::Stored:
                responder.send({200, "text/plain", "ok\n"});
                break;
            case ReportStore::Outcome::NotStored:
                responder.send({503, "text/plain", "not stored\n"});
                break;
            case ReportStore::Outcome::Unknown:
                responder.send({500, "text/plain", "perhaps stored: the database did not say\n"});
                break;
        }
    });
}

void CompanionServer::routeReports(HttpServer& server) {
    for (const char* action : {"show", "click"}) {
        server.route("POST", std::string("/rpc/mobile/advertise/") + action,
                     [this, action = std::string(action)](const HttpRequest& req,
                                                          const HttpResponder& responder) {
                         answerReport(action, req, responder);
                     });
    }
    server.route("GET", "/stats", [this](const HttpRequest&, const HttpResponder& responder) {
        answerStats(responder);
    });
}

// The totals come from the database's reader thread; a database that cannot answer in time
// gets 503 by the deadline, whatever it does later.
void CompanionServer::answerStats(const HttpResponder& responder) {
    responder.sendAfter(std::chrono::milliseconds(options_.databaseDeadlineMs),
                        {503, "text/plain", "the database did not answer in time\n"});
    reports_->totals([responder](std::optional<std::vector<ReportTotal>> totals) {
        if (totals)
            responder.send({200, "application/json", statsJson(*totals)});
        else
            responder.send({503, "text/plain", "the database cannot answer\n"});
    });
}

void CompanionServer::routeWebFiles() {
    initServer_->routePrefix("GET", "/",
                             [this](const HttpRequest& req, const HttpResponder& responder) {
                                 responder.send(webFiles_->get(req));
                             });
}

std::string CompanionServer::statsJson(const std::vector<ReportTotal>& totals) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    w.Key("totals");
    w.StartArray();
    for (const ReportTotal& t : totals) {
        w.StartObject();
        w.Key("package");
        writeText(w, t.package);
        w.Key("action");
        writeText(w, t.action);
        w.Key("count");
        w.Int64(t.count);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return {buffer.GetString(), buffer.GetSize()};
}

bool CompanionServer::start(std::string& error) {
    if (!initServer_->start(options_.bindAddress, options_.initPort, error)) return false;
    if (!reportServer_->start(options_.bindAddress, options_.reportPort, error)) {
        initServer_->stop();
        return false;
    }
    initPort_ = initServer_->port();
    reportPort_ = reportServer_->port();
    return true;
}

// The ports close first; then the reports still queued are committed; their answers go
// nowhere, and the sessions waiting for them are freed with the servers.
void CompanionServer::stop() {
    if (initServer_) initServer_->stop();
    if (reportServer_) reportServer_->stop();
    if (reports_) reports_->close();
}

}  // namespace server
