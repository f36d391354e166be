#include "SqliteDatabase.h"

#include <sqlite3.h>

namespace zbserver {

namespace {

constexpr int kBusyTimeoutMs = 2000;

bool Run(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : "statement failed";
    sqlite3_free(message);
    return false;
}

}  // namespace

void SqliteCloser::operator()(sqlite3* db) const { sqlite3_close(db); }

SqliteDatabase OpenSqliteDatabase(const std::string& path, const char* schema, std::string& error) {
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(path.c_str(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    // Owned before the result is checked: SQLite usually hands back a handle even when opening
    // fails, and it must still be closed.
    SqliteDatabase db(raw);
    if (opened != SQLITE_OK) {
        error = raw ? sqlite3_errmsg(raw) : "cannot open the database";
        return nullptr;
    }
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    if (!Run(db.get(), "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", error) || !Run(db.get(), schema, error))
        return nullptr;
    return db;
}

}  // namespace zbserver
