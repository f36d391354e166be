#pragma once
// The newsletter's subscriptions in a SQLite file, the embedded default of a
// single server process, opened as every SQLite store of the server is
// (SqliteDatabase.h: WAL, synchronous=NORMAL, a busy timeout).

#include <mutex>
#include <string>

#include "NewsletterStore.h"
#include "SqliteDatabase.h"

namespace zbserver {

class SqliteNewsletterStore : public NewsletterStore {
public:
    // Opens (and, if needed, creates) the database at `path`.
    explicit SqliteNewsletterStore(const std::string& path);

    bool open() const override { return db_ != nullptr; }
    AddResult Add(const Subscription& subscription) override;
    int Count() const override;
    std::string lastError() const override;
    // The journal mode in force ("wal" for a file, "memory" for ":memory:").
    std::string journalMode() const;

private:
    SqliteDatabase db_;
    mutable std::mutex mutex_;
    std::string lastError_;
};

}  // namespace zbserver
