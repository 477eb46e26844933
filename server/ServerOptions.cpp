/*
 * Turns command-line arguments into a ServerOptions by reading them as pairs of a name and a
 * value. Parsing starts from the defaults of the struct, and each pair overwrites one member, so
 * an option left out keeps its default. The small number parsers check ranges and report failure
 * by their result; the loop then builds the error message and gives up at the first bad pair.
 * Nothing is opened here: files and folders are taken as plain text.
 */
#include "server/ServerOptions.h"

#include <charconv>

namespace server {

namespace {
// Accepts a whole decimal number only. from_chars stops at the first character it can't use, so
// "12x" leaves the end short of the text and is refused; it also takes no leading blank or plus
// sign, and reports a number too large for int as an error.
std::optional<int> parseInt(const std::string& text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Writes `out` only on success, so a refused value leaves the default in place.
bool parsePositive(const std::string& text, int& out) {
    auto value = parseInt(text);
    if (!value || *value <= 0) return false;
    out = *value;
    return true;
}

// Zero is let through because it asks for any free port; 65535 is the largest port number there
// is.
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

// The defaults in brackets and the option names are written by hand, so a change to the struct or
// to parse() has to be repeated here.
const char* ServerOptions::usage() {
    return "usage: gamepack-server [OPTION VALUE]...\n"
           "  --bind ADDR                  address to listen on (127.0.0.1)\n"
           "  --init-port N                init data, pictures and the web build (2021; 0: free)\n"
           "  --report-port N              reports and /stats (8080; 0: free)\n"
           "  --config FILE                init-data reply (server/example-config.json)\n"
           "  --config-poll-ms N           look at --config every N ms, take it when valid (1000)\n"
           "  --data DIR                   folder of reports.sqlite (server-data)\n"
           "  --database postgresql://...  keep the reports in PostgreSQL instead\n"
           "  --images DIR                 promotion pictures (the generated content's)\n"
           "  --web-root DIR               serve the web build from DIR on the init port\n"
           "  --mode M                     normal|maintenance|update|empty|broken|error\n"
           "  --delay-ms N                 wait N ms before each init answer (0)\n"
           "  --error-status N             status of --mode error (500)\n"
           "  --version-code N             version code in the init answer\n"
           "  --request-deadline-ms N      time to receive a whole request (10000)\n"
           "  --send-idle-ms N             drop an answer the client stops taking (30000)\n"
           "  --connections-per-address N  connections open at once from one address (128)\n"
           "  --max-connections N          connections open at once on both ports "
           "(below the descriptor limit)\n"
           "  --database-deadline-ms N     bound of each database connect and statement (2000)\n"
           "  --admin-token-file FILE      operator token for /console and /metrics (off without)\n"
           "  --help                       this list\n";
}

// `args` must not contain the program name, since the first element is already read as an option.
// When an option is given twice the later value wins. `error` is written only on failure.
std::optional<ServerOptions> ServerOptions::parse(const std::vector<std::string>& args,
                                                  std::string& error) {
    ServerOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (i + 1 >= args.size()) {
            error = "missing value for " + name;
            return std::nullopt;
        }
        // Taking the value moves the index too, so the loop goes on with the next name. Whatever
        // follows a name is its value, even text that begins with dashes.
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
            // rfind with position 0 can match only at the start, so this tests for a prefix. The
            // value is stored before the test, but a failed test discards the whole object.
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
            // Only the client and server error statuses are accepted: 404 passes, 200 and 600 do
            // not.
            ok = v && *v >= 400 && *v <= 599;
            if (ok) o.errorStatus = *v;
        } else if (name == "--request-deadline-ms") {
            ok = parsePositive(value, o.requestDeadlineMs);
        } else if (name == "--send-idle-ms") {
            ok = parsePositive(value, o.sendIdleMs);
        } else if (name == "--connections-per-address") {
            ok = parsePositive(value, o.connectionsPerAddress);
        } else if (name == "--max-connections") {
            // The default of 0 can't be given explicitly, as only positive numbers pass; leaving
            // the option out is the way to get the derived limit.
            ok = parsePositive(value, o.maxConnections);
        } else if (name == "--database-deadline-ms") {
            ok = parsePositive(value, o.databaseDeadlineMs);
        } else if (name == "--admin-token-file") {
            o.adminTokenFile = value;
        } else if (name == "--config-poll-ms") {
            ok = parsePositive(value, o.configPollMs);
        } else if (name == "--version-code") {
            auto v = parseInt(value);
            ok = v.has_value();
            // Any int is accepted. Being set at all is what marks the configured code as
            // overridden.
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
