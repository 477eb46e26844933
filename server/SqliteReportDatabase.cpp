/*
 * Stores reports in an SQLite file and keeps a running count per day, package, target and action
 * beside them, so totals need no scan of the reports. insert() writes both in one transaction on
 * the first connection, which all() shares under the same mutex. totals() and dailyTotals() use a
 * second, read-only connection with its own mutex. Both connections wait for locks through one
 * busy handler, bounded by the deadline. interrupt() ends those waits and running statements, and
 * makes later inserts and sum queries fail.
 */
#include "server/SqliteReportDatabase.h"

#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>
#include <thread>

namespace server {

namespace {
const char* kSchema =
    "CREATE TABLE IF NOT EXISTS reports ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, time_ms INTEGER NOT NULL, action TEXT NOT NULL,"
    " package TEXT NOT NULL, country TEXT NOT NULL, home INTEGER NOT NULL, list INTEGER NOT NULL,"
    " banner INTEGER NOT NULL, popup INTEGER NOT NULL, target TEXT NOT NULL, os TEXT NOT NULL,"
    " language TEXT NOT NULL, body TEXT NOT NULL);";

// Created with the sums of the reports already stored, in one transaction with the check, so a
// file from before the sums existed starts with exact totals.
const char* kDailyTotalsExist =
    "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'daily_totals'";
// The day is a whole-number division of milliseconds since the epoch by the length of a day:
// 172800005 / 86400000 gives day 2. The primary key is also what the upsert below relies on to
// find an existing row.
const char* kDailyTotalsSchema =
    "CREATE TABLE daily_totals (day INTEGER NOT NULL, package TEXT NOT NULL,"
    " target TEXT NOT NULL, action TEXT NOT NULL, count INTEGER NOT NULL,"
    " PRIMARY KEY (day, package, target, action));"
    "INSERT INTO daily_totals SELECT time_ms / 86400000, package, target, action, COUNT(*)"
    " FROM reports GROUP BY 1, 2, 3, 4;";
// Adds to the count when the row exists: a stored 5 and a new 3 become 8. `excluded` is the row
// that could not be inserted.
const char* kAddToDay =
    "INSERT INTO daily_totals (day, package, target, action, count) VALUES (?,?,?,?,?)"
    " ON CONFLICT (day, package, target, action) DO UPDATE SET count = count + excluded.count";

// For statements without results. SQLite allocates the message, so it is copied before being freed
// and thrown.
void execute(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

// SQLite usually hands back a connection even when opening fails. It carries the error message and
// must still be closed; it is null only when memory ran out.
sqlite3* openFile(const std::string& path, int flags) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + path + ": " + message);
    }
    return db;
}

// A prepared statement that finalizes itself.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1, while the columns read below count from 0. SQLITE_TRANSIENT makes
    // SQLite copy the text, so the string need not outlive the call.
    void bind(int index, const std::string& text) {
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
    void bind(int index, long long value) { sqlite3_bind_int64(stmt_, index, value); }
    // True while there is a row to read, false when the statement has finished. Every other
    // result, a lock wait that timed out or an interrupt included, becomes an exception.
    bool step() {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(stmt_)));
    }
    // The text is fetched before its length, because fetching may convert the value and change the
    // byte count. A NULL column gives an empty string.
    std::string text(int column) {
        auto p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : "";
    }
    long long integer(int column) { return sqlite3_column_int64(stmt_, column); }
    // Needed between two runs of the same statement: SQLite refuses new bindings on one that has
    // been stepped and not reset.
    void reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

SqliteReportDatabase::SqliteReportDatabase(const std::string& dataDir,
                                           std::chrono::milliseconds deadline)
    : deadline_(deadline) {
    std::filesystem::create_directories(dataDir);
    std::string path = (std::filesystem::path(dataDir) / "reports.sqlite").string();
    db_ = openFile(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // Set before the first statement, so that the switch to write-ahead logging already waits for
    // a lock.
    waitWhenBusy(db_, writerWait_);
    // Write-ahead logging: a commit is one append; with synchronous=NORMAL a committed
    // transaction survives the process being killed (only a power cut may lose the last ones).
    sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr,
                 nullptr);
    try {
        createSchema();
        // Opened only after the schema is in place, since a read-only connection could create
        // neither the file nor the tables.
        sums_ = openFile(path, SQLITE_OPEN_READONLY);
        waitWhenBusy(sums_, sumsWait_);
    } catch (const std::exception& e) {
        // The destructor doesn't run when a constructor throws, so the first connection is closed
        // here; openFile() has already closed a second one that failed.
        sqlite3_close(db_);
        throw std::runtime_error("cannot create the reports table: " + std::string(e.what()));
    }
}

