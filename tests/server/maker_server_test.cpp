// The maker's server on its own: the clock's text form, the clock as its
// front answers it, and the fault names a person types on its command line.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>

#include "ServerClock.h"
#include "ServerFault.h"
#include "tests/server/LocalMakerServer.h"

namespace zbserver {
namespace {

TEST(ServerClockText, IsUtcInMonthDayYearOrderWithoutALineBreak) {
    using namespace std::chrono;
    // The 999 milliseconds are dropped, not rounded up to 23:05:10.
    EXPECT_EQ(FormatServerTime(sys_days{2026y / 12 / 24} + 23h + 5min + 9s + 999ms), "12-24-2026 23:05:09");
    EXPECT_EQ(FormatServerTime(sys_days{2028y / 2 / 29}), "02-29-2028 00:00:00");
    // One second before the new year goes back over day, month and year together.
    EXPECT_EQ(FormatServerTime(sys_days{1999y / 1 / 1} - 1s), "12-31-1998 23:59:59");
}

TEST(ServerClockAnswer, TheFrontGivesTheRoutesAnswerAndAFaultStillReachesTheRoute) {
    struct Case {
        ServerFault fault;
        const char* method;
        const char* body;
        const char* length;
    };
    // "12-24-2026 12:00:00" has 19 characters. HEAD announces that length with an empty body, and
    // the fault's line break makes it 20.
    for (const Case& c : {Case{ServerFault::None, "GET", "12-24-2026 12:00:00", "19"},
                          Case{ServerFault::None, "HEAD", "", "19"},
                          Case{ServerFault::TrailingLineBreak, "GET", "12-24-2026 12:00:00\n", "20"}}) {
        // The fault is part of the options a server is started with, so each case starts its own.
        ServerOptions options;
        options.fault = c.fault;
        zb::testing::LocalMakerServer server(std::move(options));
        ASSERT_TRUE(server.Start());
        httplib::SSLClient client("127.0.0.1", server.server().port());
        client.set_ca_cert_path(server.certificate().c_str());
        // A request built by hand lets GET and HEAD take the same path through the client.
        httplib::Request request;
        request.method = c.method;
        request.path = "/TimerForGames.php";
        const httplib::Result answer = client.send(request);
        ASSERT_TRUE(answer) << c.method;
        EXPECT_EQ(answer->status, 200);
        EXPECT_EQ(answer->body, c.body) << c.method << " with fault " << ServerFaultName(c.fault);
        EXPECT_EQ(answer->get_header_value("Content-Length"), c.length);
        EXPECT_EQ(answer->get_header_value("Content-Type"), "text/plain; charset=utf-8");
        EXPECT_EQ(answer->get_header_value("Cache-Control"), "no-store");
        EXPECT_EQ(answer->get_header_value("X-Content-Type-Options"), "nosniff");
    }
}

TEST(ServerFaultNames, EveryFaultHasANameThatReadsBack) {
    // Going through all the faults means one added to the list without a name that parses back
    // fails here.
    for (const ServerFault fault : AllServerFaults()) EXPECT_EQ(ParseServerFault(ServerFaultName(fault)), fault);
    // An unknown name gives no value, rather than falling back to ServerFault::None.
    EXPECT_FALSE(ParseServerFault("slow").has_value());
}

}  // namespace
}  // namespace zbserver
