/*
 * Builds the page's settings from three texts: its origin, its config object and its query. Both
 * JSON texts are parsed leniently, so that a broken one counts as an empty object and the defaults
 * stand. Each server name then goes through one check of its form and, if it came from the query,
 * one of the page's own origin. The page's values are applied before the query's, which is what
 * lets the query win.
 */
#include "host/web/WebPageConfig.h"

#include <rapidjson/document.h>

#include <charconv>

#include "engine/base/Log.h"

namespace host {

namespace {
constexpr const char* kInitPath = "/rpc/mobile/other/main/init/v2";

// The result is an object in every case, so the FindMember calls below may rely on it. An empty
// text is replaced without a log line, as it is what a failed read in the page gives.
rapidjson::Document object(const std::string& json, const char* what) {
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        if (!json.empty()) engine::log("web: the page's %s is not a JSON object", what);
        doc.SetObject();
    }
    return doc;
}

std::optional<std::string> text(const rapidjson::Value& from, const char* name) {
    auto it = from.FindMember(name);
    if (it == from.MemberEnd() || !it->value.IsString()) return std::nullopt;
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

// Takes a JSON integer or a string of digits, since query values arrive as strings. The whole
// string must be used up: "12" gives 12, while "12a", "" and a number too large for int give
// nothing.
std::optional<int> number(const rapidjson::Value& from, const char* name) {
    auto it = from.FindMember(name);
    if (it == from.MemberEnd()) return std::nullopt;
    if (it->value.IsInt()) return it->value.GetInt();
    if (!it->value.IsString()) return std::nullopt;
    const std::string digits = it->value.GetString();
    int value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// "http(s)://host[:port]" with nothing after it but an optional '/'.
std::optional<std::string> serverAddress(std::string address) {
    if (!address.empty() && address.back() == '/') address.pop_back();
    const bool web = address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
    // Without "://" this sum wraps round to a small number, but then web is false and the next
    // line returns before the value is used.
    const size_t hostStart = address.find("://") + 3;
    if (!web || address.size() <= hostStart) return std::nullopt;
    // These characters would start a path, query, fragment or user name, or break the address;
    // callers append a path directly to the result.
    if (address.find_first_of("/?#@\\ \t\r\n", hostStart) != std::string::npos) return std::nullopt;
    return address;
}

std::string hostOf(const std::string& origin) {
    const size_t start = origin.find("://");
    if (start == std::string::npos) return "";
    std::string host = origin.substr(start + 3);
    if (host.rfind('[', 0) == 0) return host.substr(0, host.find(']') + 1);
    return host.substr(0, host.find(':'));
}

// The server named by the page or the query, if it is one the page may use.
std::optional<std::string> acceptedServer(const std::optional<std::string>& named,
                                          const std::string& origin, bool fromQuery,
                                          const char* name) {
    if (!named) return std::nullopt;
    auto address = serverAddress(*named);
    if (!address) {
        engine::log("web: ignoring the %s \"%s\": not an http or https address", name,
                    named->c_str());
        return std::nullopt;
    }
    // A query may still name the page's own origin; any other server needs a loopback page.
    if (fromQuery && *address != origin && !WebPageConfig::isLoopbackOrigin(origin)) {
        engine::log("web: ignoring the %s \"%s\" of the address: this page uses its own", name,
                    address->c_str());
        return std::nullopt;
    }
    return address;
}
}  // namespace

bool WebPageConfig::isLoopbackOrigin(const std::string& origin) {
    const std::string host = hostOf(origin);
    // 127.x.y.z only as an address: "127.0.0.1.example" is a name anyone may own.
    const bool loopbackAddress =
        host.rfind("127.", 0) == 0 && host.find_first_not_of("0123456789.") == std::string::npos;
    return host == "localhost" || host == "[::1]" || loopbackAddress;
}

std::string WebPageConfig::initDataUrl() const {
    return server + kInitPath;
}

WebPageConfig WebPageConfig::parse(const std::string& origin, const std::string& page,
                                   const std::string& query) {
    const rapidjson::Document fromPage = object(page, "config object");
    const rapidjson::Document fromQuery = object(query, "query");
    WebPageConfig config;
    config.server = serverAddress(origin).value_or("");
    // The query is tried second, so an accepted value overwrites the page's, and a refused one
    // leaves it standing.
    auto choose = [&](const char* name, std::string& target) {
        if (auto chosen = acceptedServer(text(fromPage, name), origin, false, name))
            target = *chosen;
        if (auto chosen = acceptedServer(text(fromQuery, name), origin, true, name))
            target = *chosen;
    };
    choose("server", config.server);
    choose("reportServer", config.reportServer);
    // This must follow both choose calls, so that the reports go to the server finally chosen.
    if (config.reportServer.empty()) config.reportServer = config.server;
    for (const rapidjson::Document* from : {&fromPage, &fromQuery}) {
        if (auto code = number(*from, "versionCode")) config.versionCode = code;
        if (auto id = text(*from, "packageId")) config.packageId = *id;
    }
    // Read from the config object alone: a storePage in the query has no effect.
    if (auto store = text(fromPage, "storePage"); store && store->rfind("https://", 0) == 0)
        config.storePage = *store;
    return config;
}

}  // namespace host
