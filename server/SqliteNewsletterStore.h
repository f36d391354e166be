#pragma once
// The newsletter's subscriptions in a SQLite file, the embedded default of a
// single server process. A file database runs in WAL mode: readers never
// wait for the writer, and an acknowledged subscription survives the
// process being killed (synchronous=NORMAL: only a power cut can lose the
// last ones).

#include <mutex>
#include <string>

#include "NewsletterStore.h"

struct sqlite3;

namespace zbserver {

class SqliteNewsletterStore : public NewsletterStore {
public:
    // Opens (and, if needed, creates) the database at `path`.
    explicit SqliteNewsletterStore(const std::string& path);
    ~SqliteNewsletterStore() override;
    SqliteNewsletterStore(const SqliteNewsletterStore&) = delete;
    SqliteNewsletterStore& operator=(const SqliteNewsletterStore&) = delete;

    bool open() const override { return db_ != nullptr; }
    AddResult Add(const Subscription& subscription) override;
    int Count() const override;
    std::string lastError() const override;
    // The journal mode in force ("wal" for a file, "memory" for ":memory:").
    std::string journalMode() const;

private:
    sqlite3* db_ = nullptr;
    mutable std::mutex mutex_;
    std::string lastError_;
};

}  // namespace zbserver
