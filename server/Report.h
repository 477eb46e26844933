#pragma once
// One "show" or "click" report as the app sends it, and the totals the server gives out.

#include <string>

namespace server {

struct Report {
    std::string action;  // "show" or "click"
    std::string package;
    std::string country;
    int home = 0, list = 0, banner = 0, popup = 0;
    std::string target;  // popup_package or click_package
    std::string os, language;
    std::string body;  // the form as received
    long long timeMs = 0;
};

struct ReportTotal {
    std::string package;
    std::string action;
    long long count = 0;
};

}  // namespace server
