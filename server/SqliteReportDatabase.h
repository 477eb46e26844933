#pragma once
// The reports in "reports.sqlite" inside the data folder, with write-ahead logging. The sums
// are read on a connection of their own, so a reader never waits for the writer's commit.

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
    std::vector<DailyTotal> dailyTotals(long long fromDay, int limit) override;
    void interrupt() override;

  private:
    // What a connection's busy handler needs: the database (its deadline, the stop) and when
    // this connection began to wait. One each, as the two connections wait on two threads.
    struct BusyWait {
        const SqliteReportDatabase* database = nullptr;
        std::chrono::steady_clock::time_point since;
    };
    void createSchema();
    void waitWhenBusy(sqlite3* db, BusyWait& wait);
    void failIfInterrupted() const;
    static int onBusy(void* wait, int attempt);

    std::mutex mutex_;  // the writer's connection, also for reading whole reports
    sqlite3* db_ = nullptr;
    std::mutex sumsMutex_;  // the connection that reads the sums
    sqlite3* sums_ = nullptr;
    std::chrono::milliseconds deadline_;
    BusyWait writerWait_{this, {}}, sumsWait_{this, {}};
    std::atomic<bool> interrupted_{false};
};

}  // namespace server
