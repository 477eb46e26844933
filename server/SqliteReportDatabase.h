#pragma once
// The reports in "reports.sqlite" inside the data folder, with write-ahead logging.

#include <atomic>
#include <chrono>
#include <mutex>

#include "server/ReportDatabase.h"

struct sqlite3;

namespace server {

class SqliteReportDatabase : public ReportDatabase {
  public:
    // Waits at most `deadline` for a lock another process holds; throws when it cannot open.
    SqliteReportDatabase(const std::string& dataDir, std::chrono::milliseconds deadline);
    ~SqliteReportDatabase() override;

    void insert(const std::vector<const Report*>& batch) override;
    std::vector<Report> all() override;
    std::vector<ReportTotal> totals() override;
    void interrupt() override;

  private:
    static int onBusy(void* self, int attempt);

    std::mutex mutex_;  // one connection for the writer and the readers
    sqlite3* db_ = nullptr;
    std::chrono::milliseconds deadline_;
    std::chrono::steady_clock::time_point busySince_;
    std::atomic<bool> interrupted_{false};
};

}  // namespace server
