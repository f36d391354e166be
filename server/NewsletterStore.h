#pragma once
// The newsletter's subscriptions, kept in SQLite: one row per e-mail address
// with what the game sent about it. Every value reaches SQL through bound
// parameters, never as part of the statement's text.

#include <memory>
#include <mutex>
#include <string>

struct sqlite3;

namespace zbserver {

struct Subscription {
    std::string email;
    std::string username;
    std::string origin;
    std::string subscriptionDate;  // as the game sent it, "dd/MM/yyyy HH:mm:ss"
};

class NewsletterStore {
public:
    enum class AddResult { Added, AlreadySubscribed, Failed };

    // Opens (and, if needed, creates) the database at `path`; ":memory:"
    // keeps it in memory. A store that could not be opened fails every Add.
    explicit NewsletterStore(const std::string& path);
    ~NewsletterStore();
    NewsletterStore(const NewsletterStore&) = delete;
    NewsletterStore& operator=(const NewsletterStore&) = delete;

    bool open() const { return db_ != nullptr; }
    // Thread-safe: the server answers requests on several threads.
    AddResult Add(const Subscription& subscription);
    int Count() const;
    // Why the last operation failed, for the server's log.
    std::string lastError() const;

private:
    sqlite3* db_ = nullptr;
    mutable std::mutex mutex_;
    std::string lastError_;
};

}  // namespace zbserver