void SqliteReportDatabase::createSchema() {
    execute(db_, kSchema);
    // Takes the write lock before looking. Two processes starting on the same file therefore can't
    // both find the table missing and both try to create and fill it.
    execute(db_, "BEGIN IMMEDIATE");
    try {
        Statement exists(db_, kDailyTotalsExist);
        if (exists.step() && exists.integer(0) == 0) execute(db_, kDailyTotalsSchema);
        execute(db_, "COMMIT");
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

SqliteReportDatabase::~SqliteReportDatabase() {
    sqlite3_close(sums_);
    sqlite3_close(db_);
}

void SqliteReportDatabase::waitWhenBusy(sqlite3* db, BusyWait& wait) {
    sqlite3_busy_handler(db, &SqliteReportDatabase::onBusy, &wait);
}

// Another process holds the lock: wait for it in short steps until the deadline, or not at all
// once the server is stopping.
int SqliteReportDatabase::onBusy(void* waiting, int attempt) {
    auto* wait = static_cast<BusyWait*>(waiting);
    const auto now = std::chrono::steady_clock::now();
    // SQLite counts attempts from 0 for each new wait, so the clock restarts here and one slow
    // lock does not shorten the next wait.
    if (attempt == 0) wait->since = now;
    // Returning 0 makes the waiting statement fail as busy, which its caller turns into an
    // exception; returning 1 makes SQLite try again.
    if (wait->database->interrupted_ || now - wait->since >= wait->database->deadline_) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return 1;
}

// Called while other threads may be inside a statement, so it takes no mutex: the running call
// holds it. The flag is set first, because sqlite3_interrupt only reaches statements already
// running, while the flag also stops the busy handler and later calls. It is never cleared.
void SqliteReportDatabase::interrupt() {
    interrupted_ = true;
    sqlite3_interrupt(db_);
    if (sums_) sqlite3_interrupt(sums_);
}

void SqliteReportDatabase::failIfInterrupted() const {
    if (interrupted_) throw std::runtime_error("the server is stopping");
}

void SqliteReportDatabase::insert(const std::vector<const Report*>& batch) {
    std::lock_guard lock(mutex_);
    // Checked after the lock is taken, so a call that queued behind another one notices a stop
    // that came meanwhile.
    failIfInterrupted();
    // Without the transaction each insert below would commit on its own: a batch that failed
    // later would be partly stored and still answered as not stored.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db_));
    try {
        // Both statements live inside the try block, so they are finalized before the handler
        // rolls back.
        Statement s(db_,
                    "INSERT INTO reports (time_ms, action, package, country, home, list, banner,"
                    " popup, target, os, language, body) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
        for (const Report* report : batch) {
            const Report& r = *report;
            s.bind(1, r.timeMs);
            s.bind(2, r.action);
            s.bind(3, r.package);
            s.bind(4, r.country);
            s.bind(5, static_cast<long long>(r.home));
            s.bind(6, static_cast<long long>(r.list));
            s.bind(7, static_cast<long long>(r.banner));
            s.bind(8, static_cast<long long>(r.popup));
            s.bind(9, r.target);
            s.bind(10, r.os);
            s.bind(11, r.language);
            s.bind(12, r.body);
            s.step();
            s.reset();
        }
        // The sums change in the same transaction as the rows, so a reader never sees one without
        // the other and the counts stay exact after a failure.
        Statement add(db_, kAddToDay);
        for (const DailyTotal& t : sumByDay(batch)) {
            add.bind(1, t.day);
            add.bind(2, t.package);
            add.bind(3, t.target);
            add.bind(4, t.action);
            add.bind(5, t.count);
            add.step();
            add.reset();
        }
        if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
    } catch (...) {
        // Its result is ignored because SQLite may have rolled back by itself after some errors.
        // The first exception is the one passed on.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// Loads the whole table in the order of insertion, and holds up insert() for as long as that
// takes.
std::vector<Report> SqliteReportDatabase::all() {
    std::lock_guard lock(mutex_);
    Statement s(db_,
                "SELECT time_ms, action, package, country, home, list, banner, popup, target, os,"
                " language, body FROM reports ORDER BY id");
    std::vector<Report> reports;
    while (s.step()) {
        Report r;
        r.timeMs = s.integer(0);
        r.action = s.text(1);
        r.package = s.text(2);
        r.country = s.text(3);
        r.home = static_cast<int>(s.integer(4));
        r.list = static_cast<int>(s.integer(5));
        r.banner = static_cast<int>(s.integer(6));
        r.popup = static_cast<int>(s.integer(7));
        r.target = s.text(8);
        r.os = s.text(9);
        r.language = s.text(10);
        r.body = s.text(11);
        reports.push_back(std::move(r));
    }
    return reports;
}

// Sums over days and targets: 3 shows of a package on one day and 4 on the next give one row with
// 7.
std::vector<ReportTotal> SqliteReportDatabase::totals() {
    std::lock_guard lock(sumsMutex_);
    failIfInterrupted();
    Statement s(sums_,
                "SELECT package, action, SUM(count) FROM daily_totals GROUP BY package, action"
                " ORDER BY package, action");
    std::vector<ReportTotal> totals;
    while (s.step())
        totals.push_back({s.text(0), s.text(1), s.integer(2)});
    return totals;
}

// `fromDay` is included. Rows come oldest first, so a limit that is reached cuts off the latest
// days; SQLite takes a negative limit as none.
std::vector<DailyTotal> SqliteReportDatabase::dailyTotals(long long fromDay, int limit) {
    std::lock_guard lock(sumsMutex_);
    failIfInterrupted();
    Statement s(sums_,
                "SELECT day, package, target, action, count FROM daily_totals WHERE day >= ?"
                " ORDER BY day, package, target, action LIMIT ?");
    s.bind(1, fromDay);
    s.bind(2, static_cast<long long>(limit));
    std::vector<DailyTotal> totals;
    while (s.step())
        totals.push_back({s.integer(0), s.text(1), s.text(2), s.text(3), s.integer(4)});
    return totals;
}

}  // namespace server
