#pragma once
// Opening a SQLite store the way every store of the server does: the file
// (made when missing; ":memory:" keeps it while the process runs) opened for
// use from several threads, a busy timeout of 2 s, WAL mode with
// synchronous=NORMAL (readers never wait for the writer; an acknowledged
// write survives the process being killed, only a power cut can lose the
// last ones), then the store's schema.

#include <memory>
#include <string>

struct sqlite3;

namespace zbserver {

struct SqliteCloser {
    void operator()(sqlite3* db) const;
};
using SqliteDatabase = std::unique_ptr<sqlite3, SqliteCloser>;

// The open database, or none with `error` saying why.
SqliteDatabase OpenSqliteDatabase(const std::string& path, const char* schema, std::string& error);

}  // namespace zbserver
