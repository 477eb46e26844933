// What the page and its address tell the web build: defaults, overrides, and a published
// page's address that cannot send the app to another server.

#include "host/web/WebPageConfig.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using host::WebPageConfig;

namespace {

// The two origins stand for the two kinds of page: a public host, whose query may not choose the
// server, and a loopback host, whose query may.
constexpr const char* kPublished = "https://games.funplay.example";
constexpr const char* kLocal = "http://127.0.0.1:2021";

TEST(WebPageConfig, ThePagesOwnOriginIsTheServerByDefault) {
    // The arguments are the page's origin, the page's own object and the query, both as JSON text;
    // an empty object leaves every setting at its default.
    const WebPageConfig config = WebPageConfig::parse(kPublished, "{}", "{}");
    EXPECT_EQ(config.server, kPublished);
    EXPECT_EQ(config.reportServer, kPublished);
    // The path is joined straight onto the server, so the stored origin must carry no trailing
    // slash.
    EXPECT_EQ(config.initDataUrl(), std::string(kPublished) + "/rpc/mobile/other/main/init/v2");
    EXPECT_EQ(config.versionCode, std::nullopt);
    EXPECT_EQ(config.packageId, "");
}

TEST(WebPageConfig, ThePageObjectThenTheQueryDecide) {
    const WebPageConfig config = WebPageConfig::parse(
        kLocal,
        R"({"server":"http://127.0.0.1:9000/","reportServer":"http://127.0.0.1:9001",
            "versionCode":12,"packageId":"com.page","storePage":"https://store.example/?id="})",
        R"({"versionCode":"13","packageId":"com.query","server":"http://localhost:7000"})");
    // Each setting is resolved by itself: the query wins for server, versionCode and packageId,
    // while reportServer and storePage, which it does not name, keep the page's values.
    EXPECT_EQ(config.server, "http://localhost:7000");
    EXPECT_EQ(config.reportServer, "http://127.0.0.1:9001");
    // The page gives the number 12 and the query the string "13"; both forms are accepted, and the
    // query's becomes the integer 13.
    EXPECT_EQ(config.versionCode, 13);
    EXPECT_EQ(config.packageId, "com.query");
    EXPECT_EQ(config.storePage, "https://store.example/?id=");
}

TEST(WebPageConfig, APublishedPagesQueryCannotNameAnotherServer) {
    struct Case {
        const char* origin;
        const char* query;
        const char* server;
    };
    // The last origin only begins like a loopback address, so the whole host must be compared, not
    // a prefix. In the loopback rows the query names just server, yet reportServer is expected to
    // follow it.
    const Case cases[] = {
        {kPublished, R"({"server":"https://evil.example"})", kPublished},
        {kPublished, R"({"reportServer":"https://evil.example"})", kPublished},
        {kPublished, R"({"server":"https://games.funplay.example"})", kPublished},
        {"http://localhost:8000", R"({"server":"http://127.0.0.1:2021"})", kLocal},
        {"http://[::1]:8000", R"({"server":"http://127.0.0.1:2021"})", kLocal},
        {"http://127.0.0.1.evil.example", R"({"server":"http://127.0.0.1:2021"})",
         "http://127.0.0.1.evil.example"},
    };
    for (const Case& c : cases) {
        const WebPageConfig config = WebPageConfig::parse(c.origin, "{}", c.query);
        EXPECT_EQ(config.server, c.server) << c.origin << " " << c.query;
        EXPECT_EQ(config.reportServer, c.server) << c.origin << " " << c.query;
    }
}

TEST(WebPageConfig, BadValuesKeepTheDefaults) {
    // A server must be an http or https origin with a host and no path or user part. A version
    // must be a whole number that fits: "12x" has trailing text and 1e99 is far out of range. The
    // last two entries are not JSON objects, and parsing must still return a usable config.
    const char* badPages[] = {
        R"({"server":"javascript:alert"})",
        R"({"server":"file:///etc/passwd"})",
        R"({"server":"http://a.example/path"})",
        R"({"server":"http://user@a.example"})",
        R"({"server":"http://"})",
        R"({"server":42,"versionCode":"12x","storePage":"javascript:x"})",
        R"({"versionCode":1e99})",
        "not json",
        "[1,2]",
    };
    for (const char* page : badPages) {
        const WebPageConfig config = WebPageConfig::parse(kPublished, page, "{}");
        EXPECT_EQ(config.server, kPublished) << page;
        EXPECT_EQ(config.versionCode, std::nullopt) << page;
        EXPECT_EQ(config.storePage, WebPageConfig().storePage) << page;
    }
}

}  // namespace
