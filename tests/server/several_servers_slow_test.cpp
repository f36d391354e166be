// Several maker's server processes sharing one PostgreSQL store, as the
// deployment runs them behind one nginx: three real zb_maker_server
// processes on loopback ports take newsletter subscriptions and leaderboard
// submissions from clients posting to all of them at once; one of them is
// killed with SIGKILL halfway. Every write a process acknowledged is in the
// store afterwards, each address once, each submission with its own number.
// Labelled "slow"; the suite runs it like any other test.

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "PgConnection.h"
#include "services/ScoreSignature.h"
#include "tests/server/LocalPostgres.h"
#include "tests/server/ServiceProcess.h"
#include "tests/state/StateTestFolders.h"

namespace zbserver {
namespace {

using nlohmann::json;

constexpr const char* kApiKey = "k3y-0f-ten";

// One zb_maker_server process speaking plain HTTP on a loopback port, its
// stores named by `newsletter` and `board` (environment, as the units set them).
class ServerProcess {
public:
    ServerProcess(const std::filesystem::path& folder, const std::string& newsletter, const std::string& board) {
        int out[2];
        if (::pipe(out) != 0) return;
        port_ = zb::testing::FreeLoopbackPort();
        const std::string port = std::to_string(port_);
        const std::string daily = (folder / ("daily-" + port)).string();
        std::fflush(stdout);  // nothing of the test's own output goes down the child's pipe
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            ::setenv("ZB_NEWSLETTER_API_KEY", kApiKey, 1);
            ::setenv("ZB_LEADERBOARD_POSTGRES", board.c_str(), 1);
            ::freopen((folder / ("server-" + port + ".log")).c_str(), "w", stderr);
            ::execl(ZB_MAKER_SERVER_EXECUTABLE, ZB_MAKER_SERVER_EXECUTABLE, "--plain", "--port", port.c_str(),
                    "--newsletter-db", newsletter.c_str(), "--daily-folder", daily.c_str(), "--per-address-limit", "0",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        // Ready once it says where it listens (a line it prints after its stores opened).
        std::string said;
        char c = 0;
        while (said.find('\n', said.find("listening on")) == std::string::npos && ::read(out[0], &c, 1) == 1) said += c;
        ::close(out[0]);
        ready_ = said.find("listening on") != std::string::npos;
    }
    ~ServerProcess() { Kill(SIGTERM); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool ready() const { return ready_; }
    int port() const { return port_; }
    void Kill(int signal) { zb::testing::StopAndReap(pid_, signal); }

private:
    pid_t pid_ = -1;
    int port_ = 0;
    bool ready_ = false;
};

std::string Address(int n) { return "player" + std::to_string(n) + "@example.org"; }

// A submission of `player` for level 1-`level`: a tape header naming a
// version no verifier has, so it is acknowledged as queued and waits.
std::string SubmissionBody(const std::string& player, const zb::SigningKeys& keys, int level, int score) {
    const std::string tape = "input-tape 1\nmeta game zimblebombs\nmeta version 0.0.0-none\nmeta player " + player +
                             "\nmeta level 1-" + std::to_string(level) + "\nframes 10\nend\n";
    const zb::ScoreClaimFields claim{player, "Player", 1, level, 96, 2, score, zb::Sha256Hex(tape)};
    return json({{"player", player},
                 {"name", "Player"},
                 {"publickey", keys.publicKeyHex},
                 {"world", 1},
                 {"level", level},
                 {"percent", 96},
                 {"stars", 2},
                 {"score", score},
                 {"tape", tape},
                 {"signature", zb::SignText(keys.privateKeyHex, zb::SignedScoreText(claim))}})
        .dump();
}

std::set<std::string> Column(PgConnection& connection, const std::string& sql) {
    std::set<std::string> values;
    const PgResult result = connection.Exec(sql);
    EXPECT_TRUE(Succeeded(result)) << connection.lastError();
    for (int i = 0; i < PQntuples(result.get()); ++i) values.insert(PQgetvalue(result.get(), i, 0));
    return values;
}

TEST(SeveralServers, ThreeProcessesOnOnePostgresLoseNoAcknowledgedWriteWhenOneIsKilled) {
    const zb::testing::LocalPostgres postgres;
    ASSERT_TRUE(postgres.available()) << "PostgreSQL is needed here: " << postgres.problem();
    const zb::testing::TempFolder folder("several-servers");
    // The same database in the two spellings the stores take: a URL and libpq's key=value form.
    const std::string conninfo = postgres.conninfo();
    const std::string host = conninfo.substr(5, conninfo.find(' ') - 5);
    const std::string url = "postgresql:///postgres?host=" + host + "&user=zb";

    std::vector<std::unique_ptr<ServerProcess>> servers;
    for (int i = 0; i < 3; ++i) {
        servers.push_back(std::make_unique<ServerProcess>(folder.path(), url, conninfo));
        ASSERT_TRUE(servers.back()->ready()) << "server " << i << " did not start; see " << folder.path();
    }

    constexpr int kClients = 6;
    constexpr int kPostsPerClient = 120;
    constexpr int kAddresses = 500;  // clients' addresses overlap: each is stored once
    std::mutex mutex;
    std::set<std::string> acknowledgedAddresses;
    std::set<int64_t> acknowledgedSubmissions;
    std::atomic<int> duplicateIds{0};
    std::atomic<int> posted{0};
    std::atomic<bool> killed{false};
    const zb::SigningKeys keys = *zb::MakeSigningKeys();
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            const std::string player(32, "0123456789abcdef"[c]);
            for (int i = 0; i < kPostsPerClient; ++i) {
                // Client c posts to server (c + i) % 3: all three take writes at once.
                const int target = (c + i) % 3;
                if (target == 0 && killed) continue;
                httplib::Client client("127.0.0.1", servers[static_cast<size_t>(target)]->port());
                client.set_connection_timeout(5);
                client.set_read_timeout(10);
                const std::string address = Address((c * 97 + i * 7) % kAddresses);
                const httplib::Result subscribed = client.Post(
                    "/post_newsletter_QVX.php",
                    "email=" + httplib::detail::encode_query_param(address) + "&username=temp&apikey=" + kApiKey,
                    "application/x-www-form-urlencoded");
                if (subscribed && (subscribed->status == 201 || subscribed->status == 200)) {
                    std::lock_guard lock(mutex);
                    acknowledgedAddresses.insert(address);
                }
                const httplib::Result submitted =
                    client.Post("/leaderboard/submit", SubmissionBody(player, keys, 1 + i % 20, 1000 * (i + 1)),
                                "application/json");
                if (submitted && submitted->status == 202) {
                    const json answer = json::parse(submitted->body, nullptr, false);
                    if (answer.is_object() && answer.value("id", json()).is_number_integer()) {
                        std::lock_guard lock(mutex);
                        if (!acknowledgedSubmissions.insert(answer["id"].get<int64_t>()).second) ++duplicateIds;
                    }
                }
                // Halfway through, the first server is killed as a crash would.
                if (++posted == kClients * kPostsPerClient / 2) {
                    killed = true;
                    servers[0]->Kill(SIGKILL);
                }
            }
        });
    }
    for (std::thread& client : clients) client.join();
    ASSERT_TRUE(killed);
    for (auto& server : servers) server->Kill(SIGTERM);

