// The online leaderboard as the game keeps it: the display name's rules,
// the player profile with its secret, the signatures the server checks and
// the durable outbox of submissions.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "engine/testing/Harness.h"
#include "services/DisplayName.h"
#include "services/OnlineLeaderboard.h"
#include "services/PlayerProfile.h"
#include "services/ScoreOutbox.h"
#include "services/ScoreSignature.h"
#include "tests/state/StateTestFolders.h"

namespace zb {
namespace {

// Checks the parts of the online leaderboard that need no server: judging a display name, keeping
// the player's identity, signing scores, queueing submissions and reading board answers. The
// profile and the outbox live in files, so their tests write with one object and read with a fresh
// one on the same temporary folder. A harness in those tests gives access to the log or simply
// keeps the engine running. The signature and parsing tests work on values alone.
TEST(DisplayName, NamesOfThreeToSixteenAllowedCharactersPassAndOthersSayWhy) {
    struct Case {
        std::string name;
        const char* english;  // the reason's English text, or nullptr for a good name
    };
    // Length is counted in characters, not bytes: "ñandú ÇÖ" is 8 characters but 12 bytes in
    // UTF-8. "sixteen chars ok" sits exactly on the upper limit and the two names after the short
    // ones are one over. The multiplication sign lies among the accented letters in Unicode, so a
    // plain range check would let it through. The name ending in \xC3 stops in the middle of a
    // character.
    const Case cases[] = {
        {"Ana", nullptr},
        {"José_María-2.0", nullptr},
        {"ñandú ÇÖ", nullptr},
        {"sixteen chars ok", nullptr},
        {"Al", "too short"},
        {"", "too short"},
        {"seventeen chars!!", "too long"},
        {"abcdefghijklmnopq", "too long"},
        {"bad/name", "Only letters"},
        {"tab\tname", "Only letters"},
        {"a×b", "Only letters"},
        {"emoji \xF0\x9F\x92\xA3", "Only letters"},
        {" Ana", "start or end with a space"},
        {"Ana ", "start or end with a space"},
        {"bad\xC3", "not valid"},
        {"\xC0\xAF..", "not valid"},  // an overlong form of '/'
    };
    for (const Case& c : cases) {
        const std::optional<NameProblem> problem = DisplayNameProblem(c.name);
        if (!c.english) {
            // The reason is read only when the expectation fails, and then there is one to read.
            EXPECT_FALSE(problem) << c.name << ": " << problem->english;
            continue;
        }
        ASSERT_TRUE(problem) << c.name;
        // Looks for a fragment, so the rest of the message can be reworded without touching the
        // table.
        EXPECT_NE(problem->english.find(c.english), std::string::npos) << c.name << ": " << problem->english;
        EXPECT_FALSE(problem->spanish.empty());
        EXPECT_NE(problem->spanish, problem->english);
    }
}

TEST(PlayerProfile, IsMadeOnceKeptPrivateAndReadBackAndNeverLogsItsSecret) {
    const testing::TempFolder data("player-profile");
    engine::testing::Harness h;
    const std::optional<PlayerProfile> made = PlayerProfile::LoadOrCreate(data.path());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->id().size(), 32u);
    EXPECT_EQ(made->secret().size(), 64u);
    EXPECT_FALSE(made->hasName());
    const std::filesystem::path file = data / PlayerProfile::kFileName;
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permissions; 0600 is read and write for the
    // owner and nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "only its owner may read the secret";

    // Works on a copy: made keeps the original values for the comparisons, while SetName on the
    // copy saves the name to the file.
    PlayerProfile named = *made;
    ASSERT_TRUE(named.SetName("Ana"));
    const std::optional<PlayerProfile> read = PlayerProfile::LoadOrCreate(data.path());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->id(), made->id());
    EXPECT_EQ(read->secret(), made->secret());
    EXPECT_EQ(read->publicKey(), made->publicKey());
    EXPECT_EQ(read->name(), "Ana");

    // A damaged file is kept aside and replaced by a new player.
    testing::WriteFile(file, std::string(R"({"id": "12", "secret": "zz"})"));
    // The file above is valid JSON, but its id and secret have the wrong form. Such a profile must
    // be refused just like one that cannot be parsed.
    const std::optional<PlayerProfile> fresh = PlayerProfile::LoadOrCreate(data.path());
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh->id(), made->id());
    EXPECT_EQ(testing::FilesStartingWith(data.path(), std::string(PlayerProfile::kFileName) + ".damaged").size(), 1u);
    EXPECT_TRUE(h.LogContains("player profile"));
    // Runs last, so it also covers what was logged about the damaged file, and it looks for both
    // the old secret and the new one.
    for (const auto& line : h.LogLines()) {
        EXPECT_EQ(line.text.find(made->secret()), std::string::npos);
        EXPECT_EQ(line.text.find(fresh->secret()), std::string::npos);
    }
}

