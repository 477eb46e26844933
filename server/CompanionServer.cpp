#include "server/CompanionServer.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Utf8.h"
#include "server/FormBody.h"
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
    reports_ = std::make_unique<ReportStore>(options_.dataDir, options_.databaseUrl);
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

HttpLimits CompanionServer::limits() const {
    HttpLimits limits;
    limits.requestDeadline = std::chrono::milliseconds(options_.requestDeadlineMs);
    limits.connectionsPerAddress = options_.connectionsPerAddress;
    return limits;
}

std::string CompanionServer::baseUrl() const {
    return "http://" + options_.bindAddress + ":" + std::to_string(initPort_);
}

void CompanionServer::routeInit() {
    initServer_->route(
        "POST", kInitPath, [this](const HttpRequest& req, const HttpResponder& responder) {
            std::fprintf(stderr, "init request: %s\n", req.body.c_str());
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
            std::ifstream in(fs::path(options_.imagesDir) / name, std::ios::binary);
            if (!in) {
                responder.send({404, "text/plain", "no such picture\n"});
                return;
            }
            std::stringstream bytes;
            bytes << in.rdbuf();
            responder.send({200, "image/png", bytes.str()});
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
    // Acknowledged only once the report's transaction is committed.
    reports_->add(std::move(report), [this, responder](bool stored) {
        if (stored) stats_.invalidate();
        if (stored)
            responder.send({200, "text/plain", "ok\n"});
        else
            responder.send({503, "text/plain", "not stored\n"});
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
        responder.send({200, "application/json", stats_.get()});
    });
}

void CompanionServer::routeWebFiles() {
    initServer_->routePrefix("GET", "/",
                             [this](const HttpRequest& req, const HttpResponder& responder) {
                                 responder.send(webFiles_->get(req.path));
                             });
}

std::string CompanionServer::statsJson() {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    w.Key("totals");
    w.StartArray();
    for (const ReportTotal& t : reports_->totals()) {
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
