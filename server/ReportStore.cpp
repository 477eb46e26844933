#include "server/ReportStore.h"

#include <sqlite3.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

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

bool readInt(const std::map<std::string, std::string>& form, const char* key, int& out) {
    auto it = form.find(key);
    if (it == form.end()) return false;
    const std::string& s = it->second;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

bool readText(const std::map<std::string, std::string>& form, const char* key, std::string& out) {
    auto it = form.find(key);
    if (it == form.end()) return false;
    out = it->second;
    return true;
}
}  // namespace

ReportStore::ReportStore(const std::string& dataDir) {
    std::filesystem::create_directories(dataDir);
    std::string path = (std::filesystem::path(dataDir) / "reports.sqlite").string();
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error("cannot open " + path + ": " + message);
    }
    sqlite3_busy_timeout(db_, 5000);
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
    writer_ = std::thread([this] { writeLoop(); });
}

ReportStore::~ReportStore() {
    close();
    sqlite3_close(db_);
}

void ReportStore::close() {
    {
        std::lock_guard lock(queueMutex_);
        closing_ = true;
    }
    queued_.notify_all();
    if (writer_.joinable()) writer_.join();
}

bool ReportStore::fromForm(const std::string& action,
                           const std::map<std::string, std::string>& form, Report& out,
                           std::string& error) {
    out = Report{};
    out.action = action;
    const char* targetKey = action == "click" ? "click_package" : "popup_package";
    bool ok = readText(form, "package", out.package) && readText(form, "country", out.country) &&
              readInt(form, "home", out.home) && readInt(form, "list", out.list) &&
              readInt(form, "banner", out.banner) && readInt(form, "popup", out.popup) &&
              readText(form, targetKey, out.target) && readText(form, "os", out.os) &&
              readText(form, "language", out.language);
    if (!ok)
        error = std::string(
                    "missing or malformed field (expects package, country, home, list, "
                    "banner, popup, ") +
                targetKey + ", os, language)";
    return ok;
}

void ReportStore::add(Report report, Committed committed) {
    {
        std::lock_guard lock(queueMutex_);
        if (!closing_) {
            queue_.push_back({std::move(report), std::move(committed)});
            queued_.notify_one();
            return;
        }
    }
    committed(false);
}

bool ReportStore::add(const Report& report) {
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    bool done = false, stored = false;
    add(report, [&](bool ok) {
        std::lock_guard lock(doneMutex);
        stored = ok;
        done = true;
        doneSignal.notify_one();
    });
    std::unique_lock lock(doneMutex);
    doneSignal.wait(lock, [&] { return done; });
    return stored;
}

void ReportStore::writeLoop() {
    for (;;) {
        std::vector<Pending> batch;
        {
            std::unique_lock lock(queueMutex_);
            queued_.wait(lock, [this] { return closing_ || !queue_.empty(); });
            if (queue_.empty()) return;  // closing with nothing left
            batch.swap(queue_);
        }
        const bool stored = commit(batch);
        for (const Pending& pending : batch)
            pending.committed(stored);
    }
}

bool ReportStore::commit(const std::vector<Pending>& batch) {
    std::lock_guard lock(dbMutex_);
    try {
        sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        Statement s(db_,
                    "INSERT INTO reports (time_ms, action, package, country, home, list, banner,"
                    " popup, target, os, language, body) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
        for (const Pending& pending : batch) {
            const Report& r = pending.report;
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
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gamepack-server: %zu reports not stored: %s\n", batch.size(),
                     e.what());
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
}

std::vector<Report> ReportStore::all() {
    std::lock_guard lock(dbMutex_);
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

std::vector<ReportTotal> ReportStore::totals() {
    std::lock_guard lock(dbMutex_);
    Statement s(db_,
                "SELECT package, action, COUNT(*) FROM reports GROUP BY package, action"
                " ORDER BY package, action");
    std::vector<ReportTotal> totals;
    while (s.step())
        totals.push_back({s.text(0), s.text(1), s.integer(2)});
    return totals;
}

}  // namespace server
