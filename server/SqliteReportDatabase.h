#pragma once
// The reports in "reports.sqlite" inside the data folder, with write-ahead logging.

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

  private:
    std::mutex mutex_;  // one connection for the writer and the readers
    sqlite3* db_ = nullptr;
};

}  // namespace server
