#pragma once
// The reports in "reports.sqlite" inside the data folder, with write-ahead logging. The sums
// are read on a connection of their own, so a reader never waits for the writer's commit.

#include <mutex>

#include "server/ReportDatabase.h"

struct sqlite3;

namespace server {

class SqliteReportDatabase : public ReportDatabase {
  public:
    explicit SqliteReportDatabase(const std::string& dataDir);  // throws when it cannot open
    ~SqliteReportDatabase() override;

    void insert(const std::vector<const Report*>& batch) override;
    std::vector<Report> all() override;
    std::vector<ReportTotal> totals() override;
    std::vector<DailyTotal> dailyTotals(long long fromDay, int limit) override;

  private:
    void createSchema();

    std::mutex mutex_;  // the writer's connection, also for reading whole reports
    sqlite3* db_ = nullptr;
    std::mutex sumsMutex_;  // the connection that reads the sums
    sqlite3* sums_ = nullptr;
};

}  // namespace server
