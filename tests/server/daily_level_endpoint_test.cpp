// The maker's server's daily level: made once per server day by the maker
// program (here a small script standing in for the game), served as its
// document, 503 with Retry-After while it is being made or cannot be.

#include <gtest/gtest.h>

#include <httplib.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

#include "tests/server/LocalMakerServer.h"

namespace zbserver {
namespace {

using zb::testing::LocalMakerServer;

// Writes a stand-in document for the day it is asked for and notes each call.
constexpr const char* kMakerScript = R"(#!/bin/sh
echo "$*" >> "$(dirname "$0")/calls"
[ "$2" = "2027-01-06" ] && exit 1
printf '{"date":"%s"}\n' "$2" > "$4"
)";

class DailyLevelEndpointTest : public ::testing::Test {
protected:
    void Serve(bool withMaker = true) {
        ServerOptions options;
        if (withMaker) {
            const std::filesystem::path maker = folder / "maker.sh";
            zb::testing::WriteFile(maker, std::string(kMakerScript));
            ::chmod(maker.c_str(), 0755);
            options.daily.maker = maker;
        }
        options.daily.folder = folder / "daily";
        server = std::make_unique<LocalMakerServer>(std::move(options));
        server->SetTime(LocalMakerServer::Utc(2027, 1, 4, 23));
        ASSERT_TRUE(server->Start());
        client = std::make_unique<httplib::SSLClient>("127.0.0.1", server->server().port());
        client->set_ca_cert_path(server->certificate().string().c_str());
        client->enable_server_certificate_verification(true);
    }
    int Calls() const {
        std::ifstream in(folder / "calls");
        int lines = 0;
        for (std::string line; std::getline(in, line);) ++lines;
        return lines;
    }
    zb::testing::TempFolder folder{"daily-endpoint"};
    std::unique_ptr<LocalMakerServer> server;
    std::unique_ptr<httplib::SSLClient> client;
};

TEST_F(DailyLevelEndpointTest, MakesEachServerDayOnceAndServesIt) {
    Serve();
    server->server().daily().WaitForMaker();  // started with the server
    httplib::Result answer = client->Get("/DailyLevel.json");
    ASSERT_TRUE(answer) << httplib::to_string(answer.error());
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, "{\"date\":\"2027-01-04\"}\n");
    EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json");
    answer = client->Get("/DailyLevel.json");
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(Calls(), 1);

    // A new day by the server's clock: made at its first request.
    server->SetTime(LocalMakerServer::Utc(2027, 1, 5, 0));
    answer = client->Get("/DailyLevel.json");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 503);
    EXPECT_EQ(answer->get_header_value("Retry-After"), "30");
    server->server().daily().WaitForMaker();
    answer = client->Get("/DailyLevel.json");
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, "{\"date\":\"2027-01-05\"}\n");
    EXPECT_EQ(Calls(), 2);
}

TEST_F(DailyLevelEndpointTest, ADayTheMakerFailsIsTriedAFewTimesThenStaysUnavailable) {
    Serve();
    server->server().daily().WaitForMaker();
    server->SetTime(LocalMakerServer::Utc(2027, 1, 6));
    for (int i = 0; i < 5; ++i) {
        const httplib::Result answer = client->Get("/DailyLevel.json");
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 503);
        server->server().daily().WaitForMaker();
    }
    EXPECT_EQ(Calls(), 1 + DailyLevelEndpoint::kMostMakerRuns);  // the 4th, then the 6th
}

TEST_F(DailyLevelEndpointTest, WithoutAMakerThereIsNoDailyLevel) {
    Serve(false);
    const httplib::Result answer = client->Get("/DailyLevel.json");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 503);
    EXPECT_FALSE(std::filesystem::exists(folder / "daily"));
}

}  // namespace
}  // namespace zbserver
