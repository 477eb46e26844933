// The configuration changed while the server runs: a valid file is in the next start-up reply
// and on the console with no failed request while it is swapped; a bad one is refused with its
// reason in the log and on the console, and the reply in force stays.

#include <gtest/gtest.h>
#include <httplib.h>
#include <rapidjson/document.h>
#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "ServerFixture.h"
#include "ServerProcess.h"

namespace {

namespace fs = std::filesystem;

std::string configWithVersion(int version, const std::string& picture = "popup.png") {
    return R"({"reply":{"status_info":{"version_code":)" + std::to_string(version) +
           R"(,"active":1},"popup_list":[{"img_url":"{base}/images/","img":")" + picture +
           R"(","fix_date":5}],"popup_period":24}})";
}

int versionIn(const std::string& reply) {
    rapidjson::Document doc;
    doc.Parse(reply.c_str());
    if (!doc.IsObject() || !doc.HasMember("status_info")) return -1;
    return doc["status_info"]["version_code"].GetInt();
}

class LiveConfiguration : public ServerFixture {
  protected:
    void SetUp() override {
        ServerFixture::SetUp();
        std::ofstream(dir_ / "token") << "live-token\n";
        start(InitMode::Normal, 0, [this](ServerOptions& o) {
            o.adminTokenFile = (dir_ / "token").string();
            o.configPollMs = 20;
        });
    }
    int versionNow() {
        auto res = initClient().Post("/rpc/mobile/other/main/init/v2", "x", "text/plain");
        return res && res->status == 200 ? versionIn(res->body) : -1;
    }
    rapidjson::Document consoleConfig() {
        auto res = reportClient().Get("/console/data", {{"Authorization", "Bearer live-token"}});
        rapidjson::Document doc;
        doc.Parse(res ? res->body.c_str() : "");
        EXPECT_TRUE(doc.IsObject());
        rapidjson::Document config;
        config.CopyFrom(doc["config"], config.GetAllocator());
        return config;
    }
    // As an editor saves: a new file renamed over the old one, or the old one rewritten.
    void write(const std::string& text, bool inPlace) {
        if (inPlace) {
            std::ofstream(dir_ / "config.json", std::ios::trunc) << text;
            return;
        }
        std::ofstream(dir_ / "config.json.new") << text;
        fs::rename(dir_ / "config.json.new", dir_ / "config.json");
    }
    bool waitForVersion(int version) {
        for (int i = 0; i < 300; ++i) {
            if (versionNow() == version) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
};

TEST_F(LiveConfiguration, AChangeIsInTheNextRepliesWithNoFailedRequest) {
    std::atomic<bool> stop{false};
    std::atomic<int> answered{0}, failed{0};
    std::thread loop([&] {
        auto client = initClient();
        while (!stop) {
            auto res = client.Post("/rpc/mobile/other/main/init/v2", "x", "text/plain");
            const int version = res && res->status == 200 ? versionIn(res->body) : -1;
            ++(version >= 10 && version <= 14 ? answered : failed);
        }
    });
    const long long loadedFirst = consoleConfig()["loadedAtMs"].GetInt64();
    for (int version = 11; version <= 14; ++version) {
        write(configWithVersion(version), version % 2 == 0);
        EXPECT_TRUE(waitForVersion(version)) << version;
    }
    stop = true;
    loop.join();
    EXPECT_EQ(failed.load(), 0);
    EXPECT_GT(answered.load(), 20);

    const auto config = consoleConfig();
    EXPECT_NE(std::string(config["reply"].GetString()).find("\"version_code\":14"),
              std::string::npos);
    EXPECT_GT(config["loadedAtMs"].GetInt64(), loadedFirst);
    EXPECT_STREQ(config["refusal"].GetString(), "");
}

TEST_F(LiveConfiguration, ABadFileIsRefusedAndTheReplyStays) {
    const std::pair<std::string, const char*> bad[] = {
        {"{\"reply\": {\"status_info\": ", "invalid JSON"},
        {"", "invalid JSON"},
        {"[1, 2]", "needs an object \"reply\""},
        {R"({"reply": {"status_info": {"active": "yes"}}})", "\"active\" must be an integer"},
        {R"({"reply": {"popup_list": {"img": "a.png"}}})", "\"popup_list\" must be an array"},
        {R"({"reply": {"popup_list": [{"img_url": "{base}/images/", "img": 7}]}})",
         "\"img\" must be a string"},
        {configWithVersion(20, "missing.png"), "missing.png is not in"},
        {configWithVersion(20, "../config.json"), "not a plain file name"},
    };
    for (const auto& [text, reason] : bad) {
        write(text, false);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(server_->reloadConfig("a test")) << text;
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(reason), std::string::npos) << log;
        EXPECT_EQ(versionNow(), 10) << text;
        const auto config = consoleConfig();
        EXPECT_NE(std::string(config["refusal"].GetString()).find(reason), std::string::npos)
            << config["refusal"].GetString();
        EXPECT_GT(config["refusedAtMs"].GetInt64(), 0);
    }
    fs::remove(dir_ / "config.json");
    EXPECT_FALSE(server_->reloadConfig("a test"));
    EXPECT_EQ(versionNow(), 10);

    write(configWithVersion(12), false);  // a good file again: taken, the refusal cleared
    EXPECT_TRUE(waitForVersion(12));
    EXPECT_STREQ(consoleConfig()["refusal"].GetString(), "");
}

// A picture added to the folder makes a file that named it acceptable on the next reading.
TEST_F(LiveConfiguration, ThePicturesFolderIsReadAgainWithTheFile) {
    write(configWithVersion(11, "new.png"), false);
    EXPECT_FALSE(server_->reloadConfig("a test"));
    std::ofstream(dir_ / "images" / "new.png") << "PNGDATA";
    EXPECT_TRUE(server_->reloadConfig("SIGHUP"));
    EXPECT_EQ(versionNow(), 11);
    EXPECT_EQ(consoleConfig()["pictures"].Size(), 2u);
}

// The real program, with the file looked at only rarely: SIGHUP reads it at once, and the
// server goes on serving.
TEST_F(ServerFixture, SighupReadsTheConfigurationAgain) {
    ServerProcess process;
    ASSERT_NO_FATAL_FAILURE(startServerProcess(
        {"--config", (dir_ / "config.json").string(), "--images", (dir_ / "images").string(),
         "--data", (dir_ / "data").string(), "--config-poll-ms", "600000"},
        process));
    httplib::Client client("127.0.0.1", process.initPort);
    const auto version = [&] {
        auto res = client.Post("/rpc/mobile/other/main/init/v2", "x", "text/plain");
        return res && res->status == 200 ? versionIn(res->body) : -1;
    };
    EXPECT_EQ(version(), 10);
    std::ofstream(dir_ / "config.json", std::ios::trunc) << configWithVersion(15);
    kill(process.pid, SIGHUP);
    int seen = -1;
    for (int i = 0; i < 200 && seen != 15; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        seen = version();
    }
    EXPECT_EQ(seen, 15);
    kill(process.pid, SIGTERM);
    int status = 0;
    waitpid(process.pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
