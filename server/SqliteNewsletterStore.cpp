#include "SqliteNewsletterStore.h"

#include <sqlite3.h>

#include "SqliteStatement.h"

namespace zbserver {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS subscriptions ("
    " email TEXT PRIMARY KEY NOT NULL,"
    " username TEXT NOT NULL,"
    " origin TEXT NOT NULL,"
    " subscription_date TEXT NOT NULL,"
    " received_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now')))";

constexpr const char* kInsert =
    "INSERT INTO subscriptions (email, username, origin, subscription_date) VALUES (?1, ?2, ?3, ?4) "
    "ON CONFLICT(email) DO NOTHING";

using Statement = SqliteStatement;

}  // namespace

SqliteNewsletterStore::SqliteNewsletterStore(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        lastError_ = db_ ? sqlite3_errmsg(db_) : "cannot open the database";
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    sqlite3_busy_timeout(db_, 2000);
    char* error = nullptr;
    if (sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, &error) != SQLITE_OK ||
        sqlite3_exec(db_, kSchema, nullptr, nullptr, &error) != SQLITE_OK) {
        lastError_ = error ? error : "cannot create the table";
        sqlite3_free(error);
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

SqliteNewsletterStore::~SqliteNewsletterStore() { sqlite3_close(db_); }

NewsletterStore::AddResult SqliteNewsletterStore::Add(const Subscription& s) {
    std::lock_guard lock(mutex_);
    if (!db_) return AddResult::Failed;
    const Statement insert(db_, kInsert);
    sqlite3_stmt* st = insert.get();
    if (!st) {
        lastError_ = sqlite3_errmsg(db_);
        return AddResult::Failed;
    }
    const std::string* values[] = {&s.email, &s.username, &s.origin, &s.subscriptionDate};
    for (int i = 0; i < 4; ++i) {
        sqlite3_bind_text(st, i + 1, values[i]->data(), static_cast<int>(values[i]->size()), SQLITE_TRANSIENT);
    }
    if (sqlite3_step(st) != SQLITE_DONE) {
        lastError_ = sqlite3_errmsg(db_);
        return AddResult::Failed;
    }
    return sqlite3_changes(db_) == 1 ? AddResult::Added : AddResult::AlreadySubscribed;
}

int SqliteNewsletterStore::Count() const {
    std::lock_guard lock(mutex_);
    if (!db_) return 0;
    const Statement count(db_, "SELECT COUNT(*) FROM subscriptions");
    if (!count.get() || sqlite3_step(count.get()) != SQLITE_ROW) return 0;
    return sqlite3_column_int(count.get(), 0);
}

std::string SqliteNewsletterStore::lastError() const {
    std::lock_guard lock(mutex_);
    return lastError_;
}

std::string SqliteNewsletterStore::journalMode() const {
    std::lock_guard lock(mutex_);
    if (!db_) return {};
    const Statement mode(db_, "PRAGMA journal_mode");
    if (!mode.get() || sqlite3_step(mode.get()) != SQLITE_ROW) return {};
    return reinterpret_cast<const char*>(sqlite3_column_text(mode.get(), 0));
}

}  // namespace zbserver
