// The newsletter's PostgreSQL store, the one several server processes
// share, against a real PostgreSQL on loopback: the server named by
// ZB_TEST_POSTGRES_URL ("postgresql://user@127.0.0.1:PORT"), or else one this
// test suite starts in its own folder with Debian's postgresql binaries.
// Each test gets a database of its own. Skipped where neither is at hand.

#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <memory>
#include <chrono>
#include <thread>
#include <vector>

#include "MakerServer.h"
#include "PgConnection.h"
#include "PostgresNewsletterStore.h"
#include "tests/server/LocalMakerServer.h"
#include "tests/server/ServiceProcess.h"
#include "tests/state/StateTestFolders.h"

namespace zbserver {
namespace {

using namespace std::chrono_literals;

// The suite settles on one PostgreSQL server, given or started here, and keeps its address in
// `base`; an empty `base` makes the fixture's tests skip. SetUp then creates a new database for
// each test and TearDown drops it, both through a short-lived connection to the "postgres"
// database. The tests run the newsletter store alone, from competing threads, behind a whole
// maker's server and across a lost connection. This helper finds the newest installed binaries by
// looking for initdb, and returns an empty text when there are none.
std::string PostgresBin() {
    for (const char* version : {"17", "16", "15", "14", "13"}) {
        const std::string bin = std::string("/usr/lib/postgresql/") + version + "/bin";
        if (std::filesystem::exists(bin + "/initdb")) return bin;
    }
    return {};
}

// A PostgreSQL of the test suite's own, stopped when the suite ends.
class OwnPostgres {
public:
    // SIGINT asks PostgreSQL for a fast shutdown: open sessions are ended, where SIGTERM would
    // wait for them to leave.
    ~OwnPostgres() { server_.Stop(SIGINT); }
    // False means no binaries, a failed initdb or a process that did not start. True does not yet
    // mean that the server answers; SetUp waits for that.
    bool Start() {
        const std::string bin = PostgresBin();
        if (bin.empty()) return false;
        port_ = zb::testing::FreeLoopbackPort();
        const std::string data = (folder_ / "data").string();
        zb::testing::ServiceProcess::GiveFolder(folder_.path());
        // initdb and postgres refuse to run as root, so under root initdb is run as nobody.
        const std::string as = zb::testing::RunningAsRoot() ? "setpriv --reuid=nobody --regid=nogroup --clear-groups -- " : "";
        // "trust" lets zbtest log in without a password, which is why url() carries none. The
        // output goes to initdb.log in the test's folder.
        const std::string init = as + bin + "/initdb -D '" + data + "' -U zbtest -A trust --no-sync >'" +
                                 (folder_ / "initdb.log").string() + "' 2>&1";
        if (std::system(init.c_str()) != 0) return false;
        // -k puts the Unix socket in the test's own folder, since the default folder may not be
        // writable. fsync=off gives up surviving a power cut, which does not matter for a
        // throwaway database, and saves time.
        return server_.Start({bin + "/postgres", "-D", data, "-h", "127.0.0.1", "-p", std::to_string(port_), "-k",
                              folder_.path().string(), "-c", "fsync=off", "-c", "max_connections=100"},
                             folder_ / "server.log");
    }
    std::string url() const { return "postgresql://zbtest@127.0.0.1:" + std::to_string(port_); }

private:
    zb::testing::TempFolder folder_{"postgres"};
    zb::testing::ServiceProcess server_;
    int port_ = 0;
};

class PostgresStore : public ::testing::Test {
protected:
    // Runs once, before the first test. A given URL wins and no server is started; if starting one
    // fails, `base` stays empty.
    static void SetUpTestSuite() {
        if (const char* given = std::getenv("ZB_TEST_POSTGRES_URL"); given && *given) {
            base = given;
            return;
        }
        own = std::make_unique<OwnPostgres>();
        if (own->Start()) base = own->url();
    }
    static void TearDownTestSuite() {
        own.reset();
    }
    void SetUp() override {
        if (base.empty()) GTEST_SKIP() << "no PostgreSQL: set ZB_TEST_POSTGRES_URL or install postgresql";
        // The server may still be starting: the first connection is waited for (a hang guard).
        name = "zbtest_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
        // Up to 1000 pauses of 10 ms, about ten seconds plus the time the attempts take.
        for (int tries = 0; tries < 1000; ++tries) {
            // CREATE DATABASE has to be sent from a database that already exists, and "postgres"
            // is there after initdb.
            zbserver::PgConnection admin(base + "/postgres");
            if (admin.ok()) {
                ASSERT_TRUE(Succeeded(admin.Exec("CREATE DATABASE " + name)));
                return;
            }
            std::this_thread::sleep_for(10ms);
        }
        FAIL() << "PostgreSQL at " << base << " does not answer";
    }
    void TearDown() override {
        if (base.empty()) return;
        zbserver::PgConnection admin(base + "/postgres");
        // FORCE ends sessions still attached, which would otherwise block the drop. IF EXISTS
        // covers a SetUp that failed before creating the database.
        admin.Exec("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
    }
    std::string url() const { return base + "/" + name; }

    // Without a database name or a closing slash, as "/postgres" or "/" and the test's name are
    // appended.
    static inline std::string base;
    static inline std::unique_ptr<OwnPostgres> own;
    static inline std::atomic<int> counter{0};
    std::string name;
};

TEST_F(PostgresStore, NewAndRepeatedAddressesAndValuesThatLookLikeSql) {
    PostgresNewsletterStore store(url());
    ASSERT_TRUE(store.open()) << store.lastError();
    EXPECT_EQ(store.Add({"ana@example.org", "temp", "org.example", "05/03/2021 14:07:09"}), NewsletterStore::AddResult::Added);
    // Only the date differs from the first call: the address alone decides whether a subscription
    // is new.
    EXPECT_EQ(store.Add({"ana@example.org", "temp", "org.example", "06/03/2021 14:07:09"}),
              NewsletterStore::AddResult::AlreadySubscribed);
    // The quote would end a text literal if the address were pasted into the SQL. It has to be
    // stored as plain data, which the count of 2 confirms.
    EXPECT_EQ(store.Add({"x'); DROP TABLE subscriptions; --@example.org", "temp", "o", "d"}), NewsletterStore::AddResult::Added);
    EXPECT_EQ(store.Count(), 2);
}

TEST_F(PostgresStore, SeveralServerProcessesStoreEachAddressOnce) {
    // Two stores stand for two server processes on one database; eight threads post overlapping addresses.
    PostgresNewsletterStore first(url());
    PostgresNewsletterStore second(url());
    ASSERT_TRUE(first.open() && second.open());
    std::atomic<int> added{0};
    std::atomic<int> failed{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < 8; ++t) {
        posters.emplace_back([&, t] {
            // Even threads use the first store and odd ones the second, so neighbouring threads
            // compete over different connections.
            PostgresNewsletterStore& store = t % 2 ? first : second;
            for (int i = 0; i < 100; ++i) {
                // Thread t posts 100 addresses from t * 37 on: thread 0 takes 0 to 99, thread 1
                // takes 37 to 136, so they share 63. Thread 7 starts at 259 and wraps round to 58.
                // Together they cover all 300 addresses.
                const auto result = store.Add({"user" + std::to_string((t * 37 + i) % 300) + "@example.org", "temp", "o", "d"});
                added += result == NewsletterStore::AddResult::Added;
                failed += result == NewsletterStore::AddResult::Failed;
            }
        });
    }
    for (auto& poster : posters) poster.join();
    EXPECT_EQ(failed, 0);
    // Had two threads both been told Added for one address, `added` would exceed the number of
    // rows.
    EXPECT_EQ(first.Count(), added.load());
    EXPECT_EQ(second.Count(), added.load());
}

TEST_F(PostgresStore, TheServerStoresTheGamesFormThere) {
    ServerOptions options;
    options.newsletterDatabase = url();
    options.newsletterApiKey = "k3y-0f-ten";
    zb::testing::LocalMakerServer server(std::move(options));
    ASSERT_TRUE(server.Start());
    httplib::SSLClient client("127.0.0.1", server.server().port());
    client.set_ca_cert_path(server.certificate().string().c_str());
    client.enable_server_certificate_verification(true);
    const std::string form = "email=ana%40example.org&username=temp&apikey=k3y-0f-ten";
    const httplib::Result first = client.Post("/post_newsletter_QVX.php", form, "application/x-www-form-urlencoded");
    const httplib::Result again = client.Post("/post_newsletter_QVX.php", form, "application/x-www-form-urlencoded");
    ASSERT_TRUE(first && again);
    EXPECT_EQ(first->status, 201);
    // 201 says the address is new, 200 that it was there already; a repeat is no error for the
    // game.
    EXPECT_EQ(again->status, 200);
    EXPECT_EQ(server.server().newsletter().store().Count(), 1);
}

TEST_F(PostgresStore, AConnectionLostInsideATransactionKeepsNothingOfItAndTheNextStatementReconnects) {
    PgConnection connection(url());
    PgConnection admin(url());
    ASSERT_TRUE(connection.ok() && admin.ok());
    ASSERT_TRUE(Succeeded(connection.Exec("CREATE TABLE numbers (n INTEGER)")));
    const PgResult backend = connection.Exec("SELECT pg_backend_pid()");
    ASSERT_TRUE(Succeeded(backend));
    const std::string pid = PQgetvalue(backend.get(), 0, 0);
    // Starts as true so that the check below fails if the lambda returns before the second insert
    // is tried.
    bool secondInsertRan = true;
    const bool committed = connection.Transaction([&] {
        if (!Succeeded(connection.Exec("INSERT INTO numbers VALUES (1)"))) return false;
        // The session ends in the middle of the transaction (waiting until it has).
        EXPECT_TRUE(Succeeded(admin.Exec("SELECT pg_terminate_backend($1::int, 5000)", {pid})));
        // Must fail and not quietly reconnect: on a new session the insert would stand outside the
        // transaction and be kept without the first.
        secondInsertRan = Succeeded(connection.Exec("INSERT INTO numbers VALUES (2)"));
        return secondInsertRan;
    });
    EXPECT_FALSE(committed);
    EXPECT_FALSE(secondInsertRan) << "a statement of the transaction ran on a new connection, outside it";
    // The transaction is over, so this statement may reconnect. It finds 0 rows because PostgreSQL
    // rolls back an open transaction when its session ends.
    const PgResult counted = connection.Exec("SELECT COUNT(*) FROM numbers");
    ASSERT_TRUE(Succeeded(counted)) << connection.lastError();
    EXPECT_STREQ(PQgetvalue(counted.get(), 0, 0), "0");
}

TEST(PostgresUnreachable, AStoreThatCannotConnectFailsEveryAddAndSaysWhy) {
    // Nothing is expected to listen on port 1, so connecting fails; connect_timeout bounds the
    // wait where no refusal comes back.
    PostgresNewsletterStore store("postgresql://nobody@127.0.0.1:1/none?connect_timeout=2");
    EXPECT_FALSE(store.open());
    EXPECT_FALSE(store.lastError().empty());
    EXPECT_EQ(store.Add({"a@b.c", "", "", ""}), NewsletterStore::AddResult::Failed);
}

}  // namespace
}  // namespace zbserver
