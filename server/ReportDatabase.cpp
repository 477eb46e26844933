#include "server/ReportDatabase.h"

#include "server/PostgresReportDatabase.h"
#include "server/SqliteReportDatabase.h"

namespace server {

std::unique_ptr<ReportDatabase> ReportDatabase::open(const std::string& url,
                                                     const std::string& dataDir) {
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0)
        return std::make_unique<PostgresReportDatabase>(url);
    return std::make_unique<SqliteReportDatabase>(dataDir);
}

}  // namespace server
