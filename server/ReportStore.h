#pragma once
// The "show" and "click" reports, kept in a ReportDatabase (SQLite in the data folder unless a
// PostgreSQL address is given). Reports are written by one thread in group commits: whatever
// arrived while the last transaction was committing goes into the next one, and each report is
// acknowledged only once its transaction is committed, so a kill at any moment loses no
// acknowledged report.

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/Report.h"
#include "server/ReportDatabase.h"

namespace server {

class ReportStore {
  public:
    // Opens the database (see ReportDatabase::open); throws std::runtime_error on failure.
    explicit ReportStore(const std::string& dataDir, const std::string& databaseUrl = "");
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
    std::vector<DailyTotal> dailyTotals(long long fromDay, int limit) {
        return db_->dailyTotals(fromDay, limit);
    }
    void close();  // commits what is queued and stops the writer; later adds are refused

  private:
    struct Pending {
        Report report;
        Committed committed;
    };
    void writeLoop();
    bool commit(const std::vector<Pending>& batch);

    std::unique_ptr<ReportDatabase> db_;
    std::mutex queueMutex_;
    std::condition_variable queued_;
    std::vector<Pending> queue_;
    bool closing_ = false;
    std::thread writer_;
};

}  // namespace server
