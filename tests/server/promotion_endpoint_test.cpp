// The maker's server's promotion feed and media, fetched over https from a
// loopback server: the feed names the server's own address, media come only
// by plain file name, and the not-found-page fault answers a web page.

#include <gtest/gtest.h>

#include <httplib.h>

#include <fstream>
#include <string>

#include "tests/server/LocalMakerServer.h"

namespace zbserver {
namespace {

using zb::testing::LocalMakerServer;

// Starts a loopback server and a client that trusts its certificate, then checks the answers to
// GET requests. Each test calls Serve first, with the fault it wants, because server and client
// are null until then. A request gives a Result that is false when no answer came at all, so the
// tests assert on it before they read status or body.
class PromotionEndpointTest : public ::testing::Test {
protected:
    void Serve(ServerFault fault = ServerFault::None) {
        ServerOptions options;
        options.fault = fault;
        options.promotionFolder = ZB_PROMO_DIR;
        server = std::make_unique<LocalMakerServer>(std::move(options));
        // The server starts before the client is made: the client needs its port, and Start also
        // writes the certificate file named below.
        ASSERT_TRUE(server->Start());
        client = std::make_unique<httplib::SSLClient>("127.0.0.1", server->server().port());
        // The certificate is self-signed, so no system authority vouches for it. Without this path
        // the verification switched on below would refuse the connection.
        client->set_ca_cert_path(server->certificate().string().c_str());
        client->enable_server_certificate_verification(true);
    }
    std::unique_ptr<LocalMakerServer> server;
    std::unique_ptr<httplib::SSLClient> client;
};

TEST_F(PromotionEndpointTest, ServesTheFeedNamingItsOwnAddressAndItsVideo) {
    Serve();
    const httplib::Result feed = client->Get("/CrossPromotionGames.json");
    ASSERT_TRUE(feed) << httplib::to_string(feed.error());
    EXPECT_EQ(feed->status, 200);
    // The placeholder must be gone and the real address in its place. The port is a free one
    // picked at start, so the address has to be filled in by the running server.
    EXPECT_EQ(feed->body.find("{server}"), std::string::npos);
    EXPECT_NE(feed->body.find(server->url() + "/promo/racer.mp4"), std::string::npos);

    const httplib::Result video = client->Get("/promo/racer.mp4");
    ASSERT_TRUE(video);
    EXPECT_EQ(video->status, 200);
    EXPECT_EQ(video->get_header_value("Content-Type"), "video/mp4");
    // Binary mode keeps the bytes as they are on disk for the exact comparison.
    std::ifstream file(std::string(ZB_PROMO_DIR) + "/racer.mp4", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(video->body, bytes);
}

TEST_F(PromotionEndpointTest, MediaComeOnlyByPlainFileName) {
    Serve();
    // In turn: a parent folder behind an encoded slash, a name with a leading dot, a plain name
    // with no file, and an encoded zero byte. Each has to get a real 404 answer, not a dropped
    // connection.
    for (const char* path : {"/promo/..%2FCMakeCache.txt", "/promo/.hidden", "/promo/missing.png", "/promo/a%00b"}) {
        const httplib::Result answer = client->Get(path);
        ASSERT_TRUE(answer) << path;
        EXPECT_EQ(answer->status, 404) << path;
    }
}

TEST_F(PromotionEndpointTest, TheNotFoundPageFaultAnswersAWebPage) {
    Serve(ServerFault::NotFoundPage);
    const httplib::Result feed = client->Get("/CrossPromotionGames.json");
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->status, 404);
    EXPECT_NE(feed->body.find("<html>"), std::string::npos);
}

}  // namespace
}  // namespace zbserver
