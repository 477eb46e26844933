#pragma once
// The reports in a PostgreSQL database (libpq), with the same table as the SQLite file, so
// that several server processes can share one store. Each batch is one transaction. Every call
// waits on the socket itself with a deadline, so a server that went away or stopped answering
// costs a call its deadline; the connection is then dropped, and the next call connects afresh.

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

#include "server/ReportDatabase.h"

struct pg_conn;
struct pg_result;

namespace server {

class PostgresReportDatabase : public ReportDatabase {
  public:
    // `url` as libpq takes it ("postgresql://user@host:port/db"); throws when it cannot connect.
    PostgresReportDatabase(const std::string& url, std::chrono::milliseconds deadline);
    ~PostgresReportDatabase() override;

    void insert(const std::vector<const Report*>& batch) override;
    std::vector<Report> all() override;
    std::vector<ReportTotal> totals() override;
    std::vector<DailyTotal> dailyTotals(long long fromDay, int limit) override;
    void interrupt() override;

  private:
    struct ResultDeleter {
        void operator()(pg_result* result) const;
    };
    using Result = std::unique_ptr<pg_result, ResultDeleter>;
    using Clock = std::chrono::steady_clock;

    void execute(const char* sql);
    Result run(const char* sql, int count = 0, const char* const* params = nullptr);
    void connect();
    void drop();
    void waitFor(short events, Clock::time_point deadline);
    std::optional<bool> committedAfterAll(const std::string& transaction);
    void addToDays(const std::vector<const Report*>& batch);

    std::mutex mutex_;  // one connection for the writer and the readers
    pg_conn* db_ = nullptr;
    std::string url_;
    std::chrono::milliseconds deadline_;
    std::atomic<bool> interrupted_{false};
};

}  // namespace server
