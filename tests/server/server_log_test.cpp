// The maker's server's log: what a client sends cannot forge a line or send
// a terminal a control sequence, and each request is one structured line.

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>

#include "ServerLog.h"
#include "tests/server/LocalMakerServer.h"
#include "tests/server/RawClient.h"

namespace zbserver {
namespace {

using zb::testing::LocalMakerServer;
using zb::testing::RawClient;

// The tests take the log from the inside out: first the escaping of single bytes, then the
// formatting of one record, then the lines a running server writes to stderr for raw requests.
// Each level relies on the one before, since a path reaches the log line only in its escaped form.
TEST(ServerLogEscape, ControlQuoteBackslashAndNonAsciiBytesAreWrittenAsHex) {
    // The length 8 keeps the zero byte, where a plain literal would end after "nul". "\xc2\x9b"
    // stands apart from "c1" because a hex escape would swallow the c and the 1 as further digits.
    const std::pair<std::string, std::string> cases[] = {
        {"/promo/a.png", "/promo/a.png"},
        {"a\nforged line", "a\\x0aforged line"},
        {"\x1b[31mred\r", "\\x1b[31mred\\x0d"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"quote\" back\\slash", "quote\\x22 back\\x5cslash"},
        {"\xc2\x9b" "c1", "\\xc2\\x9bc1"},
    };
    for (const auto& [raw, logged] : cases) EXPECT_EQ(EscapeForLog(raw), logged);
}

TEST(ServerLogAccess, OneRequestIsOneLineOfFields) {
    using namespace std::chrono;
    // 412 microseconds are logged as ms=0.412, and the line break in the path as \x0a inside the
    // quotes.
    const AccessRecord record{.time = sys_days{2027y / 1 / 4} + 13h + 35min + 41s + 123ms,
                              .address = "127.0.0.1",
                              .method = "GET",
                              .path = "/promo/\nx",
                              .status = 404,
                              .bytes = 9,
                              .duration = microseconds(412)};
    EXPECT_EQ(FormatAccess(record),
              "time=2027-01-04T13:35:41.123Z addr=127.0.0.1 method=GET path=\"/promo/\\x0ax\" status=404 bytes=9 ms=0.412");
}

TEST(ServerLogAccess, EncodedLineBreaksAndEscapesInAPathStayInItsOneLine) {
    ServerOptions options;
    options.logRequests = true;
    LocalMakerServer server(std::move(options));
    ASSERT_TRUE(server.Start());
    ::testing::internal::CaptureStderr();
    {
        RawClient client(server.server().port(), true);
        // Both requests go out in one write on one connection, so the answers come back in the
        // same order: 404, then 200. %0a, %0d and %1b decode to a line feed, a carriage return and
        // an escape.
        ASSERT_TRUE(client.Send("GET /promo/%0aforged%0d%0a%1b[31m?secret=1 HTTP/1.1\r\nHost: a\r\n\r\n"
                                "GET /TimerForGames.php HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n"));
        EXPECT_EQ(RawClient::StatusOf(client.ReadAnswer()), 404);
        EXPECT_EQ(RawClient::StatusOf(client.ReadAnswer()), 200);
        EXPECT_TRUE(client.ClosedByServer());
    }
    // Stopped before the captured text is read, so that no request is still being logged.
    server.server().Stop();
    const std::string log = ::testing::internal::GetCapturedStderr();
    // [ -~] is the printable ASCII range, so a raw control byte in a path fails the match.
    const std::regex line("time=\\S+ addr=127\\.0\\.0\\.1 method=GET path=\"[ -~]*\" status=[0-9]{3} bytes=[0-9]+ ms=\\S+");
    std::vector<std::string> lines;
    // Cuts at each line feed. A line break that got through unescaped would give more than the two
    // lines expected below.
    for (size_t at = 0, end; (end = log.find('\n', at)) != std::string::npos; at = end + 1) lines.push_back(log.substr(at, end - at));
    ASSERT_EQ(lines.size(), 2u) << log;
    for (const std::string& one : lines) EXPECT_TRUE(std::regex_match(one, line)) << one;
    EXPECT_EQ(log.find('\x1b'), std::string::npos);
    EXPECT_EQ(log.find("secret"), std::string::npos);  // the query is never logged
}

}  // namespace
}  // namespace zbserver
