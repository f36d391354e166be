// The online leaderboard end to end on loopback: a level won through the
// pointer in the game records its tape; the maker's server, with the game
// itself as its tape verifier, accepts the honest submission and ranks it,
// and refuses every kind of cheat with the reason in its answer and its
// log. The game's own client delivers its outbox once the server is up.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "MakerServer.h"
#include "engine/core/Base64.h"
#include "engine/web/WebClient.h"
#include "level/autoplay/EndPanelWatch.h"
#include "level/daily/DailyDocument.h"
#include "scenes/DailyLevelScene.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelRunTape.h"
#include "scenes/LevelSceneLayout.h"
#include "services/DesktopGameServicesClient.h"
#include "services/GameServices.h"
#include "services/MakerWebServer.h"
#include "services/OnlineLeaderboard.h"
#include "services/ScoreProof.h"
#include "services/ScoreSignature.h"
#include "support/SceneNames.h"
#include "tests/level/LevelSceneFixture.h"
#include "tests/server/LocalMakerServer.h"
#include "tests/state/StateTestFolders.h"

namespace zbtest {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// A block of ground a single plain bomb clears whole, where the pull below
// sends the bomb: won at 100 % with one bomb to spare.
TestLevel SmallBlock() {
    // DayDocument writes this level's position, bomb count and bomb list into the daily document,
    // and SetUp pins the score its winning shot gives, so a change here has to be carried to both.
    TestLevel level;
    level.ground.width = 30;
    level.ground.height = 30;
    level.position = {-0.7f, -0.54f};
    level.bombs = {"Bomb", "Bomb"};
    return level;
}
// An offset that is added to the hook's position, not a point in the world. Both recordings use
// the same pull.
constexpr engine::Vec2 kWinningPull{-1.f, -0.6f};
// The server's own day (its clock is the test's, LocalMakerServer).
const std::string kDay = "2026-12-24";

// There may be no controller while scenes change, so a null instance counts as not shown. The
// panel being active is not enough: EndPanelFinished must hold too, so callers read the run after
// the panel has finished.
bool EndShown() {
    const zb::GameController* gc = zb::GameController::instance();
    return gc && gc->levelSuccessPanel->activeSelf() && zb::EndPanelFinished(*gc);
}

// Plays SmallBlock through the pointer in a game that records its levels,
// after `before` (scenes shown for a few seconds each, as a session goes:
// their bombs and platforms fall and bounce in the same physics world).
void PlayTheWinningShot(LevelScene& s, const std::vector<const char*>& before = {}) {
    // Recording has to be on before the level scene is loaded below, or the tape would miss the
    // start of the run.
    zb::RecordLevelsForTheLeaderboard(s.rt());
    for (const char* scene : before) {
        s.rt().scenes().LoadScene(scene);
        s.h().Seconds(3.f);
    }
    s.rt().scenes().LoadScene(zb::kSampleSceneName);  // built again, recorded from its start
    s.h().Frames(1);
    // An ASSERT here leaves this function and not the calling one, so callers check the proof or
    // the outbox themselves before they use it.
    ASSERT_TRUE(s.WaitForHook());
    s.Pull(zb::level_layout::kHook + kWinningPull);
    ASSERT_TRUE(s.StepUntil([&] { return EndShown(); }, 20.f)) << "the shot should win the level";
}

// One player as the server tells them apart: the id that a tape is sealed for and the key pair
// that signs what they send.
struct Player {
    std::string id;
    std::string name;
    zb::SigningKeys keys;
};

// The id is the given character 32 times over, so 'a' gives thirty-two a's. The keys are new on
// every call: "Ana" in two tests shares an id but not a key.
Player NewPlayer(const std::string& name, char digit) {
    return {std::string(32, digit), name, *zb::MakeSigningKeys()};
}

// What a player claims, kept apart from the tape that should prove it. A test can change a number
// and leave the tape alone, or the other way round, and Send signs the claim as it stands.
struct Submission {
    int world = 1;
    int level = 5;
    int percent = 0;
    int stars = 0;
    int score = 0;
    std::string tape;
    std::string day;  // a run of that day's daily level
};

// The recorded runs and their folders are static and shared by the suite, because playing them
// takes long; the server and its log belong to the fixture object, which Google Test makes anew
// for each test. Tests therefore copy the shared runs before changing them.
class LeaderboardTest : public ::testing::Test {
protected:
    // The runs every test sends, recorded once, inside the first test: a
    // failure here fails that test (in SetUpTestSuite, Google Test would only
    // mark the suite's tests as skipped, and the suite would pass unseen).
    static void RecordTheRuns() {
        // The assets come first: the verifier is placed in their folder and DayDocument reads the
        // level's picture from there.
        assets_ = std::make_unique<TestAssets>(std::vector<TestLevel>{SmallBlock()});
        // The verifier is this build's game, linked into the test's folder:
        // a rebuild while the suite runs (packaging builds the tree again)
        // replaces the build's file, not this one.
        verifier_ = assets_->root() / "zimblebombs";
        // With an error code the link does not throw when it fails, for instance across two file
        // systems, and the file is copied instead. That copy has no error code, so its failure
        // throws and fails the test.
        std::error_code linked;
        std::filesystem::create_hard_link(ZB_GAME_EXECUTABLE, verifier_, linked);
        if (linked) std::filesystem::copy_file(ZB_GAME_EXECUTABLE, verifier_);
        {
            // One game at a time, as a player's machine runs it: the game
            // state is the running game's.
            LevelScene s(SmallBlock());
            PlayTheWinningShot(s);
            // The proof is copied out of the scene because the game that made it ends with this
            // block, before the daily run starts a game of its own.
            const std::optional<zb::ScoreProof> proof = zb::LevelRunTape::Of(s.rt()).ProofOfCurrentRun();
            ASSERT_TRUE(proof);
            honest_ = std::make_unique<zb::ScoreProof>(*proof);
        }
        RecordTheDailyRun();
    }

