#pragma once
// Where the reports are kept: an SQLite file in the data folder, or a PostgreSQL database that
// several server processes share. One writer thread inserts; readers query from any thread.
// Beside the reports the database keeps their sums per day in `daily_totals`, updated in the
// transaction of each batch, so totals cost the same however many reports there are.
// Every call has a deadline: a database that is gone or hung makes a call fail in time, never
// wait for ever.

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/Report.h"

namespace server {

// The reports of one UTC day (days since 1970-01-01) for one app, promoted package and action.
struct DailyTotal {
    long long day = 0;
    std::string package, target, action;
    long long count = 0;
};

constexpr long long kMsPerDay = 86'400'000;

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
    virtual std::vector<ReportTotal> totals() = 0;  // per package and action, from the sums
    // The sums of the days from `fromDay` on, at most `limit` rows, by day.
    virtual std::vector<DailyTotal> dailyTotals(long long fromDay, int limit) = 0;
    // Makes the call in progress, and every later one, fail at once: for a stop that cannot
    // wait for the database. Safe from any thread.
    virtual void interrupt() = 0;

    // "postgresql://..." or "postgres://...": that database; anything else: SQLite in `dataDir`.
    // The batch summed per day, app, promoted package and action, in key order (so concurrent
    // writers update shared rows in the same order); `clean` maps each text as it is stored.
    static std::vector<DailyTotal> sumByDay(
        const std::vector<const Report*>& batch,
        const std::function<std::string(const std::string&)>& clean = {});

    // `deadline` bounds each connection attempt and each statement. Throws std::runtime_error
    // when it cannot be opened.
    static std::unique_ptr<ReportDatabase> open(const std::string& url, const std::string& dataDir,
                                                std::chrono::milliseconds deadline);
};

}  // namespace server
