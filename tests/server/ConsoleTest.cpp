// The operator endpoints: open only with the admin token, off without a token file, the app's
// endpoints open either way, the token never in the log; the console's data shows the reports
// sent and the configuration in force.

#include <gtest/gtest.h>
#include <httplib.h>
#include <rapidjson/document.h>

#include <fstream>
#include <string>

#include "ServerFixture.h"
#include "server/AdminAuth.h"

namespace {

using server::AdminAuth;

constexpr const char* kToken = "k7-Qe9s2-operator-token";

// Adds the admin token to the server fixture. A test chooses the state of the operator endpoints
// by how it starts the server: startWithToken() turns them on, plain start() leaves them off.
class Console : public ServerFixture {
  protected:
    void startWithToken() {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the server starts.
        std::ofstream(dir_ / "token") << kToken << "\n";
        start(InitMode::Normal, 0,
              [this](ServerOptions& o) { o.adminTokenFile = (dir_ / "token").string(); });
    }
    // Sends a GET to the report port, where the operator endpoints live. An empty `authorization`
    // sends no header at all, which is how the first entry of `wrong` tests a request without one.
    httplib::Result get(const std::string& path, const std::string& authorization = "") {
        httplib::Headers headers;
        if (!authorization.empty()) headers.emplace("Authorization", authorization);
        return reportClient().Get(path, headers);
    }
    static std::string bearer() { return std::string("Bearer ") + kToken; }
};

const char* kOperatorPaths[] = {"/console", "/console/data", "/metrics"};

TEST_F(Console, OperatorEndpointsNeedTheToken) {
    startWithToken();
    // Near misses on purpose: one character too many, the first one cut off, two spaces after the
    // scheme, no token at all. Only the exact token after exactly one space may pass.
    const std::string wrong[] = {
        "",
        kToken,  // no scheme
        std::string("Basic ") + kToken,
        std::string("Bearer ") + kToken + "x",
        std::string("Bearer ") + std::string(kToken).substr(1),
        std::string("Bearer  ") + kToken,
        "Bearer ",
    };
    for (const char* path : kOperatorPaths) {
        for (const std::string& authorization : wrong) {
            auto res = get(path, authorization);
            ASSERT_TRUE(res) << path;
            EXPECT_EQ(res->status, 401) << path << " with '" << authorization << "'";
            EXPECT_EQ(res->get_header_value("WWW-Authenticate"), "Bearer");
            // The page is only its token prompt; nothing else answers with data.
            EXPECT_EQ(res->body.find("com.promo"), std::string::npos) << path;
            EXPECT_EQ(res->body.find("gamepack_"), std::string::npos) << path;
        }
        auto res = get(path, bearer());
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200) << path;
        // Tells browsers and proxies to keep no copy of what was shown to the operator.
        EXPECT_EQ(res->get_header_value("Cache-Control"), "no-store");
    }
    // The scheme name is matched without regard to case.
    EXPECT_EQ(get("/console/data", "bearer " + std::string(kToken))->status, 200);
}

TEST_F(Console, WithoutATokenFileTheOperatorEndpointsAreOff) {
    start();
    for (const char* path : kOperatorPaths) {
        // The header is the one that passes when a token file is set, so the 404 comes from the
        // missing option and not from a refused token.
        auto res = get(path, bearer());
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 404) << path;
        EXPECT_NE(res->body.find("--admin-token-file"), std::string::npos);
    }
    // The script goes away with the page here, although it needs no token when the console is on.
    EXPECT_EQ(get("/console/console.js")->status, 404);
}

TEST_F(Console, TheAppsEndpointsStayOpen) {
    startWithToken();
    EXPECT_EQ(reportClient().Post("/rpc/mobile/advertise/show", kShowBody, "text/plain")->status,
              200);
    // The body `x` is not a valid form, and the init request is answered all the same.
    EXPECT_EQ(initClient().Post("/rpc/mobile/other/main/init/v2", "x", "text/plain")->status, 200);
    EXPECT_EQ(initClient().Get("/images/popup.png")->status, 200);
    EXPECT_EQ(get("/stats")->status, 200);
    // The page's script and style hold no data: the browser loads them without the token.
    EXPECT_EQ(get("/console/console.js")->status, 200);
    EXPECT_EQ(get("/console/console.css")->status, 200);
    // The page has no second address: it is reached only as `/console`, where the token is
    // checked.
    EXPECT_EQ(get("/console/index.html")->status, 404);
}

