#include "server/PostgresReportDatabase.h"

#include <libpq-fe.h>

#include <algorithm>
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

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

void check(PGconn* db, const Result& result, ExecStatusType wanted) {
    if (!result || PQresultStatus(result.get()) != wanted)
        throw std::runtime_error(result ? PQresultErrorMessage(result.get()) : PQerrorMessage(db));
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
    out.erase(std::remove(out.begin(), out.end(), '\0'), out.end());
    return out;
}
}  // namespace

PostgresReportDatabase::PostgresReportDatabase(const std::string& url) : url_(url) {
    db_ = PQconnectdb(url.c_str());
    if (PQstatus(db_) != CONNECTION_OK) {
        std::string message = PQerrorMessage(db_);
        PQfinish(db_);
        throw std::runtime_error("cannot connect to the PostgreSQL database: " + message);
    }
    PQsetClientEncoding(db_, "UTF8");
    try {
        execute(kSchema);
    } catch (const std::exception& e) {
        PQfinish(db_);
        throw std::runtime_error("cannot create the reports table: " + std::string(e.what()));
    }
    std::fprintf(stderr, "gamepack-server: reports in PostgreSQL database %s\n",
                 describe(db_).c_str());
}

PostgresReportDatabase::~PostgresReportDatabase() {
    PQfinish(db_);
}

void PostgresReportDatabase::execute(const char* sql) {
    Result result(PQexec(db_, sql));
    if (!result) throw std::runtime_error(PQerrorMessage(db_));
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw std::runtime_error(PQresultErrorMessage(result.get()));
}

// A database restart drops the connection: the next batch tries once to connect again.
void PostgresReportDatabase::reconnectIfLost() {
    if (PQstatus(db_) != CONNECTION_OK) PQreset(db_);
}

void PostgresReportDatabase::insert(const std::vector<const Report*>& batch) {
    std::lock_guard lock(mutex_);
    reconnectIfLost();
    execute("BEGIN");
    try {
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
            Result result(PQexecParams(
                db_,
                "INSERT INTO reports (time_ms, action, package, country, home, list, banner,"
                " popup, target, os, language, body)"
                " VALUES ($1,$2,$3,$4,$5,$6,$7,$8,$9,$10,$11,$12)",
                12, nullptr, params, nullptr, nullptr, 0));
            check(db_, result, PGRES_COMMAND_OK);
        }
        addToDays(batch);
        execute("COMMIT");
    } catch (...) {
        Result(PQexec(db_, "ROLLBACK"));
        throw;
    }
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
        Result result(PQexecParams(db_, kAddToDay, 5, nullptr, params, nullptr, nullptr, 0));
        check(db_, result, PGRES_COMMAND_OK);
    }
}

std::vector<Report> PostgresReportDatabase::all() {
    std::lock_guard lock(mutex_);
    reconnectIfLost();
    Result result(PQexec(db_,
                         "SELECT time_ms, action, package, country, home, list, banner, popup,"
                         " target, os, language, body FROM reports ORDER BY id"));
    check(db_, result, PGRES_TUPLES_OK);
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
    reconnectIfLost();
    Result result(PQexec(db_,
                         "SELECT package, action, SUM(count) FROM daily_totals"
                         " GROUP BY package, action ORDER BY package, action"));
    check(db_, result, PGRES_TUPLES_OK);
    std::vector<ReportTotal> totals;
    for (int row = 0; row < PQntuples(result.get()); ++row)
        totals.push_back({PQgetvalue(result.get(), row, 0), PQgetvalue(result.get(), row, 1),
                          std::stoll(PQgetvalue(result.get(), row, 2))});
    return totals;
}

std::vector<DailyTotal> PostgresReportDatabase::dailyTotals(long long fromDay, int limit) {
    std::lock_guard lock(mutex_);
    reconnectIfLost();
    const std::string values[] = {std::to_string(fromDay), std::to_string(limit)};
    const char* params[] = {values[0].c_str(), values[1].c_str()};
    Result result(PQexecParams(db_,
                               "SELECT day, package, target, action, count FROM daily_totals"
                               " WHERE day >= $1 ORDER BY day, package, target, action LIMIT $2",
                               2, nullptr, params, nullptr, nullptr, 0));
    check(db_, result, PGRES_TUPLES_OK);
    std::vector<DailyTotal> totals;
    const auto text = [&](int row, int column) { return PQgetvalue(result.get(), row, column); };
    for (int row = 0; row < PQntuples(result.get()); ++row)
        totals.push_back({std::stoll(text(row, 0)), text(row, 1), text(row, 2), text(row, 3),
                          std::stoll(text(row, 4))});
    return totals;
}

}  // namespace server
