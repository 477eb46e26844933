#include "server/CompanionServer.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "server/FormBody.h"
#include "server/PictureName.h"

namespace server {

namespace fs = std::filesystem;

namespace {
long long nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string defaultConfigPath() {
    return GAMEPACK_SERVER_DIR "/example-config.json";
}

std::string jsonEscape(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Address reuse lets a restarted server bind at once; port sharing is left off, so a second
// server on a port in use fails instead of quietly splitting the traffic.
void reuseAddressOnly(socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

// The library listens with a backlog of 5: when many clients connect at once on a busy
// machine, the surplus handshakes wait a second for a retransmit and the requests are lost.
// Listening again on the bound socket raises the backlog.
constexpr int kListenBacklog = 256;

bool bindPort(httplib::Server& server, const std::string& address, int wanted, int& bound) {
    socket_t listening = INVALID_SOCKET;
    server.set_socket_options([&listening](socket_t sock) {
        reuseAddressOnly(sock);
        listening = sock;
    });
    bool ok = false;
    if (wanted == 0) {
        bound = server.bind_to_any_port(address.c_str());
        ok = bound > 0;
    } else {
        bound = wanted;
        ok = server.bind_to_port(address.c_str(), wanted);
    }
    if (ok && listening != INVALID_SOCKET) ::listen(listening, kListenBacklog);
    return ok;
}
}  // namespace

CompanionServer::CompanionServer(ServerOptions options) : options_(std::move(options)) {
    if (options_.configFile.empty()) options_.configFile = defaultConfigPath();
    if (options_.imagesDir.empty()) options_.imagesDir = GAMEPACK_SERVER_IMAGES;
    config_ = InitConfig::load(options_.configFile);
    reports_ = std::make_unique<ReportStore>(options_.dataDir);
    initServer_ = std::make_unique<httplib::Server>();
    reportServer_ = std::make_unique<httplib::Server>();
    // One request per connection: a client that reuses a connection the server has just
    // closed (the keep-alive limit or time-out) would otherwise lose that request.
    initServer_->set_keep_alive_max_count(1);
    reportServer_->set_keep_alive_max_count(1);
    routeInit();
    routeReports();
}

CompanionServer::~CompanionServer() {
    stop();
}

std::string CompanionServer::baseUrl() const {
    return "http://" + options_.bindAddress + ":" + std::to_string(initPort_);
}

void CompanionServer::routeInit() {
    initServer_->Post("/rpc/mobile/other/main/init/v2", [this](const httplib::Request& req,
                                                               httplib::Response& res) {
        std::fprintf(stderr, "init request: %s\n", req.body.c_str());
        if (options_.delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(options_.delayMs));
        if (options_.mode == InitMode::Error) {
            res.status = options_.errorStatus;
            return;
        }
        res.set_content(config_.replyBody(options_.mode, baseUrl(), nowMs(), options_.versionCode),
                        "application/json");
    });
    initServer_->Get(R"(/images/([^/]+))",
                     [this](const httplib::Request& req, httplib::Response& res) {
                         std::string name = req.matches[1];
                         if (!PictureName::isSafe(name)) {
                             res.status = 400;
                             return;
                         }
                         std::ifstream in(fs::path(options_.imagesDir) / name, std::ios::binary);
                         if (!in) {
                             res.status = 404;
                             return;
                         }
                         std::stringstream bytes;
                         bytes << in.rdbuf();
                         res.set_content(bytes.str(), "image/png");
                     });
}

void CompanionServer::routeReports() {
    for (const char* action : {"show", "click"}) {
        std::string path = std::string("/rpc/mobile/advertise/") + action;
        reportServer_->Post(path, [this, action = std::string(action)](const httplib::Request& req,
                                                                       httplib::Response& res) {
            auto form = FormBody::parse(req.body);
            Report report;
            std::string error = "malformed form body";
            if (!form || !ReportStore::fromForm(action, *form, report, error)) {
                res.status = 400;
                res.set_content(error + "\n", "text/plain");
                return;
            }
            report.body = req.body;
            report.timeMs = nowMs();
            reports_->add(report);
            res.set_content("ok\n", "text/plain");
        });
    }
    reportServer_->Get("/stats", [this](const httplib::Request&, httplib::Response& res) {
        std::string json = "{\"totals\":[";
        bool first = true;
        for (const ReportTotal& t : reports_->totals()) {
            if (!first) json += ",";
            first = false;
            json += "{\"package\":\"" + jsonEscape(t.package) + "\",\"action\":\"" +
                    jsonEscape(t.action) + "\",\"count\":" + std::to_string(t.count) + "}";
        }
        json += "]}";
        res.set_content(json, "application/json");
    });
}

bool CompanionServer::start(std::string& error) {
    if (!bindPort(*initServer_, options_.bindAddress, options_.initPort, initPort_)) {
        error =
            "cannot listen on " + options_.bindAddress + ":" + std::to_string(options_.initPort);
        return false;
    }
    if (!bindPort(*reportServer_, options_.bindAddress, options_.reportPort, reportPort_)) {
        error =
            "cannot listen on " + options_.bindAddress + ":" + std::to_string(options_.reportPort);
        initServer_->stop();
        return false;
    }
    initThread_ = std::thread([this] { initServer_->listen_after_bind(); });
    reportThread_ = std::thread([this] { reportServer_->listen_after_bind(); });
    // The sockets are bound already; wait until both accept loops run so stop() cannot race.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while ((!initServer_->is_running() || !reportServer_->is_running()) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void CompanionServer::stop() {
    if (initServer_) initServer_->stop();
    if (reportServer_) reportServer_->stop();
    if (initThread_.joinable()) initThread_.join();
    if (reportThread_.joinable()) reportThread_.join();
}

}  // namespace server