TEST(ScoreSignature, OnlyTheSignedClaimWithThePlayersKeyVerifies) {
    const std::optional<SigningKeys> keys = MakeSigningKeys();
    const std::optional<SigningKeys> other = MakeSigningKeys();
    ASSERT_TRUE(keys && other);
    // The public key can be worked out from the private one, so the pair has to agree.
    EXPECT_EQ(PublicKeyOf(keys->privateKeyHex), keys->publicKeyHex);
    const ScoreClaimFields claim{"00ff", "Ana", 1, 3, 96, 2, 101000, Sha256Hex("tape")};
    // The signature covers the text built from the claim. Signer and checker must build that text
    // identically, or a genuine claim would fail.
    const std::string signature = SignText(keys->privateKeyHex, SignedScoreText(claim));
    EXPECT_TRUE(VerifySignedText(keys->publicKeyHex, SignedScoreText(claim), signature));
    EXPECT_FALSE(VerifySignedText(other->publicKeyHex, SignedScoreText(claim), signature)) << "another player's key";
    ScoreClaimFields higher = claim;
    // Changed after signing, so the old signature no longer fits the text.
    higher.score = 111000;
    EXPECT_FALSE(VerifySignedText(keys->publicKeyHex, SignedScoreText(higher), signature)) << "a changed score";
    // A signature of the wrong length has to give false rather than an error.
    EXPECT_FALSE(VerifySignedText(keys->publicKeyHex, SignedScoreText(claim), "00")) << "no signature";
    // The well-known SHA-256 test value for "abc", which fixes both the algorithm and the
    // lowercase hexadecimal form.
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(ScoreOutbox, KeepsTheBestQueuedSubmissionOfEachLevelAcrossRestarts) {
    const testing::TempFolder data("score-outbox");
    engine::testing::Harness h;
    // Only level and score vary; the other fields are filled so that a whole submission goes
    // through the file.
    auto submission = [](int32_t level, int32_t score) {
        ScoreSubmission s;
        s.world = 1;
        s.level = level;
        s.percent = 95;
        s.stars = 2;
        s.score = score;
        s.tape = "input-tape 1\nframes 1\nend\n";
        s.signature = "ab";
        return s;
    };
    {
        // The scope ends this outbox before the next one is made, so everything checked afterwards
        // has come from disk.
        ScoreOutbox outbox(data.path());
        ASSERT_TRUE(outbox.Add(submission(3, 95000)));
        ASSERT_TRUE(outbox.Add(submission(4, 99000)));
        // Add returns true although nothing is queued: 95000 is already waiting for this level,
        // and dropping the lower score is not a failure.
        ASSERT_TRUE(outbox.Add(submission(3, 90000))) << "a lower one is dropped";
        ASSERT_TRUE(outbox.Add(submission(3, 105000))) << "a higher one replaces";
        ASSERT_TRUE(outbox.CountAttempt(1, 4));
        // Level 4 is waiting with 99000, so an answer about 12345 must not remove it. The call
        // still returns true, and both submissions stay.
        ASSERT_TRUE(outbox.Remove(1, 4, 12345)) << "another score of the level: not the one answered";
        EXPECT_EQ(outbox.submissions().size(), 2u);
    }
    ScoreOutbox reread(data.path());
    ASSERT_EQ(reread.submissions().size(), 2u);
    EXPECT_EQ(reread.submissions()[0].score, 105000);
    // The tape holds line breaks, which must come back from the file unchanged.
    EXPECT_EQ(reread.submissions()[0].tape, "input-tape 1\nframes 1\nend\n");
    // The attempt counted before the restart is kept, so the wait between retries does not start
    // over.
    EXPECT_EQ(reread.submissions()[1].attempts, 1);
    ASSERT_TRUE(reread.Remove(1, 4, 99000));
    // A third outbox reads the file again, which shows that Remove has saved the change.
    EXPECT_EQ(ScoreOutbox(data.path()).submissions().size(), 1u);

    // A list cut off in the middle must give an empty outbox and one file set aside.
    testing::WriteFile(data / ScoreOutbox::kFileName, std::string("{\"submissions\": [tru"));
    EXPECT_TRUE(ScoreOutbox(data.path()).empty());
    EXPECT_EQ(testing::FilesStartingWith(data.path(), std::string(ScoreOutbox::kFileName) + ".damaged").size(), 1u);
}

TEST(ScoreOutbox, KeepsRunsOfTheDailyLevelApartByDayAndFromTheLevelsBests) {
    const testing::TempFolder data("score-outbox-days");
    engine::testing::Harness h;
    // World and level are the same for all of these runs, so only the day can keep them apart.
    auto run = [](int32_t score, const std::string& day) {
        ScoreSubmission s;
        s.world = 2;
        s.level = 0;
        s.score = score;
        s.tape = "input-tape 1\nframes 1\nend\n";
        s.signature = "ab";
        s.day = day;
        return s;
    };
    {
        ScoreOutbox outbox(data.path());
        ASSERT_TRUE(outbox.Add(run(90000, "2027-01-03")));
        ASSERT_TRUE(outbox.Add(run(80000, "2027-01-04"))) << "a lower run of another day is still sent";
        // An empty day is a slot of its own: 70000 is the lowest score here and is still kept.
        ASSERT_TRUE(outbox.Add(run(70000, "")));
        // Replaces the 80000 of the same day. The 90000 belongs to another day and does not count
        // against it, so three runs are left: 90000, 85000 and 70000.
        ASSERT_TRUE(outbox.Add(run(85000, "2027-01-04")));
        ASSERT_TRUE(outbox.CountAttempt(2, 0, "2027-01-04"));
        // Without a day the call looks at the run that has none, and its score is 70000. The 90000
        // is queued under 2027-01-03 and so is not touched.
        ASSERT_TRUE(outbox.Remove(2, 0, 90000)) << "not the day's run: it stays";
        EXPECT_EQ(outbox.submissions().size(), 3u);
    }
    ScoreOutbox reread(data.path());
    ASSERT_EQ(reread.submissions().size(), 3u);
    EXPECT_EQ(reread.submissions()[0].day, "2027-01-03");
    EXPECT_EQ(reread.submissions()[1].day, "2027-01-04");
    EXPECT_EQ(reread.submissions()[1].score, 85000);
    EXPECT_EQ(reread.submissions()[1].attempts, 1);
    EXPECT_EQ(reread.submissions()[2].day, "");
    // With the day given, score and slot both match and the run goes.
    ASSERT_TRUE(reread.Remove(2, 0, 90000, "2027-01-03"));
    EXPECT_EQ(ScoreOutbox(data.path()).submissions().size(), 2u);
}

TEST(OnlineLeaderboard, ReadsADaysBoard) {
    // A day's board comes in one answer, with the top players, the player's own rank and the
    // neighbours together. The id passed last decides which rows are marked as the player's.
    const std::optional<GlobalBoard> board = ParseDayBoardAnswer(
        R"({"day": "2027-01-04", "count": 2, "players": [{"rank": 1, "player": "a", "name": "Ana", "total": 300},
        {"rank": 2, "player": "me", "name": "Me", "total": 200}], "rank": 2, "total": 200,
        "around": [{"rank": 2, "player": "me", "name": "Me", "total": 200}], "pending": []})",
        "me");
    ASSERT_TRUE(board);
    EXPECT_EQ(board->day, "2027-01-04");
    EXPECT_EQ(board->players, 2);
    EXPECT_EQ(board->playerRank, 2);
    EXPECT_EQ(board->playerTotal, 200);
    ASSERT_EQ(board->around.size(), 1u);
    EXPECT_TRUE(board->around[0].isPlayer);
    // A rank given as text makes the whole answer unusable; the row is not just skipped.
    EXPECT_FALSE(ParseDayBoardAnswer(R"({"players": [{"rank": "1"}]})", "me"));
}

