#pragma once
// The newsletter's subscriptions: one row per e-mail address with what the
// game sent about it. SQLite (SqliteNewsletterStore) is the embedded store of
// one server process; PostgreSQL (PostgresNewsletterStore) is the store that
// several server processes share. Every value reaches SQL through bound
// parameters, never as part of the statement's text.

#include <memory>
#include <string>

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

    virtual ~NewsletterStore() = default;
    // Whether the store could be opened; one that could not fails every Add.
    virtual bool open() const = 0;
    // Thread-safe: the server answers requests on several threads.
    virtual AddResult Add(const Subscription& subscription) = 0;
    virtual int Count() const = 0;
    // Why the last operation failed, for the server's log.
    virtual std::string lastError() const = 0;
};

// The subscriptions table in either store; `receivedAt` is the type and
// default of its arrival-time column in the store's own dialect.
std::string SubscriptionsTable(const std::string& receivedAt);
// Adds one address, leaving a known one as it is (the statement's count
// tells which). Both stores bind $1..$4 by index: SQLite numbers named
// parameters in the order they first appear.
inline constexpr const char* kInsertSubscription =
    "INSERT INTO subscriptions (email, username, origin, subscription_date) VALUES ($1, $2, $3, $4) "
    "ON CONFLICT (email) DO NOTHING";

// A PostgreSQL store for a "postgresql://" connection string, else a SQLite
// file at that path (":memory:" keeps it only while the server runs).
std::unique_ptr<NewsletterStore> OpenNewsletterStore(const std::string& database);

}  // namespace zbserver