TEST_F(Console, TheTokenIsNeverInTheLog) {
    // Capturing begins before the start so that the startup messages are searched too. The refused
    // header below contains the whole token, so logging a rejected value would also be caught.
    testing::internal::CaptureStderr();
    startWithToken();
    get("/console", bearer());
    get("/console/data", bearer());
    get("/metrics", std::string("Bearer ") + kToken + "-wrong");
    reportClient().Post("/rpc/mobile/advertise/show", kShowBody, "text/plain");
    initClient().Post("/rpc/mobile/other/main/init/v2", "x", "text/plain");
    server_->reloadConfig("a test");
    // Ends the server before the log is read, so that whatever it writes while stopping is
    // included.
    server_.reset();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find(kToken), std::string::npos) << log;
}

TEST_F(Console, DataShowsTheReportsPerDayAndTheReplyInForce) {
    startWithToken();
    for (int i = 0; i < 3; ++i)
        reportClient().Post("/rpc/mobile/advertise/show", kShowBody, "text/plain");
    reportClient().Post("/rpc/mobile/advertise/click", kClickBody, "text/plain");
    auto res = get("/console/data", bearer());
    ASSERT_TRUE(res);
    rapidjson::Document data;
    data.Parse(res->body.c_str());
    ASSERT_TRUE(data.IsObject()) << res->body;
    EXPECT_TRUE(data["database"]["reachable"].GetBool());
    // Added up by action, so the test depends neither on the order of the entries nor on how many
    // there are. The conditional below yields the variable itself, so `+=` adds to the chosen one.
    long long shows = 0, clicks = 0;
    for (const auto& t : data["totals"].GetArray()) {
        EXPECT_EQ(t["day"].GetInt64(), data["today"].GetInt64());
        EXPECT_STREQ(t["target"].GetString(), "com.promo");
        (std::string(t["action"].GetString()) == "show" ? shows : clicks) += t["count"].GetInt64();
    }
    EXPECT_EQ(shows, 3);
    EXPECT_EQ(clicks, 1);
    // The reply is a string holding JSON text, not a nested object, so it is searched as text.
    const std::string reply = data["config"]["reply"].GetString();
    EXPECT_NE(reply.find("\"version_code\":10"), std::string::npos) << reply;
    // As the app gets it: the picture address on the init port.
    EXPECT_NE(reply.find(":" + std::to_string(server_->initPort()) + "/images/"), std::string::npos)
        << reply;
    EXPECT_GT(data["config"]["loadedAtMs"].GetInt64(), 0);
    EXPECT_EQ(data["config"]["pictures"].Size(), 1u);
}

TEST(AdminAuthFile, TakesTheFirstLineTrimmedAndRefusesAnEmptyOne) {
    const auto dir = std::filesystem::temp_directory_path() / "admin-auth-test";
    std::filesystem::create_directories(dir);
    // File content and the token expected from it; an empty token means that the file must be
    // refused.
    const std::pair<std::string, std::string> files[] = {
        {"tok\n", "tok"}, {"  tok\r\n", "tok"}, {"tok\nsecond line", "tok"}, {"\n", ""}, {"", ""}};
    for (const auto& [content, token] : files) {
        // Binary mode keeps the line endings as written, so `\r\n` reaches the reader unchanged on
        // every platform.
        std::ofstream(dir / "token", std::ios::binary) << content;
        if (token.empty()) {
            EXPECT_THROW(AdminAuth::fromFile((dir / "token").string()), std::runtime_error);
            continue;
        }
        const AdminAuth auth = AdminAuth::fromFile((dir / "token").string());
        EXPECT_TRUE(auth.allows("Bearer " + token)) << content;
        // Each content that gets here differs from its token by spaces, a line end or a second
        // line. Trimming applies to the file, not to the header a client sends.
        EXPECT_FALSE(auth.allows("Bearer " + content)) << content;
    }
    // Written as try and catch because the message is checked as well: it must contain `missing`,
    // the name of the absent file.
    try {
        AdminAuth::fromFile((dir / "missing").string());
        ADD_FAILURE() << "a missing token file was taken";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("missing"), std::string::npos);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
