#include "NewsletterStore.h"

#include "PgConnection.h"
#include "PostgresNewsletterStore.h"
#include "SqliteNewsletterStore.h"

namespace zbserver {

std::unique_ptr<NewsletterStore> OpenNewsletterStore(const std::string& database) {
    if (IsPostgresUrl(database)) return std::make_unique<PostgresNewsletterStore>(database);
    return std::make_unique<SqliteNewsletterStore>(database);
}

}  // namespace zbserver
