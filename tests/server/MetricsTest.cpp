// /metrics: valid Prometheus text that counts what the test sent, with no series a client can
// add by asking for paths of its own.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "ServerFixture.h"
#include "server/Metrics.h"

namespace {

// The samples of a text exposition, by their whole series name ("name{labels}"); fails the
// test on any line that is neither a sample nor a HELP or TYPE comment, or a sample without
// its TYPE.
std::map<std::string, double> parsePrometheus(const std::string& text) {
    static const std::regex comment(R"(# (HELP|TYPE) ([a-zA-Z_:][a-zA-Z0-9_:]*) .+)");
    static const std::regex sample(
        R"(([a-zA-Z_:][a-zA-Z0-9_:]*)(\{([a-zA-Z_][a-zA-Z0-9_]*="([^"\\]|\\.)*",?)*\})? ([-+0-9.eE]+|\+Inf|NaN))");
    std::map<std::string, double> samples;
    std::set<std::string> typed;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::smatch m;
        if (std::regex_match(line, m, comment)) {
            if (m[1] == "TYPE") typed.insert(m[2]);
            continue;
        }
        if (!std::regex_match(line, m, sample)) {
            ADD_FAILURE() << "not Prometheus text: " << line;
            continue;
        }
        const std::string name = m[1];
        const bool known =
            typed.count(name) || std::any_of(typed.begin(), typed.end(), [&](const std::string& t) {
                return name == t + "_bucket" || name == t + "_sum" || name == t + "_count";
            });
        EXPECT_TRUE(known) << "no TYPE before " << name;
        const std::string series = line.substr(0, line.rfind(' '));
        EXPECT_EQ(samples.count(series), 0u) << "twice: " << series;
        samples[series] = std::stod(m[5]);
    }
    return samples;
}

class MetricsEndpoint : public ServerFixture {
  protected:
    void SetUp() override {
        ServerFixture::SetUp();
        std::ofstream(dir_ / "token") << "metrics-token\n";
        start(InitMode::Normal, 0,
              [this](ServerOptions& o) { o.adminTokenFile = (dir_ / "token").string(); });
    }
    std::map<std::string, double> scrape() {
        auto res = reportClient().Get("/metrics", {{"Authorization", "Bearer metrics-token"}});
        EXPECT_TRUE(res && res->status == 200);
        EXPECT_NE(res->get_header_value("Content-Type").find("text/plain"), std::string::npos);
        return res ? parsePrometheus(res->body) : std::map<std::string, double>{};
    }
};

TEST_F(MetricsEndpoint, CountsWhatWasSent) {
    auto reports = reportClient();
    for (int i = 0; i < 3; ++i)
        reports.Post("/rpc/mobile/advertise/show", kShowBody, "text/plain");
    reports.Post("/rpc/mobile/advertise/click", kClickBody, "text/plain");
    reports.Post("/rpc/mobile/advertise/click", "junk", "text/plain");
    auto init = initClient();
    init.Get("/images/popup.png");
    init.Get("/images/popup.png");
    init.Get("/images/none.png");
    init.Post("/rpc/mobile/other/main/init/v2", "x", "text/plain");
    for (int i = 0; i < 5; ++i)  // paths of a client's choosing
        reports.Get(("/probe" + std::to_string(i)).c_str());

    auto m = scrape();
    const auto requests = [&](const char* server, const char* endpoint, int status) {
        return m[std::string("gamepack_http_requests_total{server=\"") + server + "\",endpoint=\"" +
                 endpoint + "\",status=\"" + std::to_string(status) + "\"}"];
    };
    EXPECT_EQ(requests("report", "/rpc/mobile/advertise/show", 200), 3);
    EXPECT_EQ(requests("report", "/rpc/mobile/advertise/click", 200), 1);
    EXPECT_EQ(requests("report", "/rpc/mobile/advertise/click", 400), 1);
    EXPECT_EQ(requests("init", "/images/", 200), 2);
    EXPECT_EQ(requests("init", "/images/", 404), 1);
    EXPECT_EQ(requests("init", "/rpc/mobile/other/main/init/v2", 200), 1);
    EXPECT_EQ(requests("report", "other", 404), 5);
    for (const auto& [series, value] : m)
        EXPECT_EQ(series.find("/probe"), std::string::npos) << series;

    EXPECT_EQ(m["gamepack_reports_total{result=\"stored\"}"], 4);
    EXPECT_EQ(m["gamepack_reports_total{result=\"failed\"}"], 0);
    EXPECT_EQ(m["gamepack_report_commit_seconds_count"], 4);
    EXPECT_EQ(m["gamepack_report_commit_seconds_bucket{le=\"+Inf\"}"], 4);
    EXPECT_GT(m["gamepack_report_commit_seconds_sum"], 0);
    EXPECT_EQ(m["gamepack_pictures_served_total"], 2);
    EXPECT_EQ(m["gamepack_database_errors_total"], 0);
    // Once the sessions before it are closed, the scrape's own connection is the one open.
    double initOpen = -1, reportOpen = -1;
    for (int i = 0; i < 200 && (initOpen != 0 || reportOpen != 1); ++i) {
        auto now = scrape();
        initOpen = now["gamepack_open_connections{server=\"init\"}"];
        reportOpen = now["gamepack_open_connections{server=\"report\"}"];
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(initOpen, 0);
    EXPECT_EQ(reportOpen, 1);
}

TEST_F(MetricsEndpoint, HistogramBucketsAreCumulative) {
    for (int i = 0; i < 20; ++i)
        reportClient().Post("/rpc/mobile/advertise/show", kShowBody, "text/plain");
    auto m = scrape();
    double previous = 0;
    for (double edge : server::Metrics::kLatencyBuckets) {
        std::ostringstream series;
        series << "gamepack_report_commit_seconds_bucket{le=\"" << edge << "\"}";
        ASSERT_EQ(m.count(series.str()), 1u) << series.str();
        EXPECT_GE(m[series.str()], previous) << series.str();
        previous = m[series.str()];
    }
    EXPECT_EQ(m["gamepack_report_commit_seconds_bucket{le=\"+Inf\"}"], 20);
    EXPECT_GE(20, previous);
}

TEST(PrometheusText, TheParserRefusesWhatIsNotTheFormat) {
    const char* bad[] = {"metric", "metric{a=b} 1", "metric 1 2 3", "# TYPE", "9metric 1"};
    for (const char* text : bad) {
        testing::TestPartResultArray failures;
        {
            testing::ScopedFakeTestPartResultReporter reporter(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                &failures);
            parsePrometheus(text);
        }
        EXPECT_GT(failures.size(), 0) << text;
    }
}

}  // namespace
