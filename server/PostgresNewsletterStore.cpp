/*
 * Keeps subscriptions through a pool, with one connection borrowed for the length of each
 * statement. The constructor settles open_ once and later calls only read it, so it needs no lock;
 * lastError_ can change with any Add and is guarded by errorMutex_.
 */
#include "PostgresNewsletterStore.h"

#include <cstdlib>

namespace zbserver {

namespace {

const std::string kSchema = SubscriptionsTable("TIMESTAMPTZ NOT NULL DEFAULT now()");

}  // namespace

PostgresNewsletterStore::PostgresNewsletterStore(const std::string& connectionString)
    : pool_(connectionString, kConnections) {
    if (!pool_.ok()) {
        lastError_ = pool_.firstError();
        return;
    }
    auto connection = pool_.Borrow();
    // Two processes starting at once may both try to make the table: the loser's error goes, the table stays.
    for (int attempt = 0; attempt < 2 && !open_; ++attempt) {
        const PgResult made = connection->Exec(kSchema);
        open_ = Succeeded(made);
        if (!open_) lastError_ = connection->lastError();
    }
}

NewsletterStore::AddResult PostgresNewsletterStore::Add(const Subscription& s) {
    if (!open_) return AddResult::Failed;
    auto connection = pool_.Borrow();
    const PgResult inserted =
        connection->Exec(kInsertSubscription, {s.email, s.username, s.origin, s.subscriptionDate});
    if (!Succeeded(inserted)) {
        std::lock_guard lock(errorMutex_);
        // Read while the connection is still leased: once it is back in the pool, another thread's
        // statement could replace the message.
        lastError_ = connection->lastError();
        return AddResult::Failed;
    }
    // The insert's count is 1 for a new row and 0 when ON CONFLICT skipped a known address.
    return std::atoi(PQcmdTuples(inserted.get())) == 1 ? AddResult::Added : AddResult::AlreadySubscribed;
}

int PostgresNewsletterStore::Count() const {
    if (!open_) return 0;
    auto connection = pool_.Borrow();
    const PgResult counted = connection->Exec("SELECT COUNT(*) FROM subscriptions");
    // A failed count also gives 0, so 0 alone does not prove an empty table.
    if (!Succeeded(counted) || PQntuples(counted.get()) != 1) return 0;
    return std::atoi(PQgetvalue(counted.get(), 0, 0));
}

std::string PostgresNewsletterStore::lastError() const {
    std::lock_guard lock(errorMutex_);
    return lastError_;
}

}  // namespace zbserver
