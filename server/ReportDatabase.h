#pragma once
// Where the reports are kept: an SQLite file in the data folder, or a PostgreSQL database that
// several server processes share. One writer thread inserts; readers query from any thread.
// Every call has a deadline: a database that is gone or hung makes a call fail in time, never
// wait for ever.

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/Report.h"

namespace server {

// Thrown by insert() when the commit was sent but whether it took could not be learnt.
struct CommitUnknown : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ReportDatabase {
  public:
    virtual ~ReportDatabase() = default;
    // All of `batch` in one transaction; throws std::runtime_error when it was not committed
    // (nothing of it is stored), CommitUnknown when that cannot be told.
    virtual void insert(const std::vector<const Report*>& batch) = 0;
    virtual std::vector<Report> all() = 0;          // in the order they were stored
    virtual std::vector<ReportTotal> totals() = 0;  // per package and action
    // Makes the call in progress, and every later one, fail at once: for a stop that cannot
    // wait for the database. Safe from any thread.
    virtual void interrupt() = 0;

    // "postgresql://..." or "postgres://...": that database; anything else: SQLite in `dataDir`.
    // `deadline` bounds each connection attempt and each statement. Throws std::runtime_error
    // when it cannot be opened.
    static std::unique_ptr<ReportDatabase> open(const std::string& url, const std::string& dataDir,
                                                std::chrono::milliseconds deadline);
};

}  // namespace server
