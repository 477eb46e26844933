#pragma once
// The reports in a PostgreSQL database (libpq), with the same table as the SQLite file, so
// that several server processes can share one store. Each batch is one transaction.

#include <mutex>

#include "server/ReportDatabase.h"

struct pg_conn;

namespace server {

class PostgresReportDatabase : public ReportDatabase {
  public:
    // `url` as libpq takes it ("postgresql://user@host:port/db"); throws when it cannot connect.
    explicit PostgresReportDatabase(const std::string& url);
    ~PostgresReportDatabase() override;

    void insert(const std::vector<const Report*>& batch) override;
    std::vector<Report> all() override;
    std::vector<ReportTotal> totals() override;
    std::vector<DailyTotal> dailyTotals(long long fromDay, int limit) override;

  private:
    void execute(const char* sql);
    void reconnectIfLost();
    void addToDays(const std::vector<const Report*>& batch);

    std::mutex mutex_;  // one connection for the writer and the readers
    pg_conn* db_ = nullptr;
    std::string url_;
};

}  // namespace server
