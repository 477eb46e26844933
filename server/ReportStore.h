#pragma once
// The "show" and "click" reports, kept in an SQLite database inside the data folder.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;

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

class ReportStore {
  public:
    // Opens (creating) "reports.sqlite" in `dataDir`; throws std::runtime_error on failure.
    explicit ReportStore(const std::string& dataDir);
    ~ReportStore();
    ReportStore(const ReportStore&) = delete;
    ReportStore& operator=(const ReportStore&) = delete;

    // Builds a report from a form body; nullopt-like false when fields are missing or wrong.
    static bool fromForm(const std::string& action, const std::map<std::string, std::string>& form,
                         Report& out, std::string& error);

    void add(const Report& report);
    std::vector<Report> all();
    std::vector<ReportTotal> totals();  // per package and action

  private:
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

}  // namespace server
