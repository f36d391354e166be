// The daily level made, proven and rated for real: a fixed date gives the
// same document here (two copies at once) as from the maker's server, which
// runs the game's command in a process of its own with eight; every turned
// down candidate is outside the rules, and days in a row all give a level.
// scripts/daily-levels.sh makes thirty days in a row (docs/DIFFICULTY.md).
#include <gtest/gtest.h>

#include <httplib.h>

#include "MakerServer.h"
#include "level/daily/DailyDocument.h"
#include "scenes/DailyCommands.h"
#include "tests/server/LocalMakerServer.h"

namespace zb {
namespace {

// Days whose levels are quick to make (a few seconds on two cores), so the
// suite stays cheap also under the sanitizers.
constexpr const char* kFixedDay = "2027-01-01";

std::string MadeHere(const char* day, int copies, DailyLevel* level = nullptr) {
    const DailyLevel made = MakeDailyLevelHere(*ParseDailyDate(day), DailySettings(ZB_ASSET_ROOT, copies));
    if (level) *level = made;
    return DailyDocumentText(made).value_or("");
}

bool OutsideTheRules(const DailyFigures& f, const DailyRules& rules) {
    const int64_t casual = int64_t{f.casualWins} * 100, novice = int64_t{f.noviceWins} * 100;
    return f.faults > 0 || f.expertPercent < 100 || f.trials == 0 ||
           casual < int64_t{rules.casualLowestPercent} * f.trials ||
           casual > int64_t{rules.casualHighestPercent} * f.trials ||
           novice < int64_t{rules.noviceLowestPercent} * f.trials;
}

TEST(DailyLevelMade, AFixedDayIsTheSameOnASecondRunWithOtherCopiesAndFromTheServer) {
    DailyLevel level;
    const std::string first = MadeHere(kFixedDay, 2, &level);
    ASSERT_FALSE(first.empty()) << "no proven level";
    std::string error;
    EXPECT_TRUE(ParseDailyDocument(first, *ParseDailyDate(kFixedDay), error)) << error;
    EXPECT_EQ(level.figures.expertPercent, 100);
    EXPECT_FALSE(OutsideTheRules(level.figures, DailyRules{}));
    for (const DailyAttempt& turnedDown : level.rejected) {
        EXPECT_TRUE(OutsideTheRules(turnedDown.figures, DailyRules{})) << "attempt " << turnedDown.attempt;
    }

    // The maker's server runs the game to make its day's level.
    testing::TempFolder folder("daily-server");
    zbserver::ServerOptions options;
    options.daily.maker = ZB_GAME_EXECUTABLE;
    options.daily.assetRoot = ZB_ASSET_ROOT;
    options.daily.folder = folder / "daily";
    testing::LocalMakerServer server(std::move(options));
    server.SetTime(testing::LocalMakerServer::Utc(2027, 1, 1, 6));
    ASSERT_TRUE(server.Start());
    server.server().daily().WaitForMaker();
    httplib::SSLClient client("127.0.0.1", server.server().port());
    client.set_ca_cert_path(server.certificate().string().c_str());
    client.enable_server_certificate_verification(true);
    httplib::Result answer = client.Get("/DailyLevel.json");
    // A run of the maker that failed (a busy machine) is run again on asking.
    for (int run = 1; answer && answer->status == 503 && run < zbserver::DailyLevelEndpoint::kMostMakerRuns; ++run) {
        server.server().daily().WaitForMaker();
        answer = client.Get("/DailyLevel.json");
    }
    ASSERT_TRUE(answer) << httplib::to_string(answer.error());
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, first);
}

TEST(DailyLevelMade, DaysInARowAllGiveAProvenLevel) {
    DailyDate day = *ParseDailyDate("2027-01-07");
    for (int i = 0; i < 2; ++i, day = day.Next()) {
        const DailyLevel level = MakeDailyLevelHere(day, DailySettings(ZB_ASSET_ROOT, 2));
        EXPECT_TRUE(level.proven) << day.Text();
        EXPECT_FALSE(OutsideTheRules(level.figures, DailyRules{})) << day.Text();
    }
}

}  // namespace
}  // namespace zb