TEST(OnlineLeaderboard, RetriesWaitLongerEachTimeUpToTenMinutes) {
    // The wait starts at 5 seconds and doubles: 5, 10, 20, 40. The eighth attempt would give 5 *
    // 128 = 640 and is held at 600. Forty attempts check that the doubling cannot overflow on its
    // way to that limit.
    const std::pair<int32_t, float> cases[] = {{1, 5.f}, {2, 10.f}, {3, 20.f}, {4, 40.f}, {8, 600.f}, {40, 600.f}};
    for (const auto& [attempts, seconds] : cases) EXPECT_FLOAT_EQ(OnlineLeaderboard::RetryDelay(attempts), seconds);
}

TEST(OnlineLeaderboard, ReadsTheBoardAnswersAndRefusesMalformedOnes) {
    const std::string top = R"({"count": 3, "players": [{"rank": 1, "player": "a", "name": "Ana", "total": 300},
        {"rank": 2, "player": "me", "name": "Me", "total": 200}]})";
    const std::string around = R"({"rank": 2, "total": 200, "players": [{"rank": 1, "player": "a", "name": "Ana",
        "total": 300}, {"rank": 2, "player": "me", "name": "Me", "total": 200}], "pending": [{"world": 1, "level": 2,
        "score": 9000}]})";
    // The board is put together from two answers: the number of players comes from the first, the
    // player's rank and the pending scores from the second.
    const std::optional<GlobalBoard> board = ParseBoardAnswers(top, around, "me");
    ASSERT_TRUE(board);
    EXPECT_EQ(board->players, 3);
    EXPECT_EQ(board->playerRank, 2);
    ASSERT_EQ(board->top.size(), 2u);
    EXPECT_FALSE(board->top[0].isPlayer);
    EXPECT_TRUE(board->top[1].isPlayer);
    ASSERT_EQ(board->pending.size(), 1u);
    EXPECT_EQ(board->pending[0].score, 9000);
    // Each bad text is paired with the good second answer, so the refusal can only come from the
    // first: a list where an object is expected, a rank given as text, and a web page instead of
    // JSON.
    for (const std::string& bad : {std::string("[]"), std::string(R"({"players": [{"rank": "1"}]})"), std::string("<html>")})
        EXPECT_FALSE(ParseBoardAnswers(bad, around, "me")) << bad;
}

}  // namespace
}  // namespace zb
