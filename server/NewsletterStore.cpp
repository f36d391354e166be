/*
 * Builds the table statement that the stores share and picks a store by the form of the database
 * name.
 */
#include "NewsletterStore.h"

#include "PgConnection.h"
#include "PostgresNewsletterStore.h"
#include "SqliteNewsletterStore.h"

namespace zbserver {

// The primary key on email is what the ON CONFLICT (email) clause of kInsertSubscription relies
// on.
std::string SubscriptionsTable(const std::string& receivedAt) {
    return "CREATE TABLE IF NOT EXISTS subscriptions ("
           " email TEXT PRIMARY KEY NOT NULL,"
           " username TEXT NOT NULL,"
           " origin TEXT NOT NULL,"
           " subscription_date TEXT NOT NULL,"
           " received_at " +
           receivedAt + ")";
}

std::unique_ptr<NewsletterStore> OpenNewsletterStore(const std::string& database) {
    if (IsPostgresUrl(database)) return std::make_unique<PostgresNewsletterStore>(database);
    return std::make_unique<SqliteNewsletterStore>(database);
}

}  // namespace zbserver
