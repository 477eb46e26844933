#pragma once
// Addresses the app talks to. Defaults point at the companion server on this machine; the
// host (the runner's command line) may change them before the first scene runs.

#include <string>

struct AppConfig {
    std::string initDataUrl = "http://127.0.0.1:2021/rpc/mobile/other/main/init/v2";
    std::string reportBaseUrl = "http://127.0.0.1:8080";  // the report paths are appended
    std::string termsUrlKorean = "https://www.funplay.example/policy/terms_ko.html";
    std::string termsUrlEnglish = "https://www.funplay.example/policy/terms_en.html";
    std::string privacyUrlKorean = "https://www.funplay.example/policy/privacy_ko.html";
    std::string privacyUrlEnglish = "https://www.funplay.example/policy/privacy_en.html";
    int appVersionCode = 10;  // the version code this build reports as its own

    static AppConfig& current();
};
