// The web client against the maker's server on loopback: answers, every
// fault mode, the time limits, the body cap, https only, cancellation and
// shutting down with a request in flight; and the form encoding.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/testing/Harness.h"
#include "engine/web/FormEncoding.h"
#include "engine/web/WebClient.h"
#include "engine/web/WebRequest.h"
#include "tests/server/LocalMakerServer.h"

namespace engine::web {
namespace {

using zb::testing::LocalMakerServer;
using zbserver::ServerFault;
using namespace std::chrono_literals;

constexpr auto kPatience = 20s;  // only a bound on a broken test, never a verdict

// A POST endpoint that answers with the body it was sent.
class EchoEndpoint : public zbserver::Endpoint {
public:
    void Register(httplib::Server& server) override {
        server.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.get_header_value("Content-Type") + "|" + request.body, "text/plain");
        });
    }
};

class WebClientTest : public ::testing::Test {
protected:
    WebRequestOptions TrustingOptions(const LocalMakerServer& server) const {
        WebRequestOptions options;
        options.trustedCertificates = server.certificate();
        return options;
    }
    // Sends and waits (between frames) until the client has finished.
    const WebResult& Run(WebRequest& request) {
        request.Send(h.rt());
        EXPECT_TRUE(WebClient::Of(h.rt()).WaitForTransfers(kPatience));
        h.Frames(1);
        EXPECT_TRUE(request.isDone());
        return request.result();
    }

    testing::Harness h;
};

TEST_F(WebClientTest, GetsTheServerClockOverVerifiedTls) {
    LocalMakerServer local;
    local.SetTime(LocalMakerServer::Utc(2027, 3, 5, 7) + std::chrono::minutes(8) + std::chrono::seconds(9));
    ASSERT_TRUE(local.Start());
    WebRequest request = WebRequest::Get(local.url() + "/TimerForGames.php", TrustingOptions(local));
    EXPECT_FALSE(request.isDone());
    const WebResult& result = Run(request);
    EXPECT_EQ(result.outcome, WebOutcome::Success) << result.error;
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.text, "03-05-2027 07:08:09");
    EXPECT_FALSE(result.isNetworkError());
    EXPECT_FALSE(result.isHttpError());
}

TEST_F(WebClientTest, PostsFormFieldsUrlEncodedInTheirOrder) {
    LocalMakerServer local;
    local.server().Add(std::make_unique<EchoEndpoint>());
    ASSERT_TRUE(local.Start());
    WebRequest request = WebRequest::PostForm(
        local.url() + "/echo", {{"email", "ana+b@example.org"}, {"username", "Ana María"}, {"apikey", "k&=1"}},
        TrustingOptions(local));
    const WebResult& result = Run(request);
    ASSERT_EQ(result.outcome, WebOutcome::Success) << result.error;
    EXPECT_EQ(result.text,
              "application/x-www-form-urlencoded|email=ana%2Bb%40example.org&username=Ana+Mar%C3%ADa&apikey=k%26%3D1");
}

TEST_F(WebClientTest, EveryFaultModeEndsTheRequestWithItsOutcome) {
    struct Case {
        ServerFault fault;
        WebOutcome outcome;
        long status;
    };
    const Case cases[] = {
        {ServerFault::RefuseConnections, WebOutcome::ConnectionError, 0},
        {ServerFault::GarbageBody, WebOutcome::Success, 200},
        {ServerFault::HugeBody, WebOutcome::BodyTooLarge, 200},
        {ServerFault::ErrorStatus, WebOutcome::HttpError, 500},
        {ServerFault::UntrustedCertificate, WebOutcome::ConnectionError, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(zbserver::ServerFaultName(c.fault)));
        LocalMakerServer local(c.fault);
        ASSERT_TRUE(local.Start());
        WebRequest request = WebRequest::Get(local.url() + "/TimerForGames.php", TrustingOptions(local));
        const WebResult& result = Run(request);
        EXPECT_EQ(result.outcome, c.outcome) << result.error;
        EXPECT_EQ(result.status, c.status);
        if (c.outcome != WebOutcome::Success) {
            EXPECT_FALSE(result.error.empty());
        }
        if (c.outcome == WebOutcome::BodyTooLarge) {
            EXPECT_TRUE(result.text.empty());
        }
    }
}

