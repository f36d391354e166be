// The maker's server facing misbehaving clients on loopback: slow clients
// hold up only themselves, heads and bodies past the limits are refused
// while they arrive, the deadlines close what stalls, one address gets only
// its share of connections, unknown methods are told what is allowed, and a
// stop does not wait for idle connections. The times below are deadlines
// the server is given; the tests' own waits are only hang guards.

#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "tests/server/LocalMakerServer.h"
#include "tests/server/RawClient.h"

namespace zbserver {
namespace {

using namespace std::chrono_literals;
using zb::testing::LocalMakerServer;
using zb::testing::RawClient;

constexpr const char* kClockRequest = "GET /TimerForGames.php HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

class ClientFacing : public ::testing::Test {
protected:
    void Serve(FrontLimits limits = {}, bool tls = true) {
        ServerOptions options;
        options.limits = limits;
        options.tls = tls;
        server = std::make_unique<LocalMakerServer>(std::move(options));
        ASSERT_TRUE(server->Start());
        port = server->server().port();
    }
    // A clock request on a connection of its own; the answer's status.
    int AskTheClock() {
        RawClient client(port, true);
        if (!client.Send(kClockRequest)) return 0;
        return RawClient::StatusOf(client.ReadAnswer());
    }
    std::unique_ptr<LocalMakerServer> server;
    int port = 0;
};

TEST_F(ClientFacing, SlowClientsHoldUpOnlyThemselves) {
    zbserver::FrontLimits limits;
    limits.maxConnectionsPerAddress = 0;
    Serve(limits);
    // Half a head on 40 TLS connections, and 200 connections that never begin their handshake.
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int i = 0; i < 40; ++i) {
        slow.push_back(std::make_unique<RawClient>(port, true));
        ASSERT_TRUE(slow.back()->Send("GET /TimerForGames.php HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: 1\r\n"));
    }
    for (int i = 0; i < 200; ++i) slow.push_back(std::make_unique<RawClient>(port, false));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(AskTheClock(), 200);
    EXPECT_GE(server->server().front()->openConnections(), 240u);
}

TEST_F(ClientFacing, HeadsPastTheCapsAreRefusedWhileTheyArrive) {
    Serve();
    const zbserver::FrontLimits caps;
    struct Case {
        const char* what;
        size_t fields;
        size_t fieldBytes;
        int status;
    };
    const Case cases[] = {
        {"fields up to the cap", caps.maxHeaderFields - 1, 10, 200},  // Host is the last one
        {"one field too many", caps.maxHeaderFields, 10, 431},
        {"a head too large", 4, caps.maxHeadBytes / 2, 431},
    };
    for (const Case& c : cases) {
        RawClient client(port, true);
        std::string head = "GET /TimerForGames.php HTTP/1.1\r\n";
        for (size_t i = 0; i < c.fields; ++i) head += "X-F" + std::to_string(i) + ": " + std::string(c.fieldBytes, 'v') + "\r\n";
        head += "Host: 127.0.0.1\r\n\r\n";
        ASSERT_TRUE(client.Send(head)) << c.what;
        EXPECT_EQ(RawClient::StatusOf(client.ReadAnswer()), c.status) << c.what;
    }
    // A flood of fields that never ends is answered once the cap is passed, and the connection closed.
    RawClient flood(port, true);
    ASSERT_TRUE(flood.Send("GET /TimerForGames.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
    std::string lines;
    for (int i = 0; i < 2000; ++i) lines += "a: b\r\n";
    for (int i = 0; i < 50 && flood.Send(lines); ++i) {
    }
    EXPECT_EQ(RawClient::StatusOf(flood.ReadAnswer()), 431);
    EXPECT_TRUE(flood.ClosedByServer());
}

TEST_F(ClientFacing, AChunkedBodyIsRefusedOnceItPassesTheLimitNotAtItsEnd) {
    Serve();
    RawClient client(port, true);
    ASSERT_TRUE(client.Send("POST /post_newsletter_QVX.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                            "Content-Type: application/x-www-form-urlencoded\r\nTransfer-Encoding: chunked\r\n\r\n"));
    // 80 KiB of a body that has no end: only an answer given while it arrives comes back at all.
    const std::string chunk = "2000\r\n" + std::string(0x2000, 'a') + "\r\n";
    for (int i = 0; i < 10; ++i)
        if (!client.Send(chunk)) break;
    EXPECT_EQ(RawClient::StatusOf(client.ReadAnswer()), 413);
    EXPECT_TRUE(client.ClosedByServer());

    // A chunked form within the limit arrives whole.
    RawClient small(port, true);
    const std::string form = "email=a@b.c&apikey=x";
    ASSERT_TRUE(small.Send("POST /post_newsletter_QVX.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                           "Content-Type: application/x-www-form-urlencoded\r\nTransfer-Encoding: chunked\r\n\r\n" +
                           std::string("5\r\n") + form.substr(0, 5) + "\r\n" + "f\r\n" + form.substr(5) + "\r\n0\r\n\r\n"));
    EXPECT_EQ(RawClient::StatusOf(small.ReadAnswer()), 403);  // read whole; the server has no key
}

TEST_F(ClientFacing, MalformedFramingIsRefused) {
    Serve();
    const std::pair<const char*, int> cases[] = {
        {"POST /post_newsletter_QVX.php HTTP/1.1\r\nHost: a\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n", 400},
        {"POST /post_newsletter_QVX.php HTTP/1.1\r\nHost: a\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\n", 400},
        {"POST /post_newsletter_QVX.php HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: gzip\r\n\r\n", 501},
        {"POST /post_newsletter_QVX.php HTTP/1.1\r\nHost: a\r\nContent-Length: 999999999\r\n\r\n", 413},
        {"GET /TimerForGames.php HTTP/1.1\r\n\r\n", 400},
        {"GET /TimerForGames.php HTTP/1.1\r\nHost: a\"}, {\"x\r\n\r\n", 400},
        {"GET /TimerForGames.php HTTP/1.1\r\nHost: a\r\n folded\r\n\r\n", 400},
        {"GET /TimerForGames.php HTTP/2.0\r\nHost: a\r\n\r\n", 505},
        {"GET TimerForGames.php HTTP/1.1\r\nHost: a\r\n\r\n", 400},
    };
    for (const auto& [request, status] : cases) {
        RawClient client(port, true);
        ASSERT_TRUE(client.Send(request));
        EXPECT_EQ(RawClient::StatusOf(client.ReadAnswer()), status) << request;
    }
}

TEST_F(ClientFacing, DeadlinesCloseWhatStalls) {
    zbserver::FrontLimits limits;
    limits.handshakeTime = 300ms;
    Serve(limits);
    RawClient silent(port, false);  // never starts its handshake
    EXPECT_TRUE(silent.ClosedByServer());

    // Without TLS, so that each deadline counts from bytes that arrive in one piece.
    limits.headTime = 300ms;
    limits.requestTime = 600ms;
    Serve(limits, false);
    RawClient halfHead(port, false);
    ASSERT_TRUE(halfHead.Send("GET /TimerForGames.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
    EXPECT_EQ(RawClient::StatusOf(halfHead.ReadAnswer()), 408);
    EXPECT_TRUE(halfHead.ClosedByServer());

    RawClient halfBody(port, false);
    ASSERT_TRUE(halfBody.Send("POST /post_newsletter_QVX.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100\r\n\r\nemail="));
    EXPECT_EQ(RawClient::StatusOf(halfBody.ReadAnswer()), 408);
}

TEST_F(ClientFacing, OneAddressGetsItsShareOfConnections) {
    zbserver::FrontLimits limits;
    limits.maxConnectionsPerAddress = 3;
    Serve(limits);
    std::vector<std::unique_ptr<RawClient>> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(std::make_unique<RawClient>(port, true));
        ASSERT_TRUE(held.back()->handshakeDone());
    }
    RawClient fourth(port, true);
    EXPECT_FALSE(fourth.handshakeDone());
    EXPECT_EQ(server->server().front()->refusedConnections(), 1u);
    // A connection that ends gives its place back.
    ASSERT_TRUE(held[0]->Send("GET /TimerForGames.php HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n"));
    EXPECT_EQ(RawClient::StatusOf(held[0]->ReadAnswer()), 200);
    EXPECT_TRUE(held[0]->ClosedByServer());
    held.erase(held.begin());
    for (int tries = 0; tries < 2000 && server->server().front()->openConnections() > 2; ++tries)
        std::this_thread::sleep_for(5ms);  // hang guard: the serving thread is ending
    EXPECT_EQ(AskTheClock(), 200);
}

TEST_F(ClientFacing, OtherMethodsAreAnswered405WithWhatIsAllowed) {
    Serve();
    struct Case {
        const char* method;
        const char* path;
        int status;
        const char* allow;
    };
    const Case cases[] = {
        {"PUT", "/TimerForGames.php", 405, "GET, HEAD"},
        {"BREW", "/TimerForGames.php", 405, "GET, HEAD"},
        {"GET", "/post_newsletter_QVX.php", 405, "POST"},
        {"DELETE", "/CrossPromotionGames.json", 405, "GET, HEAD"},
        {"GET", "/leaderboard/submit", 405, "POST"},
        {"POST", "/leaderboard/top", 405, "GET, HEAD"},
        {"PUT", "/DailyLevel.json", 405, "GET, HEAD"},
        {"OPTIONS", "/post_newsletter_QVX.php", 204, "POST"},
        {"HEAD", "/TimerForGames.php", 200, ""},
        {"BREW", "/nowhere", 501, ""},
        {"PUT", "/nowhere", 404, ""},
    };
    for (const Case& c : cases) {
        RawClient client(port, true);
        ASSERT_TRUE(client.Send(std::string(c.method) + " " + c.path + " HTTP/1.1\r\nHost: a\r\nContent-Length: 0\r\n"
                                "Connection: close\r\n\r\n"));
        const std::string answer = client.ReadAnswer();
        EXPECT_EQ(RawClient::StatusOf(answer), c.status) << c.method << " " << c.path;
        if (*c.allow) {
            EXPECT_NE(answer.find(std::string("\r\nAllow: ") + c.allow + "\r\n"), std::string::npos) << answer;
        }
    }
}

TEST_F(ClientFacing, KeptAliveConnectionsServeSeveralRequestsAndAStopDoesNotWaitForThem) {
    zbserver::FrontLimits limits;
    limits.keepAliveIdle = std::chrono::hours(1);
    Serve(limits);
    RawClient client(port, true);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(client.Send(kClockRequest));
        EXPECT_EQ(RawClient::StatusOf(client.ReadAnswer()), 200);
    }
    RawClient silent(port, false);
    auto stopped = std::async(std::launch::async, [&] { server->server().Stop(); });
    // Hang guard: a stop that waited for the idle hour would fail here.
    EXPECT_EQ(stopped.wait_for(60s), std::future_status::ready);
    EXPECT_TRUE(client.ClosedByServer());
}

TEST_F(ClientFacing, PlainHttpIsServedOnLoopbackOnly) {
    Serve({}, false);
    RawClient client(port, false);
    ASSERT_TRUE(client.Send(kClockRequest));
    EXPECT_EQ(RawClient::StatusOf(client.ReadAnswer()), 200);

    ServerOptions open;
    open.tls = false;
    open.host = "0.0.0.0";
    MakerServer refused(open);
    EXPECT_FALSE(refused.Start());
}

}  // namespace
}  // namespace zbserver
