#pragma once
// The newsletter's subscriptions in PostgreSQL, the store that several
// server processes share (behind one nginx). The table is made when missing;
// a repeated address is told apart by the insert's own count
// (ON CONFLICT DO NOTHING), so two processes adding one address at once
// store it once and answer "already subscribed" to one of them.

#include <string>

#include "NewsletterStore.h"
#include "PgConnection.h"

namespace zbserver {

class PostgresNewsletterStore : public NewsletterStore {
public:
    static constexpr size_t kConnections = 16;

    explicit PostgresNewsletterStore(const std::string& connectionString);

    bool open() const override { return open_; }
    AddResult Add(const Subscription& subscription) override;
    int Count() const override;
    std::string lastError() const override;

private:
    mutable PgConnectionPool pool_;
    bool open_ = false;
    mutable std::mutex errorMutex_;
    std::string lastError_;
};

}  // namespace zbserver
