#pragma once
// What the page tells the app: the companion server's address, the version code, the package
// id and the store's page, from the page's config object (window.gamepackConfig in index.html)
// and its URL query (?server=...&versionCode=...&packageId=...), the query winning.
// The server defaults to the page's own origin. The query may name another server only when
// the page itself comes from this machine (a developer's or a test's set-up): a link to the
// published page cannot point the app at someone else's server.

#include <optional>
#include <string>

namespace host {

struct WebPageConfig {
    std::string server;        // scheme, host and port, no trailing '/'
    std::string reportServer;  // where the reports go; the server unless the page names one
    std::optional<int> versionCode;
    std::string packageId;
    std::string storePage = "https://play.google.com/store/apps/details?id=";  // + package id

    std::string initDataUrl() const;

    // `origin` as location.origin gives it; `page` and `query` are JSON objects (the query's
    // names and values as strings). Bad values are logged and left at their defaults.
    static WebPageConfig parse(const std::string& origin, const std::string& page,
                               const std::string& query);

    static bool isLoopbackOrigin(const std::string& origin);
};

}  // namespace host
