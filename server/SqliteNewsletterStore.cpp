/*
 * Keeps subscriptions in a SQLite table that is set up on construction. Add, Count, lastError and
 * journalMode hold one mutex, so a statement, its change count and its error text belong to the
 * same call. A failed opening leaves db_ empty: Add then answers Failed, Count 0, and lastError
 * gives the reason.
 */
#include "SqliteNewsletterStore.h"

#include <sqlite3.h>

#include "SqliteStatement.h"

namespace zbserver {

SqliteNewsletterStore::SqliteNewsletterStore(const std::string& path) {
    const std::string schema = SubscriptionsTable("TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now'))");
    db_ = OpenSqliteDatabase(path, schema.c_str(), lastError_);
}

NewsletterStore::AddResult SqliteNewsletterStore::Add(const Subscription& s) {
    std::lock_guard lock(mutex_);
    if (!db_) return AddResult::Failed;
    SqliteStatement insert(db_.get(), kInsertSubscription);
    if (!insert) {
        lastError_ = sqlite3_errmsg(db_.get());
        return AddResult::Failed;
    }
    insert.Bind(1, s.email).Bind(2, s.username).Bind(3, s.origin).Bind(4, s.subscriptionDate);
    if (!insert.Done()) {
        lastError_ = sqlite3_errmsg(db_.get());
        return AddResult::Failed;
    }
    // No changed row means the insert completed without adding one, which is reported as an
    // existing subscription. The lock keeps another thread's insert from altering the count first.
    return sqlite3_changes(db_.get()) == 1 ? AddResult::Added : AddResult::AlreadySubscribed;
}

int SqliteNewsletterStore::Count() const {
    std::lock_guard lock(mutex_);
    if (!db_) return 0;
    SqliteStatement count(db_.get(), "SELECT COUNT(*) FROM subscriptions");
    return count.Row() ? static_cast<int>(count.Int(0)) : 0;
}

std::string SqliteNewsletterStore::lastError() const {
    std::lock_guard lock(mutex_);
    return lastError_;
}

std::string SqliteNewsletterStore::journalMode() const {
    std::lock_guard lock(mutex_);
    if (!db_) return {};
    SqliteStatement mode(db_.get(), "PRAGMA journal_mode");
    return mode.Row() ? mode.Text(0) : std::string();
}

}  // namespace zbserver
