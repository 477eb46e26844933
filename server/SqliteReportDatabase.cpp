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

    void bind(int index, const std::string& text) {
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
    void bind(int index, long long value) { sqlite3_bind_int64(stmt_, index, value); }
    bool step() {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(stmt_)));
    }
    std::string text(int column) {
        auto p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : "";
    }
    long long integer(int column) { return sqlite3_column_int64(stmt_, column); }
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
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error("cannot open " + path + ": " + message);
    }
    sqlite3_busy_handler(db_, &SqliteReportDatabase::onBusy, this);
    char* error = nullptr;
    // Write-ahead logging: a commit is one append; with synchronous=NORMAL a committed
    // transaction survives the process being killed (only a power cut may lose the last ones).
    sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr,
                 nullptr);
    if (sqlite3_exec(db_, kSchema, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        sqlite3_close(db_);
        throw std::runtime_error("cannot create the reports table: " + message);
    }
}

SqliteReportDatabase::~SqliteReportDatabase() {
    sqlite3_close(db_);
}

// Another process holds the lock: wait for it in short steps until the deadline, or not at all
// once the server is stopping.
int SqliteReportDatabase::onBusy(void* self, int attempt) {
    auto* database = static_cast<SqliteReportDatabase*>(self);
    const auto now = std::chrono::steady_clock::now();
    if (attempt == 0) database->busySince_ = now;
    if (database->interrupted_ || now - database->busySince_ >= database->deadline_) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return 1;
}

void SqliteReportDatabase::interrupt() {
    interrupted_ = true;
    sqlite3_interrupt(db_);
}

void SqliteReportDatabase::insert(const std::vector<const Report*>& batch) {
    std::lock_guard lock(mutex_);
    if (interrupted_) throw std::runtime_error("the server is stopping");
    // Without the transaction each insert below would commit on its own: a batch that failed
    // later would be partly stored and still answered as not stored.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db_));
    try {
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
        if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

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

std::vector<ReportTotal> SqliteReportDatabase::totals() {
    std::lock_guard lock(mutex_);
    Statement s(db_,
                "SELECT package, action, COUNT(*) FROM reports GROUP BY package, action"
                " ORDER BY package, action");
    std::vector<ReportTotal> totals;
    while (s.step())
        totals.push_back({s.text(0), s.text(1), s.integer(2)});
    return totals;
}

}  // namespace server
