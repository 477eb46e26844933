#include "server/ReportDatabase.h"

#include "server/PostgresReportDatabase.h"
#include "server/SqliteReportDatabase.h"

namespace server {

std::unique_ptr<ReportDatabase> ReportDatabase::open(const std::string& url,
                                                     const std::string& dataDir,
                                                     std::chrono::milliseconds deadline) {
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0)
        return std::make_unique<PostgresReportDatabase>(url, deadline);
    return std::make_unique<SqliteReportDatabase>(dataDir, deadline);
}

}  // namespace server
