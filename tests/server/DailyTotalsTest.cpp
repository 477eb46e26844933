// The sums per day kept beside the reports: equal to the rows they sum after every batch, in
// SQLite and in PostgreSQL, and filled from the rows already there when a database from before
// them is opened.

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "PostgresInstance.h"
#include "server/ReportDatabase.h"

namespace {

using server::DailyTotal;
using server::kMsPerDay;
using server::Report;
using server::ReportDatabase;

PostgresInstance& postgres() {
    static PostgresInstance instance;
    return instance;
}

using Key = std::tuple<long long, std::string, std::string, std::string>;

std::map<Key, long long> countRows(ReportDatabase& db) {
    std::map<Key, long long> counts;
    for (const Report& r : db.all())
        ++counts[{r.timeMs / kMsPerDay, r.package, r.target, r.action}];
    return counts;
}

std::map<Key, long long> sums(ReportDatabase& db, long long fromDay = 0) {
    std::map<Key, long long> out;
    for (const DailyTotal& t : db.dailyTotals(fromDay, 10'000))
        out[{t.day, t.package, t.target, t.action}] = t.count;
    return out;
}

Report report(const std::string& action, const std::string& target, long long day, int ms = 0) {
    Report r;
    r.action = action;
    r.package = "com.app";
    r.target = target;
    r.country = r.language = "english";
    r.os = "android";
    r.timeMs = day * kMsPerDay + ms;
    return r;
}

// Reports over three days, two promoted packages and both actions, in a few batches: the
// edges of a day (its first and last millisecond) land on their own day.
std::vector<std::vector<Report>> batches() {
    const long long today = 20'000;
    return {
        {report("show", "com.a", today - 2), report("show", "com.a", today - 2, kMsPerDay - 1),
         report("click", "com.a", today - 2)},
        {report("show", "com.b", today - 1), report("show", "com.a", today - 1)},
        {report("show", "com.a", today), report("show", "com.a", today),
         report("click", "com.b", today), report("show", "com.b", today - 2)},
        // A text PostgreSQL would refuse as it came (not UTF-8) is summed as it is stored.
        {report("show", std::string("com.\xff", 5), today)},
    };
}

void insertAll(ReportDatabase& db) {
    for (const auto& batch : batches()) {
        std::vector<const Report*> pointers;
        for (const Report& r : batch)
            pointers.push_back(&r);
        db.insert(pointers);
    }
}

class DailyTotals : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        dir_ =
            std::filesystem::temp_directory_path() / ("daily-totals-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        if (postgresql() && !postgres().running()) GTEST_SKIP() << postgres().whyNot();
        // Each case starts from an empty database, also when they share one server.
        if (postgresql())
            execute(
                "DROP TABLE IF EXISTS reports, daily_totals;"
                "DROP FUNCTION IF EXISTS refuse CASCADE;");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    bool postgresql() const { return std::string(GetParam()) == "postgresql"; }
    std::unique_ptr<ReportDatabase> open() {
        return ReportDatabase::open(postgresql() ? postgres().url() : "", dir_.string(),
                                    std::chrono::milliseconds(2000));
    }
    void execute(const std::string& sql) {
        if (postgresql()) {
            PGconn* db = PQconnectdb(postgres().url().c_str());
            PQclear(PQexec(db, sql.c_str()));
            PQfinish(db);
        } else {
            sqlite3* db = nullptr;
            sqlite3_open((dir_ / "reports.sqlite").c_str(), &db);
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
    }
    // The reports table as it was before the sums existed, with the rows of `batches()`.
    void createOldDatabase() {
        std::string sql =
            std::string("CREATE TABLE reports (id ") + (postgresql() ? "BIGSERIAL" : "INTEGER") +
            " PRIMARY KEY, time_ms BIGINT NOT NULL, action TEXT"
            " NOT NULL, package TEXT NOT NULL, country TEXT NOT NULL, home INTEGER NOT NULL,"
            " list INTEGER NOT NULL, banner INTEGER NOT NULL, popup INTEGER NOT NULL, target TEXT"
            " NOT NULL, os TEXT NOT NULL, language TEXT NOT NULL, body TEXT NOT NULL);";
        for (const auto& batch : batches())
            for (const Report& r : batch)
                if (r.target.find('\xff') == std::string::npos)
                    sql +=
                        "INSERT INTO reports (time_ms, action, package, country, home, list,"
                        " banner, popup, target, os, language, body) VALUES (" +
                        std::to_string(r.timeMs) + ", '" + r.action + "', '" + r.package +
                        "', 'english', 1, 0, 0, 0, '" + r.target + "', 'android', 'english', '');";
        execute((postgresql() ? "DROP TABLE IF EXISTS reports, daily_totals;" : "") + sql);
    }

    std::filesystem::path dir_;
};

TEST_P(DailyTotals, EqualTheRowsTheySumAfterEveryBatch) {
    auto db = open();
    insertAll(*db);
    const auto rows = countRows(*db);
    EXPECT_EQ(sums(*db), rows);
    EXPECT_EQ(rows.size(), 8u);  // the day edges and the stored text did not split or merge

    long long shows = 0;
    for (const auto& t : db->totals())
        if (t.action == "show") shows += t.count;
    EXPECT_EQ(shows, 8);
    // Only the days asked for.
    for (const auto& [key, count] : sums(*db, 20'000))
        EXPECT_EQ(std::get<0>(key), 20'000);
}

TEST_P(DailyTotals, AreFilledFromTheRowsOfAnOlderDatabase) {
    createOldDatabase();
    auto db = open();
    const auto rows = countRows(*db);
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(sums(*db), rows);
    // Opened again, nothing is added twice; new reports add to the same sums.
    db.reset();
    db = open();
    insertAll(*db);
    EXPECT_EQ(sums(*db), countRows(*db));
}

// The sums and the rows are one transaction: when the sums cannot be written, the batch's rows
// are not stored either, and the sums stay those of the rows.
TEST_P(DailyTotals, AFailedBatchLeavesRowsAndSumsAsTheyWere) {
    auto db = open();
    insertAll(*db);
    execute(postgresql()
                ? "CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN IF NEW.target = 'refused'"
                  " THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql;"
                  "CREATE TRIGGER refuse BEFORE INSERT ON daily_totals FOR EACH ROW"
                  " EXECUTE FUNCTION refuse();"
                : "CREATE TRIGGER refuse BEFORE INSERT ON daily_totals WHEN NEW.target ="
                  " 'refused' BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    const auto rowsBefore = db->all().size();
    const Report good = report("show", "com.a", 20'000), bad = report("show", "refused", 20'000);
    EXPECT_THROW(db->insert({&good, &bad}), std::runtime_error);
    EXPECT_EQ(db->all().size(), rowsBefore);
    EXPECT_EQ(sums(*db), countRows(*db));
}

INSTANTIATE_TEST_SUITE_P(Backends, DailyTotals, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
