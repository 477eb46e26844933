#pragma once
// The "show" and "click" reports, kept in a ReportDatabase (SQLite in the data folder unless a
// PostgreSQL address is given). Reports are written by one thread in group commits: whatever
// arrived while the last transaction was committing goes into the next one, and each report is
// acknowledged only once its transaction is committed, so a kill at any moment loses no
// acknowledged report; "not stored" is said only of a batch of which nothing was stored.
// The totals are read on a thread of their own: neither kind of database work ever runs on a
// thread that serves connections, and a database that hangs costs each call its deadline.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/Report.h"
#include "server/ReportDatabase.h"

namespace server {

class ReportStore {
  public:
    // Opens the database (see ReportDatabase::open); throws std::runtime_error on failure.
    explicit ReportStore(const std::string& dataDir, const std::string& databaseUrl = "",
                         std::chrono::milliseconds deadline = std::chrono::milliseconds(2000));
    ~ReportStore();
    ReportStore(const ReportStore&) = delete;
    ReportStore& operator=(const ReportStore&) = delete;

    // Builds a report from a form body; nullopt-like false when fields are missing or wrong.
    static bool fromForm(const std::string& action, const std::map<std::string, std::string>& form,
                         Report& out, std::string& error);

    enum class Outcome { Stored, NotStored, Unknown };
    using Committed = std::function<void(Outcome)>;  // called on the writer thread
    void add(Report report, Committed committed);
    bool add(const Report& report);  // waits for the commit
    std::vector<Report> all();
    std::vector<ReportTotal> totals();  // per package and action
    // The totals, read on the reader thread; nullopt when the database could not answer.
    // Requests waiting together are answered by one query.
    using Totals = std::function<void(std::optional<std::vector<ReportTotal>>)>;
    void totals(Totals answer);
    std::vector<DailyTotal> dailyTotals(long long fromDay, int limit) {
        return db_->dailyTotals(fromDay, limit);
    }
    // Runs `job` on the reader thread, where it may call the database (totals(), dailyTotals()),
    // with `open` true; with false, and on the caller's thread, once the store is closing.
    using Read = std::function<void(bool open)>;
    void read(Read job);
    // Commits what is queued and stops; later adds are refused. A database that does not let
    // that finish within a second is interrupted, so the stop takes about that long at most.
    void close();

  private:
    struct Pending {
        Report report;
        Committed committed;
    };
    void writeLoop();
    void readLoop();
    void answerTotals(const std::vector<Totals>& waiting);
    template <typename Job>
    bool queueForReader(std::vector<Job>& wanted, Job& job);
    Outcome commit(const std::vector<Pending>& batch);

    std::unique_ptr<ReportDatabase> db_;
    std::mutex queueMutex_;
    std::condition_variable queued_;
    std::vector<Pending> queue_;
    std::vector<Totals> totalsWanted_;
    std::vector<Read> readsWanted_;
    std::condition_variable totalsQueued_;  // totals or other reads wanted
    bool closing_ = false;
    int threadsRunning_ = 0;
    std::condition_variable threadEnded_;
    std::thread writer_, reader_;
};

}  // namespace server
