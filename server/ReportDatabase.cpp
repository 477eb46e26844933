/*
 * Sums a batch of reports into one row per day, package, target and action, and picks the database
 * that holds the reports from how the URL begins.
 */
#include "server/ReportDatabase.h"

#include <map>
#include <tuple>

#include "server/PostgresReportDatabase.h"
#include "server/SqliteReportDatabase.h"

namespace server {

std::vector<DailyTotal> ReportDatabase::sumByDay(
    const std::vector<const Report*>& batch,
    const std::function<std::string(const std::string&)>& clean) {
    using Key = std::tuple<long long, std::string, std::string, std::string>;
    // Cleaned before it enters the key, so two texts that are stored alike share one row and one
    // count.
    const auto stored = [&](const std::string& text) { return clean ? clean(text) : text; };
    std::map<Key, long long> sums;
    // Integer division gives the day: 86,399,999 ms is day 0, 86,400,000 ms is day 1.
    for (const Report* r : batch)
        ++sums[{r->timeMs / kMsPerDay, stored(r->package), stored(r->target), stored(r->action)}];
    std::vector<DailyTotal> totals;
    totals.reserve(sums.size());
    for (const auto& [key, count] : sums)
        totals.push_back(
            {std::get<0>(key), std::get<1>(key), std::get<2>(key), std::get<3>(key), count});
    return totals;
}

std::unique_ptr<ReportDatabase> ReportDatabase::open(const std::string& url,
                                                     const std::string& dataDir,
                                                     std::chrono::milliseconds deadline) {
    // rfind from position 0 can match only at the start of the URL.
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0)
        return std::make_unique<PostgresReportDatabase>(url, deadline);
    return std::make_unique<SqliteReportDatabase>(dataDir, deadline);
}

}  // namespace server
