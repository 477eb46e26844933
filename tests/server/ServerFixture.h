/*
 * Gives a test a running server inside the test process and clients that talk to it over loopback.
 * SetUp only prepares the folder; a test calls start() itself, after which server_ is set and
 * initClient() and reportClient() can be used. TearDown stops the server before it deletes the
 * folder.
 */
#pragma once
// A companion server on free ports with its own data, images and configuration in a
// temporary folder, and the report bodies the app sends.

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "server/CompanionServer.h"

inline constexpr const char* kShowBody =
    "banner=0&country=english&home=1&list=0&package=com.app&popup=0&popup_package=com.promo&"
    "os=android&language=english";
// A click names the promoted package in click_package, where a show uses popup_package.
inline constexpr const char* kClickBody =
    "banner=0&click_package=com.promo&country=english&home=1&list=0&package=com.app&popup=0&"
    "os=android&language=english";

// A server on free ports with its own data, images and configuration in a temporary folder.
using server::CompanionServer;
using server::InitMode;
using server::ServerOptions;

class ServerFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep test programs that run side by side out of each
        // other's folders.
        dir_ = std::filesystem::temp_directory_path() /
               ("companion-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left a folder of the same name.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "images");
        std::ofstream(dir_ / "images" / "popup.png") << "PNGDATA";
        std::ofstream(dir_ / "config.json")
            << R"({"reply":{"status_info":{"version_code":10,"active":1},
                  "popup_list":[{"img_url":"{base}/images/","img":"popup.png","fix_date":5}],
                  "popup_period":24}})";
    }
    void TearDown() override {
        server_.reset();
        std::filesystem::remove_all(dir_);
    }

    void start(InitMode mode = InitMode::Normal, int delayMs = 0,
               const std::function<void(ServerOptions&)>& adjust = {}) {
        ServerOptions o;
        // Port 0 lets the system pick, so the real numbers come from initPort() and reportPort()
        // once the server has started.
        o.initPort = 0;
        o.reportPort = 0;
        o.configFile = (dir_ / "config.json").string();
        o.dataDir = (dir_ / "data").string();
        o.imagesDir = (dir_ / "images").string();
        o.mode = mode;
        o.delayMs = delayMs;
        // Runs after the defaults are filled in, so a test can override any of them, such as the
        // database address or the web folder.
        if (adjust) adjust(o);
        server_ = std::make_unique<CompanionServer>(o);
        std::string error;
        ASSERT_TRUE(server_->start(error)) << error;
    }
    httplib::Client initClient() { return httplib::Client("127.0.0.1", server_->initPort()); }
    httplib::Client reportClient() { return httplib::Client("127.0.0.1", server_->reportPort()); }

    std::filesystem::path dir_;
    std::unique_ptr<CompanionServer> server_;
};