TEST_F(WebClientTest, AnAnswerSlowerThanTheTimeLimitIsAConnectionError) {
    LocalMakerServer local(ServerFault::HoldAnswers);
    ASSERT_TRUE(local.Start());
    WebRequestOptions options = TrustingOptions(local);
    options.totalTimeout = 300ms;
    WebRequest request = WebRequest::Get(local.url() + "/TimerForGames.php", options);
    // The server holds the answer until released, which happens only after
    // the client has given up: the verdict never depends on timing.
    const WebResult& result = Run(request);
    local.server().ReleaseHeldAnswers();
    EXPECT_EQ(result.outcome, WebOutcome::ConnectionError);
    EXPECT_NE(result.error.find("imed out"), std::string::npos) << result.error;
}

TEST_F(WebClientTest, TheBodyCapAppliesToAnswersWithoutALengthToo) {
    LocalMakerServer local;
    ASSERT_TRUE(local.Start());
    WebRequestOptions options = TrustingOptions(local);
    options.maxBodyBytes = 10;  // the clock's 19 bytes are too many
    WebRequest request = WebRequest::Get(local.url() + "/TimerForGames.php", options);
    EXPECT_EQ(Run(request).outcome, WebOutcome::BodyTooLarge);
}

TEST_F(WebClientTest, OnlyHttpsAddressesAreFetched) {
    LocalMakerServer local;
    ASSERT_TRUE(local.Start());
    std::string plain = local.url();
    plain.replace(0, 5, "http");
    WebRequest request = WebRequest::Get(plain + "/TimerForGames.php", TrustingOptions(local));
    const WebResult& result = Run(request);
    EXPECT_EQ(result.outcome, WebOutcome::ConnectionError);
    EXPECT_EQ(result.status, 0);
}

TEST_F(WebClientTest, DestroyingARequestInFlightCancelsIt) {
    LocalMakerServer local(ServerFault::HoldAnswers);
    ASSERT_TRUE(local.Start());
    WebRequestOptions options = TrustingOptions(local);
    options.totalTimeout = 600s;  // longer than the patience below: only cancelling ends it in time
    {
        WebRequest request = WebRequest::Get(local.url() + "/TimerForGames.php", options);
        request.Send(h.rt());
        h.Frames(2);
        EXPECT_FALSE(request.isDone());
    }
    // The worker drops it at once, though the server still holds its answer.
    EXPECT_TRUE(WebClient::Of(h.rt()).WaitForTransfers(kPatience));
    local.server().ReleaseHeldAnswers();
}

TEST_F(WebClientTest, AbortReadsAsCancelledAtOnce) {
    LocalMakerServer local(ServerFault::HoldAnswers);
    ASSERT_TRUE(local.Start());
    WebRequest request = WebRequest::Get(local.url() + "/TimerForGames.php", TrustingOptions(local));
    request.Send(h.rt());
    request.Abort();
    EXPECT_TRUE(request.isDone());
    EXPECT_EQ(request.result().outcome, WebOutcome::Cancelled);
    EXPECT_TRUE(WebClient::Of(h.rt()).WaitForTransfers(kPatience));
    local.server().ReleaseHeldAnswers();
}

TEST(WebClientShutdown, ARuntimeWithARequestInFlightEndsWithoutWaitingForIt) {
    LocalMakerServer local(ServerFault::HoldAnswers);
    ASSERT_TRUE(local.Start());
    WebRequestOptions options;
    options.trustedCertificates = local.certificate();
    WebRequest request = WebRequest::Get(local.url() + "/TimerForGames.php", options);
    {
        testing::Harness h;
        request.Send(h.rt());
        h.Frames(1);
    }  // the client is destroyed with its runtime; the request outlives both
    EXPECT_TRUE(request.isDone());
    EXPECT_EQ(request.result().outcome, WebOutcome::Cancelled);
    request.Abort();  // the client is gone: nothing to wake, nothing to touch
    local.server().ReleaseHeldAnswers();
}

TEST(FormEncoding, EncodesReservedAndNonAsciiBytes) {
    EXPECT_EQ(FormEncode("aZ09-._~"), "aZ09-._~");
    EXPECT_EQ(FormEncode("a b&c=d/e?"), "a+b%26c%3Dd%2Fe%3F");
    EXPECT_EQ(FormEncode("ñ\n"), "%C3%B1%0A");
    EXPECT_EQ(FormBody({{"a", "1"}, {"b c", ""}}), "a=1&b+c=");
    EXPECT_EQ(FormBody({}), "");
}

}  // namespace
}  // namespace engine::web
