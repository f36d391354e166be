/*
 * Wraps one prepared statement: construct it, test it, Bind the values, then step with Row or Done
 * and read columns. A failed prepare leaves the pointer null, which Row and Done report as false.
 */
#pragma once
// A prepared SQLite statement that is finalised however the call ends, with
// its values always bound as parameters (never spliced into the SQL text).

#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace zbserver {

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); }
    ~SqliteStatement() { sqlite3_finalize(statement_); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    sqlite3_stmt* get() const { return statement_; }
    explicit operator bool() const { return statement_ != nullptr; }
    // Parameters count from 1, columns from 0. SQLITE_TRANSIENT makes SQLite copy the text, so the
    // string may go away before the statement runs.
    SqliteStatement& Bind(int index, const std::string& text) {
        sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    SqliteStatement& Bind(int index, int64_t value) {
        sqlite3_bind_int64(statement_, index, value);
        return *this;
    }
    // Each call steps the statement, so calling Row again moves to the next row; Int and Text need
    // a true Row first.
    bool Row() { return statement_ && sqlite3_step(statement_) == SQLITE_ROW; }
    bool Done() { return statement_ && sqlite3_step(statement_) == SQLITE_DONE; }
    int64_t Int(int column) const { return sqlite3_column_int64(statement_, column); }
    // NULL reads as an empty string.
    std::string Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement_, column))) : std::string();
    }

private:
    sqlite3_stmt* statement_ = nullptr;
};

}  // namespace zbserver
