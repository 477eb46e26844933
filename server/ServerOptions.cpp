#include "server/ServerOptions.h"

#include <charconv>

namespace server {

namespace {
std::optional<int> parseInt(const std::string& text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool parsePort(const std::string& text, int& port) {
    auto value = parseInt(text);
    if (!value || *value < 0 || *value > 65535) return false;
    port = *value;
    return true;
}
}  // namespace

std::optional<InitMode> parseInitMode(const std::string& name) {
    if (name == "normal") return InitMode::Normal;
    if (name == "maintenance") return InitMode::Maintenance;
    if (name == "update") return InitMode::Update;
    if (name == "empty") return InitMode::Empty;
    if (name == "broken") return InitMode::Broken;
    if (name == "error") return InitMode::Error;
    return std::nullopt;
}

const char* ServerOptions::usage() {
    return "usage: gamepack-server [--bind ADDR] [--init-port N] [--report-port N] [--config "
           "FILE]\n"
           "                       [--data DIR] [--images DIR] [--web-root DIR]\n"
           "                       [--database postgresql://...]\n"
           "                       [--mode normal|maintenance|update|empty|broken|error]\n"
           "                       [--delay-ms N] [--error-status N] [--version-code N]\n"
           "                       [--request-deadline-ms N] [--connections-per-address N]\n"
           "                       [--admin-token-file FILE] [--config-poll-ms N]\n"
           "  --admin-token-file FILE  the operator's token (first line of FILE) for /console\n"
           "                           and /metrics on the report port; without it they are off\n"
           "  --config-poll-ms N       look at the --config file every N ms (1000) and take it\n"
           "                           when it changed and is valid; SIGHUP reads it at once\n";
}

std::optional<ServerOptions> ServerOptions::parse(const std::vector<std::string>& args,
                                                  std::string& error) {
    ServerOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (i + 1 >= args.size()) {
            error = "missing value for " + name;
            return std::nullopt;
        }
        const std::string& value = args[++i];
        bool ok = true;
        if (name == "--bind") {
            o.bindAddress = value;
        } else if (name == "--init-port") {
            ok = parsePort(value, o.initPort);
        } else if (name == "--report-port") {
            ok = parsePort(value, o.reportPort);
        } else if (name == "--config") {
            o.configFile = value;
        } else if (name == "--data") {
            o.dataDir = value;
        } else if (name == "--database") {
            o.databaseUrl = value;
            ok = value.rfind("postgresql://", 0) == 0 || value.rfind("postgres://", 0) == 0;
        } else if (name == "--images") {
            o.imagesDir = value;
        } else if (name == "--web-root") {
            o.webRoot = value;
        } else if (name == "--mode") {
            auto mode = parseInitMode(value);
            ok = mode.has_value();
            if (mode) o.mode = *mode;
        } else if (name == "--delay-ms") {
            auto v = parseInt(value);
            ok = v && *v >= 0;
            if (ok) o.delayMs = *v;
        } else if (name == "--error-status") {
            auto v = parseInt(value);
            ok = v && *v >= 400 && *v <= 599;
            if (ok) o.errorStatus = *v;
        } else if (name == "--request-deadline-ms") {
            auto v = parseInt(value);
            ok = v && *v > 0;
            if (ok) o.requestDeadlineMs = *v;
        } else if (name == "--connections-per-address") {
            auto v = parseInt(value);
            ok = v && *v > 0;
            if (ok) o.connectionsPerAddress = *v;
        } else if (name == "--admin-token-file") {
            o.adminTokenFile = value;
        } else if (name == "--config-poll-ms") {
            auto v = parseInt(value);
            ok = v && *v > 0;
            if (ok) o.configPollMs = *v;
        } else if (name == "--version-code") {
            auto v = parseInt(value);
            ok = v.has_value();
            o.versionCode = v;
        } else {
            error = "unknown option " + name;
            return std::nullopt;
        }
        if (!ok) {
            error = "bad value for " + name + ": " + value;
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace server