    // The day's level of SmallBlock's ground, its bombs and the level at `position`.
    static std::string DayDocument(const std::string& day, engine::Vec2 position) {
        // The picture is the ground of SmallBlock whatever position is asked for, so two documents
        // of one day can differ in the position alone. The day must be a real date, since its
        // parsed form is used below without a check.
        std::ifstream png(assets_->root() / "Levels" / (TestAssets::NameOf(SmallBlock()) + ".png"), std::ios::binary);
        const std::vector<uint8_t> picture((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
        // The figures have to agree with the level: two bombs here for the two in levelBombs.
        const json document = {
            {"date", day},
            {"attempt", 0},
            {"world", 1},
            {"idea", "a small block"},
            {"figures",
             {{"bombs", 2}, {"expertPercent", 100}, {"expertShots", 1}, {"expertShotsToWin", 1}, {"trials", 10},
              {"casualWins", 6}, {"noviceWins", 3}}},
            {"level",
             {{"ground", zb::DailyGroundAsset(*zb::ParseDailyDate(day))},
              {"position", {position.x, position.y}},
              {"levelBombs", {"Bomb", "Bomb"}}}},
            {"picture", engine::EncodeBase64(picture)},
        };
        return document.dump();
    }

    // The day's level won in the game as the daily challenge opens it.
    static void RecordTheDailyRun() {
        // This folder has two sides: "game" holds the picture the recording plays on, and "server"
        // holds the documents the server reads. Neither side sees the other's files.
        dailyFolder_ = std::make_unique<zb::testing::TempFolder>("daily-board");
        std::string error;
        const std::optional<zb::DailyDocument> day =
            zb::ParseDailyDocument(DayDocument(kDay, SmallBlock().position), std::nullopt, error);
        ASSERT_TRUE(day) << error;
        const std::filesystem::path pictures = dailyFolder_->path() / "game";
        std::filesystem::create_directories(pictures);
        // The stream is a temporary, so the picture is flushed and closed at the end of this
        // statement, before PlaceDailyLevel is given the folder.
        std::ofstream(pictures / (kDay + ".png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(day->picture.data()), static_cast<std::streamsize>(day->picture.size()));
        LevelScene s(SmallBlock());
        // Recording, placing and choosing the level all come before the load, so that the scene is
        // built as the day's level and taped from its start.
        zb::RecordLevelsForTheLeaderboard(s.rt());
        zb::PlaceDailyLevel(s.rt(), pictures, day->level, day->world);
        s.state().ChooseDailyLevel(day->world, kDay);
        s.rt().scenes().LoadScene(zb::kSampleSceneName);
        s.h().Frames(1);
        ASSERT_TRUE(s.WaitForHook());
        s.Pull(zb::level_layout::kHook + kWinningPull);
        ASSERT_TRUE(s.StepUntil([&] { return EndShown(); }, 20.f)) << "the shot should win the day's level";
        const std::optional<zb::ScoreProof> proof = zb::LevelRunTape::Of(s.rt()).ProofOfCurrentRun();
        ASSERT_TRUE(proof);
        // The plain level and the day's have the same ground and fall to the same shot, so a win
        // alone would not show which was played. The level number does.
        ASSERT_EQ(proof->level, zb::kDailyLevelNumber);
        dailyRun_ = std::make_unique<zb::ScoreProof>(*proof);
    }

    // The server keeps `document` as its level of `day`.
    void KeepServersDayLevel(const std::string& day, const std::string& document) {
        // Creating the folder again is no error, and the file is truncated, so a second call for a
        // day replaces its level while the server runs. The folder is the suite's: a document
        // written by one test is still there for the next.
        std::filesystem::create_directories(dailyFolder_->path() / "server");
        std::ofstream(dailyFolder_->path() / "server" / (day + ".json"), std::ios::binary | std::ios::trunc) << document;
    }
    // Clearing the flag along with the runs lets a repeated suite in the same process, as with
    // --gtest_repeat, record them again instead of finding empty pointers.
    static void TearDownTestSuite() {
        runsRecorded_ = false;
        dailyRun_.reset();
        dailyFolder_.reset();
        honest_.reset();
        assets_.reset();
    }

    void SetUp() override {
        // The flag is set before the recording, not after, so a recording that fails is not tried
        // again by each later test. Those tests stop at the checks below, which also catch a
        // failure inside RecordTheRuns, as its ASSERT only returns to here.
        if (!runsRecorded_) {
            runsRecorded_ = true;
            RecordTheRuns();
        }
        ASSERT_TRUE(honest_) << "no honest run was recorded";
        ASSERT_TRUE(dailyRun_) << "no run of the daily level was recorded";
        // The tests build on these numbers: the boards expect a total of 105000, and the forged
        // claims are made by moving away from 100 %, 3 stars and that score. If the game's physics
        // or scoring changes, it shows here first.
        ASSERT_EQ(honest_->percent, 100);
        ASSERT_EQ(honest_->stars, 3);
        ASSERT_EQ(honest_->score, 105000);
        StartServer();
    }

    // Called by SetUp, and once more by the outbox test to bring a server back. The log is not
    // cleared in between.
    void StartServer() {
        zbserver::ServerOptions options;
        // Room for a tape over the leaderboard's own limit.
        options.maxRequestBodyBytes = 512 * 1024;
        options.leaderboard.verifiers = {verifier_};
        // The verifier has to find SmallBlock, which is in the test's assets, so it is pointed at
        // that folder.
        options.leaderboard.verifierArguments = {"--assets", assets_->root().string()};
        options.leaderboard.processesPerVerifier = 1;
        // The folder KeepServersDayLevel writes to.
        options.daily.folder = dailyFolder_->path() / "server";
        // Only a stalled verifier could take this long: the answer always
        // carries the verdict.
        options.leaderboard.verdictWaitSeconds = 600;
        // The server answers on its own threads while the test's thread may be reading the lines
        // in Logged, so both take the lock.
        options.leaderboard.log = [this](const std::string& line) {
            std::lock_guard lock(logMutex_);
            log_.push_back(line);
        };
        server_ = std::make_unique<zb::testing::LocalMakerServer>(std::move(options));
        ASSERT_TRUE(server_->Start());
    }

    // Looks for the fragment anywhere in any line since the fixture was made. Lines are not used
    // up by a match.
    bool Logged(const std::string& fragment) {
        std::lock_guard lock(logMutex_);
        for (const std::string& line : log_)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }

    // A new client for each request, which accepts the test server's own certificate. Its read
    // timeout of 660 seconds is longer than the 600 the server may wait for a verdict, so the
    // server's answer comes before the client gives up.
    std::unique_ptr<httplib::SSLClient> Client() {
        auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", server_->server().port());
        client->set_ca_cert_path(server_->certificate().c_str());
        client->set_read_timeout(660, 0);
        return client;
    }

    // The honest run as `player` would send it.
    Submission Honest(const Player& player) const {
        // Sealing writes the player into the tape, so it is done on a copy; the shared run stays
        // unsealed for the next player.
        engine::InputTapeFile tape = honest_->tape;
        zb::SealTape(tape, player.id);
        return {honest_->world, honest_->level, honest_->percent, honest_->stars, honest_->score, tape.ToText(), ""};
    }

    // Signs and posts a submission and returns the server's answer. A request without an answer
    // fails the test and leaves the status as it was; an answer that is not a JSON object fails it
    // too and comes back as an empty object, so callers can still ask it for values.
    json Send(const Player& player, const Submission& s, int* status = nullptr,
              const std::string* signingKey = nullptr) {
        // The claim is built from the submission as given, with the tape's hash in place of the
        // tape. A forged number is thus correctly signed, and its refusal has to come from
        // checking the run and not from the signature.
        const zb::ScoreClaimFields claim{player.id, player.name, s.world, s.level, s.percent, s.stars, s.score,
                                         zb::Sha256Hex(s.tape)};
        // Another signing key replaces the private key alone. The body still carries the player's
        // own public key, so the two no longer match.
        const std::string signature =
            zb::SignText(signingKey ? *signingKey : player.keys.privateKeyHex, zb::SignedScoreText(claim));
        json body = {
            {"player", player.id}, {"name", player.name},   {"publickey", player.keys.publicKeyHex},
            {"world", s.world},    {"level", s.level},      {"percent", s.percent},
            {"stars", s.stars},    {"score", s.score},      {"tape", s.tape},
            {"signature", signature},
        };
        // A plain level's submission has no "day" at all, rather than an empty one.
        if (!s.day.empty()) body["day"] = s.day;
        const httplib::Result result = Client()->Post("/leaderboard/submit", body.dump(), "application/json");
        EXPECT_TRUE(result) << httplib::to_string(result.error());
        if (!result) return json();
        if (status) *status = result->status;
        // Without exceptions, text that is not JSON gives a discarded value, which is not an
        // object and so fails the check below with the raw body in the message.
        const json answer = json::parse(result->body, nullptr, false);
        EXPECT_TRUE(answer.is_object()) << result->status << ": " << result->body;
        return answer.is_object() ? answer : json::object();
    }

    // The run of the day's level as `player` would send it for `day`.
    Submission DailyRun(const Player& player, const std::string& day) const {
        // The day goes beside the tape and is not sealed into it here, so the same run can be sent
        // for different days.
        engine::InputTapeFile tape = dailyRun_->tape;
        zb::SealTape(tape, player.id);
        return {dailyRun_->world, dailyRun_->level, dailyRun_->percent, dailyRun_->stars, dailyRun_->score,
                tape.ToText(), day};
    }

    // The HTTP status is not looked at; callers judge the answer by its fields.
    json Get(const std::string& path) {
        const httplib::Result result = Client()->Get(path);
        EXPECT_TRUE(result);
        return result ? json::parse(result->body, nullptr, false) : json();
    }

    static inline std::unique_ptr<TestAssets> assets_;
    static inline std::filesystem::path verifier_;
    static inline std::unique_ptr<zb::ScoreProof> honest_;
    static inline std::unique_ptr<zb::testing::TempFolder> dailyFolder_;
    static inline std::unique_ptr<zb::ScoreProof> dailyRun_;
    static inline bool runsRecorded_ = false;
    std::unique_ptr<zb::testing::LocalMakerServer> server_;
    // Guards log_, which is filled by the server's callback and read by Logged.
    std::mutex logMutex_;
    std::vector<std::string> log_;
};

// Both players send the same run, so the totals tie at 105000 and the order of arrival alone
// decides: Ana is first, Bea second.
TEST_F(LeaderboardTest, HonestTapesAreAcceptedAndRankedEqualTotalsInTheOrderTheyArrived) {
    const Player ana = NewPlayer("Ana", 'a');
    const Player bea = NewPlayer("Bea", 'b');
    int status = 0;
    const json first = Send(ana, Honest(ana), &status);
    EXPECT_EQ(status, 200) << first.dump();
    EXPECT_EQ(first.value("status", ""), "accepted") << first.dump();
    EXPECT_EQ(first.value("total", 0), 105000);
    EXPECT_EQ(first.value("rank", 0), 1);
    const json second = Send(bea, Honest(bea));
    EXPECT_EQ(second.value("status", ""), "accepted") << second.dump();
    EXPECT_EQ(second.value("rank", 0), 2) << "an equal total reached later ranks below";
    EXPECT_TRUE(Logged("verified: score 105000"));

    const json top = Get("/leaderboard/top?count=10");
    ASSERT_EQ(top["players"].size(), 2u) << top.dump();
    EXPECT_EQ(top["players"][0]["name"], "Ana");
    EXPECT_EQ(top["players"][1]["name"], "Bea");
    EXPECT_EQ(top["count"], 2);
    // Bea is second of two, so a span of 2 around her takes in the whole board, with Ana at its
    // head.
    const json around = Get("/leaderboard/around?player=" + bea.id + "&span=2");
    EXPECT_EQ(around["rank"], 2);
    ASSERT_EQ(around["players"].size(), 2u);
    EXPECT_EQ(around["players"][0]["player"], ana.id);
    EXPECT_EQ(around["pending"].size(), 0u);
}

TEST_F(LeaderboardTest, ARunOfTheDailyLevelIsReplayedOnTheServersOwnLevelOfTheDayAndRankedOnThatDaysBoard) {
    ASSERT_TRUE(dailyRun_) << "no run of the day's level was recorded";
    // The server's level has to be in place before the run is sent, and it has the position the
    // run was played at, so the two agree.
    KeepServersDayLevel(kDay, DayDocument(kDay, SmallBlock().position));
    const Player ana = NewPlayer("Ana", 'a');
    int status = 0;
    const json accepted = Send(ana, DailyRun(ana, kDay), &status);
    EXPECT_EQ(status, 200) << accepted.dump();
    EXPECT_EQ(accepted.value("status", ""), "accepted") << accepted.dump();
    EXPECT_EQ(accepted.value("rank", 0), 1);
    EXPECT_TRUE(Logged("of " + kDay + " verified: score " + std::to_string(dailyRun_->score)));
    const json board = Get("/leaderboard/day?day=" + kDay + "&player=" + ana.id);
    EXPECT_EQ(board["count"], 1) << board.dump();
    ASSERT_EQ(board["players"].size(), 1u) << board.dump();
    EXPECT_EQ(board["players"][0]["name"], "Ana");
    EXPECT_EQ(board["players"][0]["total"], dailyRun_->score);
    EXPECT_EQ(board["rank"], 1);
    EXPECT_EQ(Get("/leaderboard/top")["count"], 0) << "a day's run stays off the world board";
    EXPECT_EQ(Get("/leaderboard/day?day=2026-12-23")["count"], 0);

    // A day to send the run for, with the status and reason expected back.
    struct Refusal {
        const char* why;
        std::string day;
        int status;
        const char* reason;
    };
    const Player bea = NewPlayer("Bea", 'b');
    // The server's day is 2026-12-24 and that is the one day with a document here. The 20th and
    // the 23rd are real dates and closed, hence 422; month 13 is no date, so the request itself is
    // bad, hence 400.
    for (const Refusal& r : {Refusal{"a past day", "2026-12-20", 422, "closed-day"},
                             Refusal{"yesterday, of which the server made no level", "2026-12-23", 422, "closed-day"},
                             Refusal{"not a day", "2026-13-40", 400, "bad-request"}}) {
        const json refused = Send(bea, DailyRun(bea, r.day), &status);
        EXPECT_EQ(status, r.status) << r.why << ": " << refused.dump();
        EXPECT_EQ(refused.value("reason", ""), r.reason) << r.why;
    }
    // The level the server made for the day is not the one the tape was played on.
    KeepServersDayLevel(kDay, DayDocument(kDay, {SmallBlock().position.x + 0.5f, SmallBlock().position.y}));
    // The server's block now stands at x -0.2 instead of -0.7, with the same picture and bombs.
    // That shift alone makes it another level than the taped one.
    const json modified = Send(bea, DailyRun(bea, kDay), &status);
    EXPECT_EQ(status, 422) << modified.dump();
    EXPECT_EQ(modified.value("reason", ""), "modified-level") << modified.dump();
    // The day's run sent as a plain level's.
    Submission plain = DailyRun(bea, kDay);
    // With the day cleared, Send leaves the field out while the level is still kDailyLevelNumber,
    // which the server does not take as a plain level.
    plain.day.clear();
    EXPECT_EQ(Send(bea, plain, &status).value("reason", ""), "bad-request");
    // Ana's run is still the one on the board: none of Bea's five submissions was counted.
    EXPECT_EQ(Get("/leaderboard/day?day=" + kDay)["count"], 1);
}

TEST_F(LeaderboardTest, EveryCheatIsRefusedWithItsReasonInTheAnswerAndTheLog) {
    const Player ana = NewPlayer("Ana", 'a');
    const Player mallory = NewPlayer("Mallory", 'c');
    ASSERT_EQ(Send(ana, Honest(ana)).value("status", ""), "accepted") << "ana's key is now the known one";

    // One cheat and the answer it should get. The submission is made when its turn comes, `as` is
    // the player who sends it, and a null signingKey means that player's own key.
    struct Case {
        const char* what;
        std::function<Submission()> make;
        const Player* as;
        const std::string* signingKey;
        int status;
        const char* answerStatus;
        const char* reason;
    };
    // Changes an honest tape and seals it again for the same player. The seal then fits the
    // changed tape, so the server has to refuse the change itself and not merely report an edited
    // tape.
    auto resealed = [&](const Player& p, auto change) {
        Submission s = Honest(p);
        std::string error;
        engine::InputTapeFile tape = *engine::InputTapeFile::Parse(s.tape, error);
        change(tape);
        zb::SealTape(tape, p.id);
        s.tape = tape.ToText();
        return s;
    };
    // The cases keep a pointer to this key, so it has to outlive them.
    const std::string malloryKey = mallory.keys.privateKeyHex;
    // The replay gives 100 % and 105000, so a claim of 110000 or of 99 % with 2 stars is forged,
    // even though 99 % is less than was earned. The frame-limit case keeps the honest events and
    // changes only the frame count, to 72000, so it is refused with 422 and not with the 413 of a
    // tape that is too large.
    const std::vector<Case> cases = {
        {"a forged score", [&] { Submission s = Honest(mallory); s.score += 5000; return s; }, &mallory, nullptr, 422,
         "refused", "forged-score"},
        {"a forged percentage", [&] { Submission s = Honest(mallory); s.percent = 99; s.stars = 2; return s; }, &mallory,
         nullptr, 422, "refused", "forged-score"},
        {"an edited tape",
         [&] {
             Submission s = Honest(mallory);
             // Both words are six characters with their spaces, so the first press becomes a move
             // and the rest of the text stays in place. The tape is not sealed again, which is
             // what gives it away.
             const size_t down = s.tape.find(" down ");
             s.tape.replace(down, 6, " move ");
             return s;
         },
         &mallory, nullptr, 422, "refused", "edited-tape"},
        {"a tape of another level", [&] { Submission s = Honest(mallory); s.level = 6; return s; }, &mallory, nullptr, 422,
         "refused", "other-level"},
        {"a modified level",
         [&] { return resealed(mallory, [](engine::InputTapeFile& t) { t.SetMeta("levelhash", std::string(64, '0')); }); },
         &mallory, nullptr, 422, "refused", "modified-level"},
        {"another player's tape", [&] { return Honest(ana); }, &mallory, nullptr, 403, "refused", "other-player"},
        {"a submission signed with another key", [&] { return Honest(ana); }, &ana, &malloryKey, 403, "refused",
         "other-player"},
        {"a game version no verifier has",
         [&] { return resealed(mallory, [](engine::InputTapeFile& t) { t.SetMeta("version", "9.9.9"); }); }, &mallory,
         nullptr, 202, "pending", "unknown-version"},
        {"a tape over the size limit",
         [&] {
             return resealed(mallory, [](engine::InputTapeFile& t) {
                 // Four thousand copies of the last event take the tape over the leaderboard's
                 // limit but not over the 512 KiB StartServer allows a request, so the refusal
                 // comes from the leaderboard, with its reason.
                 for (int i = 0; i < 4000; ++i) t.events.push_back(t.events.back());
             });
         },
         &mallory, nullptr, 413, "refused", "over-limits"},
        {"a tape over the frame limit",
         [&] { return resealed(mallory, [](engine::InputTapeFile& t) { t.frames = 20 * 60 * 60; }); }, &mallory, nullptr,
         422, "refused", "over-limits"},
    };
    for (const Case& c : cases) {
        int status = 0;
        const json answer = Send(*c.as, c.make(), &status, c.signingKey);
        EXPECT_EQ(status, c.status) << c.what << ": " << answer.dump();
        EXPECT_EQ(answer.value("status", ""), c.answerStatus) << c.what << ": " << answer.dump();
        EXPECT_EQ(answer.value("reason", ""), c.reason) << c.what << ": " << answer.dump();
        EXPECT_FALSE(answer.value("detail", "").empty()) << c.what;
        // The tape of an unknown version is pending and not refused, so no log line is asked of
        // it.
        if (std::string(c.answerStatus) == "refused") {
            EXPECT_TRUE(Logged(c.reason)) << c.what;
        }
    }
    const json top = Get("/leaderboard/top");
    ASSERT_EQ(top["players"].size(), 1u) << "nothing refused counts: " << top.dump();
    EXPECT_EQ(top["players"][0]["player"], ana.id);
    const json around = Get("/leaderboard/around?player=" + mallory.id);
    // Rank 0 means the player is not on the board. What Mallory does have is the one pending tape,
    // the 9.9.9 case answered with 202.
    EXPECT_EQ(around["rank"], 0);
    ASSERT_EQ(around["pending"].size(), 1u) << "the tape of an unknown version waits";
}

// The order matters: the server can check a rename only against a key it already knows, and it
// learns Ana's from her accepted score.
TEST_F(LeaderboardTest, AKnownPlayerRenamesThemselvesWithTheirKeyOnly) {
    const Player ana = NewPlayer("Ana", 'a');
    const Player mallory = NewPlayer("Mallory", 'c');
    auto rename = [&](const Player& as, const std::string& name, const std::string& key, int* status) {
        // No public key is sent, so the signature has to fit the one the server keeps for this id.
        const json body = {{"player", as.id}, {"name", name}, {"signature", zb::SignText(key, zb::SignedNameText(as.id, name))}};
        const httplib::Result result = Client()->Post("/leaderboard/name", body.dump(), "application/json");
        EXPECT_TRUE(result);
        if (result) *status = result->status;
    };
    int status = 0;
    rename(ana, "Ana Mar", ana.keys.privateKeyHex, &status);
    EXPECT_EQ(status, 404) << "not on the board yet";
    ASSERT_EQ(Send(ana, Honest(ana)).value("status", ""), "accepted");
    // Ana's id with Mallory's signature: knowing an id is not enough to rename its player.
    rename(ana, "Hacked", mallory.keys.privateKeyHex, &status);
    EXPECT_EQ(status, 403);
    // Signed with the right key, so the 400 is about the one-letter name and not the signature.
    rename(ana, "x", ana.keys.privateKeyHex, &status);
    EXPECT_EQ(status, 400);
    rename(ana, "Ana Mar", ana.keys.privateKeyHex, &status);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(Get("/leaderboard/top")["players"][0]["name"], "Ana Mar");
}

TEST_F(LeaderboardTest, TheGameQueuesItsWinAndDeliversItOnceTheServerIsUp) {
    // The server is down while the level is won: the submission waits in
    // the outbox and is tried again later.
    const int port = server_->server().port();
    // Copied now, because server_ is replaced further down while the game still needs these to
    // address the stopped server.
    const std::filesystem::path certificate = server_->certificate();
    const std::string url = server_->url();
    server_->server().Stop();

    LevelScene s(SmallBlock());
    // Set before the win, so that the submission goes to the stopped server and not elsewhere.
    zb::MakerWebServer::Of(s.rt()).UseServer(url, certificate);
    // A session: the home screen and the level selection first; the tape
    // still replays the same in the verifier's fresh runtime.
    PlayTheWinningShot(s, {zb::scene_names::kHome, zb::scene_names::kLevelSelection, zb::scene_names::kHome});
    // The outbox is reached through the desktop client; with another kind of services active the
    // cast gives null and the test stops here.
    auto* client = dynamic_cast<zb::DesktopGameServicesClient*>(zb::GameServices::Of(s.rt()).active());
    ASSERT_NE(client, nullptr);
    zb::OnlineLeaderboard* online = client->online();
    ASSERT_NE(online, nullptr);
    ASSERT_EQ(online->outbox()->submissions().size(), 1u);
    // The transfer runs in real time, not in the game's frames, so the test waits for it to end
    // and then steps two frames for the game to take in the result.
    ASSERT_TRUE(engine::web::WebClient::Of(s.rt()).WaitForTransfers(20s));
    s.h().Frames(2);
    EXPECT_EQ(online->sendings(), 1);
    EXPECT_EQ(online->outbox()->submissions().size(), 1u) << "unanswered: it stays";
    EXPECT_TRUE(s.h().LogContains("was not answered"));

    // Up again, on the same port and certificate, before the retry is due.
    (void)port;
    server_.reset();
    StartServer();
    // The game has to know the new server before the retry is sent, so this comes ahead of the
    // seconds stepped below.
    zb::MakerWebServer::Of(s.rt()).UseServer(server_->url(), server_->certificate());
    // One sending has failed, so the delay is the one after a first try. A tenth of a second more
    // makes sure it has passed, and the count goes to 2.
    s.h().Seconds(zb::OnlineLeaderboard::RetryDelay(1) + 0.1f);
    ASSERT_EQ(online->sendings(), 2);
    // As long as Client waits, since the server may hold its answer for up to 600 seconds while
    // the tape is replayed.
    ASSERT_TRUE(engine::web::WebClient::Of(s.rt()).WaitForTransfers(660s));
    s.h().Frames(2);
    EXPECT_TRUE(online->outbox()->empty()) << "answered: it leaves the outbox";
    EXPECT_TRUE(s.h().LogContains("was accepted"));

    const json top = Get("/leaderboard/top");
    ASSERT_EQ(top["players"].size(), 1u) << top.dump();
    // The game signs with its own profile, so the board has that id and not one from NewPlayer.
    // The total is the 105000 of the run recorded without a session before it.
    EXPECT_EQ(top["players"][0]["player"], client->profile()->id());
    EXPECT_EQ(top["players"][0]["total"], 105000);
}

}  // namespace
}  // namespace zbtest