    PgConnection store(conninfo);
    ASSERT_TRUE(store.ok()) << store.lastError();
    const std::set<std::string> stored = Column(store, "SELECT email FROM subscriptions");
    const std::set<std::string> storedIds = Column(store, "SELECT id FROM submissions");
    EXPECT_EQ(duplicateIds, 0) << "two processes answered with one submission number";
    // The surviving servers acknowledge most writes; the killed one may drop
    // the requests it was answering, which were never acknowledged.
    EXPECT_GT(acknowledgedAddresses.size(), kAddresses / 2u);
    EXPECT_GT(acknowledgedSubmissions.size(), static_cast<size_t>(kClients * kPostsPerClient / 2));
    for (const std::string& address : acknowledgedAddresses)
        EXPECT_EQ(stored.count(address), 1u) << address << " was acknowledged and is not stored";
    for (const int64_t id : acknowledgedSubmissions)
        EXPECT_EQ(storedIds.count(std::to_string(id)), 1u) << "submission " << id << " was acknowledged and is lost";
    const PgResult counted = store.Exec("SELECT COUNT(*), COUNT(DISTINCT email) FROM subscriptions");
    ASSERT_TRUE(Succeeded(counted));
    EXPECT_STREQ(PQgetvalue(counted.get(), 0, 0), PQgetvalue(counted.get(), 0, 1)) << "an address stored twice";
    std::printf("%zu addresses and %zu submissions acknowledged by three processes, one killed halfway\n",
                acknowledgedAddresses.size(), acknowledgedSubmissions.size());
    std::fflush(stdout);
}

}  // namespace
}  // namespace zbserver
