// The newsletter form checked by the maker's server before anything is
// stored: addresses without one "@", with control characters (a CRLF that
// would add a "Bcc:" line to a mail) or invalid UTF-8 are refused, and the
// access key counts only in the form's body, never in the query string.

#include <gtest/gtest.h>

#include <httplib.h>

#include <string>

#include "NewsletterForm.h"
#include "tests/server/LocalMakerServer.h"

namespace zbserver {
namespace {

using zb::testing::LocalMakerServer;

constexpr const char* kKey = "k3y-0f-ten";

class NewsletterChecks : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        client = std::make_unique<httplib::SSLClient>("127.0.0.1", server.server().port());
        client->set_ca_cert_path(server.certificate().string().c_str());
        client->enable_server_certificate_verification(true);
    }
    int Post(const std::string& path, const std::string& body) {
        const httplib::Result answer = client->Post(path.c_str(), body, "application/x-www-form-urlencoded");
        return answer ? answer->status : 0;
    }
    LocalMakerServer server{ServerFault::None, kKey};
    std::unique_ptr<httplib::SSLClient> client;
};

TEST_F(NewsletterChecks, OnlySoundAddressesAreStored) {
    struct Case {
        const char* email;  // url-encoded
        int status;
    };
    const Case cases[] = {
        {"ana%40example.org", 201},
        {"mar%C3%ADa%40ejemplo.es", 201},  // UTF-8 is welcome
        {"", 400},
        {"no-at-sign.example.org", 400},
        {"two%40at%40example.org", 400},
        {"%40example.org", 400},
        {"nobody%40", 400},
        {"ana%40example.org%0D%0ABcc%3A%20all%40example.org", 400},
        {"nul%00byte%40example.org", 400},
        {"bad%FFutf8%40example.org", 400},
        {"overlong%C0%AF%40example.org", 400},
        {"c1%C2%9Bcontrol%40example.org", 400},
    };
    int stored = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(Post(NewsletterEndpoint::kPath, std::string("email=") + c.email + "&username=temp&apikey=" + kKey),
                  c.status)
            << c.email;
        stored += c.status == 201;
    }
    EXPECT_EQ(Post(NewsletterEndpoint::kPath,
                   "email=" + std::string(250, 'a') + "%40example.org&username=temp&apikey=" + kKey),
              400);
    EXPECT_EQ(Post(NewsletterEndpoint::kPath, std::string("email=ok%40example.org&username=a%0Ab&apikey=") + kKey), 400);
    EXPECT_EQ(server.server().newsletter().store().Count(), stored);
}

TEST_F(NewsletterChecks, TheKeyCountsInTheBodyOnly) {
    EXPECT_EQ(Post(std::string(NewsletterEndpoint::kPath) + "?apikey=" + kKey, "email=ana%40example.org"), 403);
    EXPECT_EQ(Post(NewsletterEndpoint::kPath, std::string("email=ana%40example.org&apikey=") + kKey), 201);
    EXPECT_EQ(server.server().newsletter().store().Count(), 1);
}

TEST(NewsletterUtf8, TellsValidFromInvalid) {
    EXPECT_TRUE(IsValidUtf8("plain"));
    EXPECT_TRUE(IsValidUtf8("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x92\xA3"));  // é € and a bomb
    EXPECT_FALSE(IsValidUtf8("\xC3"));                                 // cut short
    EXPECT_FALSE(IsValidUtf8("\xE0\x80\xAF"));                         // overlong
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));                         // a surrogate
    EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));                     // past U+10FFFF
}

}  // namespace
}  // namespace zbserver
