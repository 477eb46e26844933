#pragma once
// Where the reports are kept: an SQLite file in the data folder, or a PostgreSQL database that
// several server processes share. One writer thread inserts; readers query from any thread.

#include <memory>
#include <string>
#include <vector>

#include "server/Report.h"

namespace server {

class ReportDatabase {
  public:
    virtual ~ReportDatabase() = default;
    // All of `batch` in one transaction; throws std::runtime_error when it was not committed.
    virtual void insert(const std::vector<const Report*>& batch) = 0;
    virtual std::vector<Report> all() = 0;          // in the order they were stored
    virtual std::vector<ReportTotal> totals() = 0;  // per package and action

    // "postgresql://..." or "postgres://...": that database; anything else: SQLite in `dataDir`.
    // Throws std::runtime_error when it cannot be opened.
    static std::unique_ptr<ReportDatabase> open(const std::string& url, const std::string& dataDir);
};

}  // namespace server
