#pragma once
// The "show" and "click" reports, kept in an SQLite database inside the data folder. Reports
// are written by one thread in group commits: whatever arrived while the last transaction was
// committing goes into the next one, and each report is acknowledged only once its transaction
// is committed, so a kill at any moment loses no acknowledged report.

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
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

    using Committed = std::function<void(bool stored)>;  // called on the writer thread
    void add(Report report, Committed committed);
    bool add(const Report& report);  // waits for the commit
    std::vector<Report> all();
    std::vector<ReportTotal> totals();  // per package and action
    void close();  // commits what is queued and stops the writer; later adds are refused

  private:
    struct Pending {
        Report report;
        Committed committed;
    };
    void writeLoop();
    bool commit(const std::vector<Pending>& batch);

    std::mutex dbMutex_;  // the connection: the writer's transactions, the readers' queries
    sqlite3* db_ = nullptr;
    std::mutex queueMutex_;
    std::condition_variable queued_;
    std::vector<Pending> queue_;
    bool closing_ = false;
    std::thread writer_;
};

}  // namespace server
