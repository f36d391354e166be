// The newsletter's embedded store: a SQLite file in WAL mode whose
// subscriptions are there again when the server opens it next time.

#include <gtest/gtest.h>

#include "SqliteNewsletterStore.h"
#include "tests/state/StateTestFolders.h"

namespace zbserver {
namespace {

TEST(SqliteStore, AFileRunsInWalModeAndKeepsItsSubscriptions) {
    zb::testing::TempFolder folder("sqlite-store");
    const std::string file = (folder / "newsletter.db").string();
    {
        SqliteNewsletterStore store(file);
        ASSERT_TRUE(store.open()) << store.lastError();
        EXPECT_EQ(store.journalMode(), "wal");
        EXPECT_EQ(store.Add({"ana@example.org", "temp", "o", "d"}), NewsletterStore::AddResult::Added);
    }
    SqliteNewsletterStore reopened(file);
    EXPECT_EQ(reopened.Count(), 1);
    EXPECT_EQ(reopened.Add({"ana@example.org", "temp", "o", "d"}), NewsletterStore::AddResult::AlreadySubscribed);
}

}  // namespace
}  // namespace zbserver
