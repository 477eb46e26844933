#include "server/PostgresReportDatabase.h"

#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "engine/base/Utf8.h"

namespace server {

namespace {
// The same columns as the SQLite table. Processes starting together create it under a lock,
// since two concurrent CREATE TABLE IF NOT EXISTS can still collide in the catalogue.
const char* kSchema =
    "SELECT pg_advisory_lock(7023);"
    "CREATE TABLE IF NOT EXISTS reports ("
    " id BIGSERIAL PRIMARY KEY, time_ms BIGINT NOT NULL, action TEXT NOT NULL,"
    " package TEXT NOT NULL, country TEXT NOT NULL, home INTEGER NOT NULL, list INTEGER NOT NULL,"
    " banner INTEGER NOT NULL, popup INTEGER NOT NULL, target TEXT NOT NULL, os TEXT NOT NULL,"
    " language TEXT NOT NULL, body TEXT NOT NULL);"
    // The sums per day, created with those of the reports already stored.
    "DO $$ BEGIN IF to_regclass('daily_totals') IS NULL THEN"
    " CREATE TABLE daily_totals (day BIGINT NOT NULL, package TEXT NOT NULL,"
    " target TEXT NOT NULL, action TEXT NOT NULL, count BIGINT NOT NULL,"
    " PRIMARY KEY (day, package, target, action));"
    " INSERT INTO daily_totals SELECT time_ms / 86400000, package, target, action, COUNT(*)"
    " FROM reports GROUP BY 1, 2, 3, 4;"
    " END IF; END $$;"
    "SELECT pg_advisory_unlock(7023);";

const char* kAddToDay =
    "INSERT INTO daily_totals (day, package, target, action, count) VALUES ($1,$2,$3,$4,$5)"
    " ON CONFLICT (day, package, target, action)"
    " DO UPDATE SET count = daily_totals.count + excluded.count";

void check(const PGresult* result, ExecStatusType wanted) {
    if (PQresultStatus(result) != wanted) throw std::runtime_error(PQresultErrorMessage(result));
}

// Only where the connection goes: the address may carry a password, which is never printed.
std::string describe(PGconn* db) {
    const char* host = PQhost(db);
    const char* name = PQdb(db);
    return std::string(name ? name : "?") + " on " + (host ? host : "?") + ":" +
           (PQport(db) ? PQport(db) : "?");
}

// Text fields as PostgreSQL takes them: valid UTF-8 without NUL bytes (one field it refused
// would fail the whole batch of other clients' reports).
std::string storable(const std::string& text) {
    std::string out = engine::Utf8::sanitized(text);
    // A NUL is valid UTF-8, so it needs its own step. The parameters are also passed as C strings,
    // which would end at the first NUL.
    out.erase(std::remove(out.begin(), out.end(), '\0'), out.end());
    return out;
}
}  // namespace

void PostgresReportDatabase::ResultDeleter::operator()(pg_result* result) const {
    PQclear(result);
}

PostgresReportDatabase::PostgresReportDatabase(const std::string& url,
                                               std::chrono::milliseconds deadline)
    : url_(url), deadline_(deadline) {
    connect();
    try {
        execute(kSchema);
    } catch (const std::exception& e) {
        drop();
        throw std::runtime_error("cannot create the reports table: " + std::string(e.what()));
    }
    std::fprintf(stderr, "gamepack-server: reports in PostgreSQL database %s\n",
                 describe(db_).c_str());
}

PostgresReportDatabase::~PostgresReportDatabase() {
    drop();
}

void PostgresReportDatabase::interrupt() {
    interrupted_ = true;
}

void PostgresReportDatabase::drop() {
    PQfinish(db_);
    db_ = nullptr;
}

// Connects unless connected, within the deadline; the server is told to give up on a statement
// past the deadline too (one waiting for a lock held elsewhere).
void PostgresReportDatabase::connect() {
    if (db_ && PQstatus(db_) == CONNECTION_OK) return;
    drop();
    if (interrupted_) throw std::runtime_error("the server is stopping");
    const char* keys[] = {"dbname", "client_encoding", nullptr};
    const char* values[] = {url_.c_str(), "UTF8", nullptr};
    db_ = PQconnectStartParams(keys, values, 1);
    const auto deadline = Clock::now() + deadline_;
    for (PostgresPollingStatusType state = PGRES_POLLING_WRITING; state != PGRES_POLLING_OK;) {
        if (!db_ || PQstatus(db_) == CONNECTION_BAD) {
            const std::string message = db_ ? PQerrorMessage(db_) : "out of memory";
            drop();
            throw std::runtime_error("cannot connect to the PostgreSQL database: " + message);
        }
        waitFor(state == PGRES_POLLING_READING ? POLLIN : POLLOUT, deadline);
        state = PQconnectPoll(db_);
    }
    PQsetnonblocking(db_, 1);
    execute(("SET statement_timeout = " + std::to_string(deadline_.count())).c_str());
}

// Until the socket is ready, the deadline passes (the connection is dropped: the server may be
// hung) or the server is stopping.
void PostgresReportDatabase::waitFor(short events, Clock::time_point deadline) {
    using namespace std::chrono;
    for (;;) {
        const auto left = duration_cast<milliseconds>(deadline - Clock::now()).count();
        if (interrupted_ || left <= 0) {
            drop();
            throw std::runtime_error(interrupted_ ? "the server is stopping"
                                                  : "the database did not answer in time");
        }
        pollfd socket{PQsocket(db_), events, 0};
        // Short slices, so a stop is noticed soon whatever the database does.
        const int ready = ::poll(&socket, 1, static_cast<int>(std::min<long long>(left, 50)));
        if (ready > 0) return;
        if (ready < 0 && errno != EINTR) {
            drop();
            throw std::runtime_error("lost the connection to the database");
        }
    }
}

// One statement (or several without parameters), its last result; throws when the connection
// fails or the deadline passes, and returns an error result as it is.
PostgresReportDatabase::Result PostgresReportDatabase::run(const char* sql, int count,
                                                           const char* const* params) {
    connect();
    const auto deadline = Clock::now() + deadline_;
    const auto fail = [this]() {
        const std::string message = db_ ? PQerrorMessage(db_) : "no connection";
        drop();
        return std::runtime_error(message);
    };
    const int sent = count == 0
                         ? PQsendQuery(db_, sql)
                         : PQsendQueryParams(db_, sql, count, nullptr, params, nullptr, nullptr, 0);
    if (!sent) throw fail();
    for (int unsent; (unsent = PQflush(db_)) != 0;) {
        if (unsent < 0) throw fail();
        waitFor(POLLIN | POLLOUT, deadline);
        if (!PQconsumeInput(db_)) throw fail();
    }
    Result last;
    for (;;) {
        while (PQisBusy(db_)) {
            waitFor(POLLIN, deadline);
            if (!PQconsumeInput(db_)) throw fail();
        }
        PGresult* next = PQgetResult(db_);
        if (!next) break;
        last.reset(next);
    }
    if (!last) throw fail();
    return last;
}

void PostgresReportDatabase::execute(const char* sql) {
    Result result = run(sql);
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw std::runtime_error(PQresultErrorMessage(result.get()));
}

// After a COMMIT whose answer never came: asks, on a fresh connection, what became of the
// transaction. Nullopt when that cannot be learnt either.
std::optional<bool> PostgresReportDatabase::committedAfterAll(const std::string& transaction) {
    try {
        const char* params[] = {transaction.c_str()};
        Result result = run("SELECT txid_status($1)", 1, params);
        check(result.get(), PGRES_TUPLES_OK);
        const std::string status = PQgetvalue(result.get(), 0, 0);
        if (status == "committed") return true;
        if (status == "aborted") return false;
        return std::nullopt;  // still in progress
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void PostgresReportDatabase::insert(const std::vector<const Report*>& batch) {
    std::lock_guard lock(mutex_);
    execute("BEGIN");
    std::string transaction;
    try {
        Result id = run("SELECT txid_current()");
        check(id.get(), PGRES_TUPLES_OK);
        transaction = PQgetvalue(id.get(), 0, 0);
        for (const Report* report : batch) {
            const Report& r = *report;
            const std::string values[] = {
                std::to_string(r.timeMs), storable(r.action),      storable(r.package),
                storable(r.country),      std::to_string(r.home),  std::to_string(r.list),
                std::to_string(r.banner), std::to_string(r.popup), storable(r.target),
                storable(r.os),           storable(r.language),    storable(r.body)};
            const char* params[12];
            for (int i = 0; i < 12; ++i)
                params[i] = values[i].c_str();
            Result result =
                run("INSERT INTO reports (time_ms, action, package, country, home, list, banner,"
                    " popup, target, os, language, body)"
                    " VALUES ($1,$2,$3,$4,$5,$6,$7,$8,$9,$10,$11,$12)",
                    12, params);
            check(result.get(), PGRES_COMMAND_OK);
        }
        addToDays(batch);
    } catch (...) {
        // A dropped connection has taken its transaction with it.
        if (db_) {
            try {
                run("ROLLBACK");
            } catch (const std::exception&) {
            }
        }
        throw;
    }
    Result committed;
    try {
        committed = run("COMMIT");
    } catch (const std::exception& e) {
        const std::optional<bool> stored = committedAfterAll(transaction);
        if (stored == true) return;
        if (stored == false) throw;
        throw CommitUnknown(std::string("no answer to the commit: ") + e.what());
    }
    check(committed.get(), PGRES_COMMAND_OK);
}

// Inside the batch's transaction; the rows in key order, so servers sharing the database lock
// the rows they both touch in the same order and never deadlock.
void PostgresReportDatabase::addToDays(const std::vector<const Report*>& batch) {
    for (const DailyTotal& t : sumByDay(batch, storable)) {
        const std::string values[] = {std::to_string(t.day), t.package, t.target, t.action,
                                      std::to_string(t.count)};
        const char* params[5];
        for (int i = 0; i < 5; ++i)
            params[i] = values[i].c_str();
        Result result = run(kAddToDay, 5, params);
        check(result.get(), PGRES_COMMAND_OK);
    }
}

std::vector<Report> PostgresReportDatabase::all() {
    std::lock_guard lock(mutex_);
    Result result =
        run("SELECT time_ms, action, package, country, home, list, banner, popup,"
            " target, os, language, body FROM reports ORDER BY id");
    check(result.get(), PGRES_TUPLES_OK);
    std::vector<Report> reports;
    const auto text = [&](int row, int column) {
        return std::string(PQgetvalue(result.get(), row, column),
                           size_t(PQgetlength(result.get(), row, column)));
    };
    for (int row = 0; row < PQntuples(result.get()); ++row) {
        Report r;
        r.timeMs = std::stoll(text(row, 0));
        r.action = text(row, 1);
        r.package = text(row, 2);
        r.country = text(row, 3);
        r.home = std::stoi(text(row, 4));
        r.list = std::stoi(text(row, 5));
        r.banner = std::stoi(text(row, 6));
        r.popup = std::stoi(text(row, 7));
        r.target = text(row, 8);
        r.os = text(row, 9);
        r.language = text(row, 10);
        r.body = text(row, 11);
        reports.push_back(std::move(r));
    }
    return reports;
}

std::vector<ReportTotal> PostgresReportDatabase::totals() {
    std::lock_guard lock(mutex_);
    Result result =
        run("SELECT package, action, SUM(count) FROM daily_totals"
            " GROUP BY package, action ORDER BY package, action");
    check(result.get(), PGRES_TUPLES_OK);
    std::vector<ReportTotal> totals;
    for (int row = 0; row < PQntuples(result.get()); ++row)
        totals.push_back({PQgetvalue(result.get(), row, 0), PQgetvalue(result.get(), row, 1),
                          std::stoll(PQgetvalue(result.get(), row, 2))});
    return totals;
}

std::vector<DailyTotal> PostgresReportDatabase::dailyTotals(long long fromDay, int limit) {
    std::lock_guard lock(mutex_);
    const std::string values[] = {std::to_string(fromDay), std::to_string(limit)};
    const char* params[] = {values[0].c_str(), values[1].c_str()};
    Result result =
        run("SELECT day, package, target, action, count FROM daily_totals"
            " WHERE day >= $1 ORDER BY day, package, target, action LIMIT $2",
            2, params);
    check(result.get(), PGRES_TUPLES_OK);
    std::vector<DailyTotal> totals;
    const auto text = [&](int row, int column) { return PQgetvalue(result.get(), row, column); };
    for (int row = 0; row < PQntuples(result.get()); ++row)
        totals.push_back({std::stoll(text(row, 0)), text(row, 1), text(row, 2), text(row, 3),
                          std::stoll(text(row, 4))});
    return totals;
}

}  // namespace server
