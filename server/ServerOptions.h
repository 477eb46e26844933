#pragma once
// Command line of gamepack-server.

#include <optional>
#include <string>
#include <vector>

namespace server {

// How the init-data endpoint answers, for tests and demos.
enum class InitMode { Normal, Maintenance, Update, Empty, Broken, Error };

struct ServerOptions {
    std::string bindAddress = "127.0.0.1";
    int initPort = 2021;
    int reportPort = 8080;
    std::string configFile;  // empty: the example configuration next to the binary's sources
    std::string dataDir = "server-data";
    std::string databaseUrl;  // "postgresql://...": the reports go there instead of SQLite
    std::string imagesDir;    // empty: the promotion pictures of the generated content
    std::string webRoot;      // the web build served on the init port; empty: none
    InitMode mode = InitMode::Normal;
    int delayMs = 0;
    int errorStatus = 500;
    std::optional<int> versionCode;   // overrides the configured version code
    int requestDeadlineMs = 10'000;   // a connection's whole request, however slowly it comes
    int sendIdleMs = 30'000;          // an answer the client stops taking for this long is dropped
    int connectionsPerAddress = 128;  // open at once from one client address
    std::string adminTokenFile;       // the operator's token; empty: console and metrics off
    int configPollMs = 1000;          // how often the configuration file is looked at
    int maxConnections = 0;           // open at once on both ports; 0: from the descriptor limit
    int databaseDeadlineMs = 2'000;   // each connection attempt and statement of the database

    // Parses argv; on a bad option returns nullopt and fills `error`.
    static std::optional<ServerOptions> parse(const std::vector<std::string>& args,
                                              std::string& error);
    static const char* usage();
};

std::optional<InitMode> parseInitMode(const std::string& name);

}  // namespace server
