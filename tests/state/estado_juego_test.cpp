// The game state: creation and the singleton rule, loading and saving,
// language detection, level lookup, the next-level rule, the score rules,
// keys and fragments, and the preferences and rotation it serves.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/testing/Harness.h"
#include "services/GPGController.h"
#include "services/GameServices.h"
#include "services/PromotionRotation.h"
#include "services/TestGameServicesClient.h"
#include "state/DailyStreak.h"
#include "state/EstadoJuego.h"
#include "state/save/SaveCodec.h"
#include "state/save/SaveFile.h"
#include "support/PlayerPreferences.h"
#include "tests/state/StateFields.h"
#include "tests/state/StateTestFolders.h"
#include "tests/state/save/SaveTestFiles.h"

namespace zb {
namespace {

using engine::testing::Harness;
using engine::testing::HarnessOptions;

// Every test gets its own asset folder, and once the harness is open the state reads and writes
// the save in that harness's data folder. The harness has to exist before the helpers below are
// used, because they all go through h. Tests that need level templates register them before they
// create the state, which keeps its own list of them in resourceLevels.
class EstadoJuegoTest : public ::testing::Test {
protected:
    // Not done in SetUp, so a test can pick the system language, or build the harness itself with
    // a different data folder.
    void Open(const std::string& language = "en") {
        h = std::make_unique<Harness>(HarnessOptions{.language = language, .assetRoot = assets.path()});
    }
    void AddLevelTemplates(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            // Only the name is filled in, which is enough for the lookup and next-level rules, so
            // these tests need no level files on disk.
            engine::Template level;
            level.name = name;
            h->rt().resources().RegisterTemplate("Levels", std::move(level));
        }
    }
    EstadoJuego& CreateState(const std::string& objectName = "EstadoJuego") {
        return h->Create(objectName).AddComponent<EstadoJuego>();
    }
    std::filesystem::path SaveFile() const { return h->dataFolder() / "datos.dat"; }
    // Reads the file again on each call, so a check against it proves what was written and not
    // what the state holds in memory. A failed load marks the test as failed and returns default
    // data, since there is no value to take.
    DatosAGuardar SavedData() const {
        const SaveResult<DatosAGuardar> loaded = LoadSaveFile(SaveFile());
        EXPECT_TRUE(loaded.ok()) << loaded.error();
        return loaded.ok() ? loaded.value() : DatosAGuardar{};
    }

    // Declared before the harness and so destroyed after it: members go in reverse order, and the
    // harness works with this folder's path.
    testing::TempFolder assets{"state-assets"};
    std::unique_ptr<Harness> h;
};

TEST_F(EstadoJuegoTest, FirstStartWritesTheDefaultsAndStartsAtTheFirstLevel) {
    ZB_SKIP_WITHOUT_REFERENCE_SAVES();
    Open();
    // Without this check a file left there beforehand could pass for the one that creating the
    // state must write.
    ASSERT_FALSE(std::filesystem::exists(SaveFile()));
    EstadoJuego& state = CreateState();

    EXPECT_EQ(EstadoJuego::estadoJuego(), &state);
    // Compared byte for byte, so a change in the file's layout fails here even if it would still
    // load with the right values.
    EXPECT_EQ(testing::ReadFile(SaveFile()), testing::ReadReferenceSave("defaults.dat"));
    EXPECT_EQ(state.actualWorld, 1);
    EXPECT_EQ(state.actualLevel, 1);
    EXPECT_EQ(state.languageDetected, 1);
    EXPECT_EQ(state.shadowAmount, 2);
    EXPECT_TRUE(state.notificationsEnabled);
    EXPECT_TRUE(state.levels.empty());
}

TEST_F(EstadoJuegoTest, FirstFrameCapsTheFrameRateAndKeepsTheScreenAwake) {
    Open();
    // Starts from a rate other than 60, so the 60 found below can only come from the state. The
    // screen check before the first frame shows that creating the object alone does not do this
    // work.
    h->rt().app().SetTargetFrameRate(30);
    CreateState();
    EXPECT_FALSE(h->rt().app().screenNeverSleeps());
    h->Frames(1);
    EXPECT_EQ(h->rt().app().targetFrameRate(), 60);
    EXPECT_TRUE(h->rt().app().screenNeverSleeps());
}

// The system code is also the suffix of the test's name, so it has to be unique among the cases
// and made of letters, digits or underscores.
struct LanguageCase {
    std::string system;
    int32_t expected;
};

class LanguageDetectionTest : public EstadoJuegoTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageDetectionTest, SpanishCatalanAndBasqueGetSpanishOthersEnglish) {
    ZB_SKIP_WITHOUT_REFERENCE_SAVES();
    Open(GetParam().system);
    const EstadoJuego& state = CreateState();
    EXPECT_EQ(state.languageDetected, GetParam().expected);
    // The language is worked out at every start, never stored.
    EXPECT_EQ(testing::ReadFile(SaveFile()), testing::ReadReferenceSave("defaults.dat"));
}

// The values 0 and 1 stand for Spanish and English. Galician and Portuguese are the near cases:
// close to Spanish, yet they get 1 like French.
INSTANTIATE_TEST_SUITE_P(SystemLanguages, LanguageDetectionTest,
                         ::testing::Values(LanguageCase{"es", 0}, LanguageCase{"ca", 0}, LanguageCase{"eu", 0},
                                           LanguageCase{"en", 1}, LanguageCase{"fr", 1}, LanguageCase{"gl", 1},
                                           LanguageCase{"pt", 1}),
                         [](const auto& info) { return info.param.system; });

TEST_F(EstadoJuegoTest, LaterDuplicateDestroysItselfWithoutLoadingAndTheFirstSurvivesSceneChanges) {
    Open();
    // Both scenes create a state of their own, so loading the second one makes a duplicate while
    // the first still lives.
    h->rt().scenes().Register("HomeScene",
                              [](engine::Runtime& rt) { rt.CreateObject("EstadoJuego").AddComponent<EstadoJuego>(); });
    h->rt().scenes().Register("LevelSelection",
                              [](engine::Runtime& rt) { rt.CreateObject("EstadoJuego").AddComponent<EstadoJuego>(); });
    h->rt().scenes().LoadScene("HomeScene");
    h->Frames(1);
    EstadoJuego* first = EstadoJuego::estadoJuego();
    ASSERT_NE(first, nullptr);
    zb::StateFields(*first).totalScore = 1234;  // not saved: a duplicate that loaded would overwrite it in memory

    // A duplicate that loaded would write the save file again.
    std::filesystem::remove(SaveFile());
    h->rt().scenes().LoadScene("LevelSelection");
    h->Frames(2);

    EXPECT_EQ(EstadoJuego::estadoJuego(), first);
    EXPECT_EQ(first->totalScore, 1234);
    // The first state must be the only one left, so the duplicate has to be gone as an object and
    // not merely be passed over by estadoJuego().
    EXPECT_EQ(h->rt().FindObjectsOfType<EstadoJuego>(true).size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
}

TEST_F(EstadoJuegoTest, QuittingClearsTheInstance) {
    Open();
    CreateState();
    h->Frames(1);
    ASSERT_NE(EstadoJuego::estadoJuego(), nullptr);
    // The instance is reached through a static function, so a pointer left behind here would still
    // be seen by the next test in the same process.
    h->rt().Shutdown();
    EXPECT_EQ(EstadoJuego::estadoJuego(), nullptr);
}

TEST_F(EstadoJuegoTest, GetLevelMatchesTheSecondAndThirdPiecesAsExactText) {
    Open();
    AddLevelTemplates({"Level-1-1", "Other-1-2", "Level-3-05", "Level-1-2", "Level-12-1"});
    const EstadoJuego& state = CreateState();

    ASSERT_NE(state.GetLevel(1, 1), nullptr);
    EXPECT_EQ(state.GetLevel(1, 1)->name, "Level-1-1");
    // The first piece is not looked at; of two matches the first in listing order wins.
    ASSERT_NE(state.GetLevel(1, 2), nullptr);
    // "Other-1-2" was registered earlier and matches as well, so the order that decides is that of
    // the names and not that of registration.
    EXPECT_EQ(state.GetLevel(1, 2)->name, "Level-1-2");
    // The number 5 becomes the text "5", which is not "05". The same template does not answer to
    // level 0 either.
    EXPECT_EQ(state.GetLevel(3, 5), nullptr);
    EXPECT_EQ(state.GetLevel(3, 0), nullptr);
    EXPECT_EQ(state.GetLevel(2, 1), nullptr);
    // Pieces are compared whole: "Level-12-1" answers to world 12, but it was no match for world 2
    // just above.
    ASSERT_NE(state.GetLevel(12, 1), nullptr);
    // "Level-1-1" contains the text "-1-1", so a plain text search for world -1 and level 1 would
    // find it. Splitting at the dashes leaves no piece with a minus sign.
    EXPECT_EQ(state.GetLevel(-1, 1), nullptr);
}

TEST_F(EstadoJuegoTest, TemplatesWithoutThreePiecesAreLoggedAndLeftOut) {
    Open();
    // These names have two, four, three and one pieces. "Level-4-4-b" has the right second and
    // third pieces for level 4-4 but is dropped when the list is made, so the lookup never meets
    // it.
    AddLevelTemplates({"Level-1", "Level-4-4-b", "Level-2-2", "Level22"});
    const EstadoJuego& state = CreateState();

    ASSERT_EQ(state.resourceLevels.size(), 1u);
    EXPECT_EQ(state.resourceLevels[0].name, "Level-2-2");
    EXPECT_EQ(state.GetLevel(4, 4), nullptr);
    // The quotes are part of the searched text, so a line about a longer name that starts the same
    // way cannot satisfy the check.
    for (const char* name : {"'Level-1'", "'Level-4-4-b'", "'Level22'"}) {
        EXPECT_TRUE(h->LogContains(std::string("level template ") + name + " skipped")) << name;
    }
}

struct NextLevelCase {
    std::string label;
    int32_t world, level;
    std::vector<Level> keyLevels;
    bool expected;
    int32_t nextWorld, nextLevel;  // when expected
};

// GoogleTest finds this function by its name and prints the label for a failed case, instead of
// the raw bytes of the struct.
void PrintTo(const NextLevelCase& c, std::ostream* os) { *os << c.label; }

class NextLevelTest : public EstadoJuegoTest, public ::testing::WithParamInterface<NextLevelCase> {};

TEST_P(NextLevelTest, FollowsTheTemplatesAndTheClosedKeyLevels) {
    Open();
    std::vector<std::string> names;
    for (int level = 1; level <= 20; ++level) names.push_back("Level-1-" + std::to_string(level));
    // World 2 has only level 20 and world 3 only level 1. So 1-20 has nowhere to go, because 2-1
    // is missing, while 2-20 leads on to 3-1.
    names.push_back("Level-2-20");
    names.push_back("Level-3-1");
    AddLevelTemplates(names);
    EstadoJuego& state = CreateState();
    const NextLevelCase& c = GetParam();
    for (const Level& key : c.keyLevels) zb::StateFields(state).keyLevelsUnlocked.Add(key);
    state.ChooseLevel(c.world, c.level);
    // No level has the number -5, so finding it afterwards proves that a refusal leaves both
    // fields untouched. A caller must therefore look at the result before it uses them.
    zb::StateFields(state).nextWorld = -5;
    zb::StateFields(state).nextLevel = -5;

    EXPECT_EQ(state.CheckAndSetNextLevel(), c.expected);
    EXPECT_EQ(state.nextWorld, c.expected ? c.nextWorld : -5);
    EXPECT_EQ(state.nextLevel, c.expected ? c.nextLevel : -5);
}

// Level 1-17 has a template, so in KeyLevelClosed it is the missing key that stops the player. A
// key counts for one world and one level only: an opened 2-17 does not open 1-17, and opened 1-17
// and 1-18 do not open 1-20. The INT32_MAX cases guard the step to the next number, which would
// overflow a 32-bit integer if it were taken without a check.
INSTANTIATE_TEST_SUITE_P(
    Rules, NextLevelTest,
    ::testing::Values(NextLevelCase{"PlainNext", 1, 5, {}, true, 1, 6},
                      NextLevelCase{"KeyLevelClosed", 1, 16, {}, false, 0, 0},
                      NextLevelCase{"KeyLevelOpened", 1, 16, {{1, 17, 0, 0}}, true, 1, 17},
                      NextLevelCase{"KeyOfAnotherWorldDoesNotOpen", 1, 16, {{2, 17, 0, 0}}, false, 0, 0},
                      NextLevelCase{"LastKeyLevelClosed", 1, 19, {{1, 17, 0, 0}, {1, 18, 0, 0}}, false, 0, 0},
                      NextLevelCase{"LastKeyLevelOpened", 1, 19, {{1, 20, 0, 0}}, true, 1, 20},
                      NextLevelCase{"NoNextWorldTemplate", 1, 20, {}, false, 0, 0},
                      NextLevelCase{"OnToTheNextWorld", 2, 20, {}, true, 3, 1},
                      NextLevelCase{"NothingAfterTheLastLevel", 3, 1, {}, false, 0, 0},
                      NextLevelCase{"LargestLevelNumber", 1, INT32_MAX, {}, false, 0, 0},
                      NextLevelCase{"LargestWorldNumber", INT32_MAX, INT32_MAX, {}, false, 0, 0},
                      NextLevelCase{"TheDailyLevelStandsAlone", 1, kDailyLevelNumber, {}, false, 0, 0}),
    [](const auto& info) { return info.param.label; });

class ScoreTest : public EstadoJuegoTest {
protected:
    // A game state with a leaderboard controller over a test client.
    EstadoJuego& StartWithLeaderboard() {
        Open();
        // The services own the client and this is only a pointer to it, valid while the harness
        // lives. It is null until a test installs a client, so SubmittedScores must not be called
        // before that.
        client = &GameServices::Of(h->rt()).Install<TestGameServicesClient>();
        h->Create("GPGController").AddComponent<GPGController>();
        EstadoJuego& state = CreateState();
        h->Frames(2);
        return state;
    }
    // Keeps the scores in the order they were sent, so comparing the whole list also catches a
    // missing, repeated or extra report.
    std::vector<int64_t> SubmittedScores() const {
        std::vector<int64_t> scores;
        for (const auto& s : client->submissions) scores.push_back(s.score);
        return scores;
    }
    TestGameServicesClient* client = nullptr;
};

TEST_F(ScoreTest, AHigherScoreReplacesStarsAndScoreAndGrowsTheTotal) {
    EstadoJuego& state = StartWithLeaderboard();
    state.ChooseLevel(2, 7);

    // First win: 92 % and 7000.
    EXPECT_EQ(state.SuccessLevelAndGetPreviousHighScore(92, 7000), 0);
    ASSERT_EQ(state.levels.size(), 1u);
    EXPECT_EQ(state.levels[0], (Level{2, 7, 1, 7000}));
    EXPECT_EQ(state.totalScore, 7000);
    EXPECT_EQ(SubmittedScores(), (std::vector<int64_t>{7000}));
    EXPECT_EQ(SavedData().levels.items(), state.levels.items());

    // A lower score changes nothing, not even the stars, and is not reported.
    std::filesystem::remove(SaveFile());
    EXPECT_EQ(state.SuccessLevelAndGetPreviousHighScore(100, 6000), 7000);
    EXPECT_EQ(state.levels[0], (Level{2, 7, 1, 7000}));
    EXPECT_EQ(state.totalScore, 7000);
    EXPECT_EQ(SubmittedScores(), (std::vector<int64_t>{7000}));
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));

    // An equal score does not count as better either.
    EXPECT_EQ(state.SuccessLevelAndGetPreviousHighScore(100, 7000), 7000);
    EXPECT_EQ(state.levels[0].numStars, 1);

    // A better score with 96 %: two stars, the gain goes to the total.
    EXPECT_EQ(state.SuccessLevelAndGetPreviousHighScore(96, 9000), 7000);
    EXPECT_EQ(state.levels[0], (Level{2, 7, 2, 9000}));
    // Only the difference is added: 7000 + (9000 - 7000) = 9000. Adding the whole new score would
    // give 16000.
    EXPECT_EQ(state.totalScore, 9000);
    EXPECT_EQ(SubmittedScores(), (std::vector<int64_t>{7000, 9000}));
    const DatosAGuardar saved = SavedData();
    EXPECT_EQ(saved.levels.items(), state.levels.items());
    EXPECT_EQ(saved.totalScore, 9000);
    // Improving a record in place is not a list modification.
    EXPECT_EQ(saved.levels.version(), 1);

    // A later better score with fewer stars keeps the stars earned before.
    EXPECT_EQ(state.SuccessLevelAndGetPreviousHighScore(90, 9500), 9000);
    EXPECT_EQ(state.levels[0], (Level{2, 7, 2, 9500}));
    EXPECT_EQ(state.totalScore, 9500);
    EXPECT_EQ(SavedData().levels.items(), state.levels.items());
}

TEST_F(ScoreTest, AWonDailyLevelCountsInTheStreakAndNotInTheSave) {
    EstadoJuego& state = StartWithLeaderboard();
    state.ChooseDailyLevel(2, "2027-01-04");
    // Removed after the level is chosen, so a file found below could only have been written by the
    // win itself.
    std::filesystem::remove(SaveFile());
    EXPECT_EQ(state.SuccessLevelAndGetPreviousHighScore(100, 90000), 0);
    EXPECT_EQ(state.levels.size(), 0u);
    EXPECT_EQ(state.totalScore, 0);
    EXPECT_TRUE(SubmittedScores().empty());
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    const std::filesystem::path data = h->rt().app().persistentDataPath();
    // The streak is read back from its own file in the data folder, which is written even though
    // the save is not. The next day's win then makes it 2, and 92 % counts there just as 100 %
    // does.
    EXPECT_EQ(DailyStreak::Load(data).days, 1);
    state.ChooseDailyLevel(2, "2027-01-05");
    state.SuccessLevelAndGetPreviousHighScore(92, 20000);
    EXPECT_EQ(DailyStreak::Load(data).days, 2);
    EXPECT_EQ(DailyStreak::Load(data).lastDay, "2027-01-05");
}

TEST_F(ScoreTest, SpareBombsThatBeatTheScoreNeverTakeAStarAway) {
    // 95 % with no spare bomb (two stars), then 90 % with two spare bombs,
    // which scores more (one star by itself): the record keeps two stars.
    EstadoJuego& state = StartWithLeaderboard();
    EXPECT_EQ(state.SuccessLevelAndGetPreviousHighScore(95, 95000), 0);
    EXPECT_EQ(state.SuccessLevelAndGetPreviousHighScore(90, 100000), 95000);
    // No level was chosen, so the record belongs to 1-1, where a new state starts. Its stars are
    // the larger of the two results, max(2, 1) = 2, and its score is the newer one.
    EXPECT_EQ(state.levels[0], (Level{1, 1, 2, 100000}));
    EXPECT_EQ(state.totalScore, 100000);
    EXPECT_EQ(SubmittedScores(), (std::vector<int64_t>{95000, 100000}));

    // A higher score with more stars still raises them.
    EXPECT_EQ(state.SuccessLevelAndGetPreviousHighScore(100, 120000), 100000);
    EXPECT_EQ(state.levels[0], (Level{1, 1, 3, 120000}));
}

TEST_F(ScoreTest, StarsFollowTheDestroyedPercentage) {
    // The values sit on both sides of each limit: 94 and 95 for the second star, 99 and 100 for
    // the third. There is no result without a star, so even 0 gives one.
    const std::vector<std::pair<int32_t, int32_t>> cases = {{90, 1}, {94, 1}, {95, 2}, {99, 2}, {100, 3}, {0, 1}};
    for (const auto& [percentage, stars] : cases) {
        EXPECT_EQ(EstadoJuego::StarsFor(percentage), stars) << percentage;
    }
}

TEST_F(ScoreTest, RecordsOfOtherLevelsAddUpInTheTotal) {
    EstadoJuego& state = StartWithLeaderboard();
    state.SuccessLevelAndGetPreviousHighScore(100, 100000);
    // Changes the level and keeps the world, as the second record below shows: world 1, level 2.
    state.ChooseLevelInWorld(2);
    state.SuccessLevelAndGetPreviousHighScore(95, 50000);
    EXPECT_EQ(state.totalScore, 150000);
    EXPECT_EQ(state.levels.items(), (std::vector<Level>{{1, 1, 3, 100000}, {1, 2, 2, 50000}}));
    // The leaderboard is sent the total and not the level's score: the second report is 100000 +
    // 50000 = 150000.
    EXPECT_EQ(SubmittedScores(), (std::vector<int64_t>{100000, 150000}));
}

TEST_F(ScoreTest, TheTotalStopsAtTheTopOfThe32BitRange) {
    ZB_SKIP_WITHOUT_REFERENCE_SAVES();
    Open();
    // Has to be in place before the state is created, because that is when the save is loaded.
    testing::WriteFile(SaveFile(), testing::ReadReferenceSave("five-levels.dat"));  // total 2147483647
    client = &GameServices::Of(h->rt()).Install<TestGameServicesClient>();
    h->Create("GPGController").AddComponent<GPGController>();
    EstadoJuego& state = CreateState();
    h->Frames(2);
    ASSERT_EQ(state.totalScore, INT32_MAX);

    // A level without a record, so the whole 5000 is gain: 2147483647 + 5000 = 2147488647. The log
    // line shows this full sum, so it must be worked out in more than 32 bits before it is cut
    // back.
    state.ChooseLevel(9, 9);
    EXPECT_EQ(state.SuccessLevelAndGetPreviousHighScore(100, 5000), 0);
    EXPECT_EQ(state.totalScore, INT32_MAX);
    EXPECT_TRUE(h->LogContains("total score 2147488647 is beyond the 32-bit range; kept at 2147483647"));
    EXPECT_EQ(SubmittedScores(), (std::vector<int64_t>{INT32_MAX}));
    EXPECT_EQ(SavedData().totalScore, INT32_MAX);
}

TEST_F(ScoreTest, WithoutALeaderboardControllerTheWinIsStillStored) {
    Open();
    EstadoJuego& state = CreateState();
    // No client and no controller exist here, so storing a win must not depend on being able to
    // report it.
    EXPECT_EQ(state.SuccessLevelAndGetPreviousHighScore(95, 8000), 0);
    EXPECT_EQ(SavedData().totalScore, 8000);
}

TEST_F(EstadoJuegoTest, ResetWithoutAFileDoesNothingAndWithOneStartsAfresh) {
    ZB_SKIP_WITHOUT_REFERENCE_SAVES();
    Open();
    EstadoJuego& state = CreateState();
    zb::StateFields(state).levels.Add({1, 1, 3, 100});
    zb::StateFields(state).totalScore = 100;
    state.ChooseWorld(3);
    // Without a file Reset must leave the memory alone too, so the values set above have to
    // survive the first call.
    std::filesystem::remove(SaveFile());

    state.Reset();
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    EXPECT_EQ(state.actualWorld, 3);
    EXPECT_EQ(state.totalScore, 100);

    // Puts a file with the changed values on disk, so that the second Reset has something to
    // replace.
    state.Guardar();
    state.Reset();
    EXPECT_EQ(testing::ReadFile(SaveFile()), testing::ReadReferenceSave("defaults.dat"));
    EXPECT_EQ(state.actualWorld, 1);
    EXPECT_EQ(state.actualLevel, 1);
    EXPECT_EQ(state.totalScore, 0);
    EXPECT_TRUE(state.levels.empty());
    // A list that had only been emptied could keep its old capacity. Zero shows that the state
    // holds a new list, as on a first start.
    EXPECT_EQ(state.levels.capacity(), 0);
}

TEST_F(EstadoJuegoTest, AnUnwritableDataFolderKeepsTheStateInMemoryAndLogsOnce) {
    const testing::TempFolder base("state-unwritable");
    // A path that runs through an ordinary file cannot be created as a folder, whatever rights the
    // user running the tests has.
    testing::WriteFile(base / "not-a-folder", std::string("a file where the data folder should be"));
    h = std::make_unique<Harness>(
        HarnessOptions{.assetRoot = assets.path(), .dataFolder = base / "not-a-folder" / "data"});
    EstadoJuego& state = CreateState();
    h->Frames(1);
    state.SuccessLevelAndGetPreviousHighScore(100, 4000);
    state.ToggleMusicMuted();

    EXPECT_EQ(state.totalScore, 4000);
    EXPECT_EQ(state.levels.size(), 1u);
    // Creating the state, winning and toggling the music each write the save in the other tests,
    // so here several failed attempts must share one log line.
    EXPECT_EQ(h->LogCount("the game could not be saved"), 1u);
    EXPECT_TRUE(h->LogContains("progress is kept in memory for this run"));
}

// ---------------------------------------------------------------- keys and fragments

DotNetDateTime When(int32_t year, int32_t month, int32_t day, int32_t hour = 0) {
    // The result is dereferenced without a check, so the arguments have to form a real calendar
    // date.
    return *DotNetDateTime::FromCalendar({year, month, day, hour});
}

struct DailyCountCase {
    std::string label;
    int32_t fragmentsBefore;
    DotNetDateTime lastCountedBefore;
    DotNetDateTime serverTime;
    EstadoJuego::KeyFragment expected;
    int32_t fragmentsAfter, keysAfter;
    DotNetDateTime lastCountedAfter;
};

void PrintTo(const DailyCountCase& c, std::ostream* os) { *os << c.label; }

class DailyCountTest : public EstadoJuegoTest, public ::testing::WithParamInterface<DailyCountCase> {};

TEST_P(DailyCountTest, CountsTheServerDayInMemoryUntilTheProgressIsKept) {
    using KeyFragment = EstadoJuego::KeyFragment;
    const DailyCountCase& c = GetParam();
    Open();
    EstadoJuego& state = CreateState();
    // Despite its name this field holds the key fragments collected so far. It stays between 0 and
    // 2, because the third fragment turns into a key and sets it back to 0.
    StateFields(state).concurrentDays = c.fragmentsBefore;
    StateFields(state).lastConnection = c.lastCountedBefore;
    // Saves the starting values of the case first, so that the bytes kept in "before" differ from
    // the state as soon as the day is counted.
    state.Guardar();
    const auto before = testing::ReadFile(SaveFile());

    EXPECT_EQ(state.CountDailyConnection(c.serverTime), c.expected);
    EXPECT_TRUE(state.levelKeysChecked);
    EXPECT_EQ(state.concurrentDays, c.fragmentsAfter);
    EXPECT_EQ(state.levelKeys, c.keysAfter);
    EXPECT_EQ(state.lastConnection, c.lastCountedAfter);
    EXPECT_EQ(testing::ReadFile(SaveFile()), before) << "nothing is saved before the panel has shown it";

    // Counting and keeping are two steps: the first changes only the memory, and this one writes
    // it to the file. A day that counted nothing leaves the file the same to the byte.
    state.KeepKeyProgress();
    const DatosAGuardar saved = SavedData();
    EXPECT_EQ(saved.concurrentDays, c.fragmentsAfter);
    EXPECT_EQ(saved.levelKeys, c.keysAfter);
    EXPECT_EQ(saved.lastConnection, c.lastCountedAfter);
    if (c.expected == KeyFragment::NotCounted) {
        EXPECT_EQ(testing::ReadFile(SaveFile()), before);
    }
}

// The day is stored without its time: a check at 23:00 on the 24th leaves the 24th at midnight.
// From there 08:00 on the 25th is one whole day on and adds a fragment, and with two fragments in
// hand the next one makes a key. From the 25th to the 27th is two days, so the count starts again
// at 1.
INSTANTIATE_TEST_SUITE_P(
    Days, DailyCountTest,
    ::testing::Values(DailyCountCase{"FirstCheckEver", 0, DotNetDateTime{}, When(2026, 12, 24, 23),
                                     EstadoJuego::KeyFragment::Fragment, 1, 0, When(2026, 12, 24)},
                      DailyCountCase{"TheNextDay", 1, When(2026, 12, 24), When(2026, 12, 25, 8),
                                     EstadoJuego::KeyFragment::Fragment, 2, 0, When(2026, 12, 25)},
                      DailyCountCase{"TheThirdDayMakesAKey", 2, When(2026, 12, 25), When(2026, 12, 26),
                                     EstadoJuego::KeyFragment::Key, 0, 1, When(2026, 12, 26)},
                      DailyCountCase{"AMissedDayStartsAgainAtOne", 2, When(2026, 12, 25), When(2026, 12, 27),
                                     EstadoJuego::KeyFragment::Fragment, 1, 0, When(2026, 12, 27)},
                      DailyCountCase{"TheSameDayCountsNothing", 1, When(2026, 12, 24), When(2026, 12, 24, 22),
                                     EstadoJuego::KeyFragment::NotCounted, 1, 0, When(2026, 12, 24)},
                      DailyCountCase{"AnEarlierDayCountsNothing", 1, When(2026, 12, 24), When(2026, 12, 20),
                                     EstadoJuego::KeyFragment::NotCounted, 1, 0, When(2026, 12, 24)},
                      // A counted day with a time of day (not one the game writes): less
                      // than a day on, so only the day is taken.
                      DailyCountCase{"LessThanADayOn", 1, When(2026, 12, 24, 12), When(2026, 12, 25, 9),
                                     EstadoJuego::KeyFragment::DayOnly, 1, 0, When(2026, 12, 25)}),
    [](const auto& info) { return info.param.label; });

TEST_F(EstadoJuegoTest, ADayCountedFromABrokenClockIsForgottenAndTodayCounts) {
    Open();
    EstadoJuego& state = CreateState();
    const DotNetDateTime latest = When(2026, 12, 27);
    StateFields(state).concurrentDays = 2;
    StateFields(state).lastConnection = When(2026, 12, 26);
    // The 26th lies before the limit and stays. The limit itself is already forgotten, as the
    // second call shows, so only a day strictly before it is kept.
    EXPECT_FALSE(state.ForgetCountedDayFrom(latest));
    EXPECT_EQ(state.lastConnection, When(2026, 12, 26));

    StateFields(state).lastConnection = latest;
    EXPECT_TRUE(state.ForgetCountedDayFrom(latest));
    EXPECT_EQ(state.lastConnection, DotNetDateTime{});
    // The 25th is earlier than the day just forgotten and would have counted nothing against it.
    // The two fragments in hand do not become a key either: the count starts again at 1.
    EXPECT_EQ(state.CountDailyConnection(When(2026, 12, 25)), EstadoJuego::KeyFragment::Fragment);
    EXPECT_EQ(state.concurrentDays, 1) << "counted as after a gap";
}

TEST_F(EstadoJuegoTest, ExtraFragmentsMakeAKeyAndLeaveTheCountedDayAlone) {
    Open();
    EstadoJuego& state = CreateState();
    StateFields(state).lastConnection = When(2026, 12, 24);
    // Extra fragments go into the same count as the daily ones: 1, 2, then a key and back to 0.
    // The daily check is not marked as done by them, so that day's own fragment can still be
    // counted.
    EXPECT_EQ(state.EarnExtraFragment(), EstadoJuego::KeyFragment::Fragment);
    EXPECT_EQ(state.EarnExtraFragment(), EstadoJuego::KeyFragment::Fragment);
    EXPECT_EQ(state.EarnExtraFragment(), EstadoJuego::KeyFragment::Key);
    EXPECT_EQ(state.concurrentDays, 0);
    EXPECT_EQ(state.levelKeys, 1);
    EXPECT_EQ(state.lastConnection, When(2026, 12, 24));
    EXPECT_FALSE(state.levelKeysChecked);
}

TEST_F(EstadoJuegoTest, SpendingAKeyOpensTheCurrentLevelAndSaves) {
    Open();
    EstadoJuego& state = CreateState();
    StateFields(state).levelKeys = 2;
    state.ChooseLevel(3, 18);
    EXPECT_TRUE(state.SpendKeyOnCurrentLevel());
    EXPECT_EQ(state.levelKeys, 1);
    // An opened level is stored as a record with no stars and no score. It goes into a list of its
    // own, apart from the results in levels.
    EXPECT_EQ(state.keyLevelsUnlocked.items(), (std::vector<Level>{{3, 18, 0, 0}}));
    const DatosAGuardar saved = SavedData();
    EXPECT_EQ(saved.levelKeys, 1);
    EXPECT_EQ(saved.keyLevelsUnlocked.items(), state.keyLevelsUnlocked.items());
}

// ---------------------------------------------------------------- level starts, preferences, promotion

TEST_F(EstadoJuegoTest, LevelStartsPaceTheVideoAndTakeTheRestartOnce) {
    Open();
    EstadoJuego& state = CreateState();
    // The count begins at 2 and each start takes one away, restart or not: 2, 1, 0, -1. It does
    // not stop at zero, and only RestartVideoPacing puts it back.
    EXPECT_FALSE(state.CountLevelStart());
    EXPECT_EQ(state.shadowAmount, 1);
    state.AskLevelRestart();
    EXPECT_TRUE(state.CountLevelStart());
    EXPECT_FALSE(state.CountLevelStart()) << "the start after a restart is not one";
    EXPECT_EQ(state.shadowAmount, -1);
    state.AskLevelRestart();
    state.CancelLevelRestart();
    EXPECT_FALSE(state.CountLevelStart());
    state.RestartVideoPacing();
    EXPECT_EQ(state.shadowAmount, EstadoJuego::kShadowAfterVideo);

    state.ChooseLevel(2, 5);
    StateFields(state).nextWorld = 3;
    StateFields(state).nextLevel = 1;
    // Takes over whatever is in nextWorld and nextLevel, which CheckAndSetNextLevel fills in
    // normal play. They are set by hand here, since no templates are registered.
    state.MoveToNextLevel();
    EXPECT_EQ(state.actualWorld, 3);
    EXPECT_EQ(state.actualLevel, 1);
}

TEST_F(EstadoJuegoTest, TogglingTheMuteSettingsSavesThem) {
    Open();
    EstadoJuego& state = CreateState();
    // The result is the new setting and not the old one. The two settings are independent: the
    // music is switched back on below while the effects stay muted.
    EXPECT_TRUE(state.ToggleMusicMuted());
    EXPECT_TRUE(state.muteMusic);
    EXPECT_TRUE(SavedData().muteMusic);
    EXPECT_FALSE(SavedData().muteSfx);
    EXPECT_TRUE(state.ToggleSfxMuted());
    EXPECT_FALSE(state.ToggleMusicMuted());
    const DatosAGuardar saved = SavedData();
    EXPECT_FALSE(saved.muteMusic);
    EXPECT_TRUE(saved.muteSfx);
}

TEST_F(EstadoJuegoTest, ThePromotionTurnWrapsWithinTheGamesAndIsKeptByTheNextSave) {
    Open();
    EstadoJuego& state = CreateState();
    const struct {
        int32_t counter, games, turn;
    } cases[] = {{0, 1, 0}, {4, 4, 0}, {5, 4, 1}, {-7, 4, 1}, {INT32_MIN, 3, 1}, {INT32_MAX, 2, 1}};
    // A negative counter has to end up between 0 and games - 1 as well. -7 among 4 leaves the
    // remainder -3, and adding 4 gives 1. INT32_MIN among 3 leaves -2, which gives 1. The wrapped
    // value also replaces the counter.
    for (const auto& c : cases) {
        StateFields(state).nextPromo = c.counter;
        EXPECT_EQ(state.PromotionTurnAmong(c.games), c.turn) << c.counter << " among " << c.games;
        EXPECT_EQ(state.nextPromo, c.turn);
    }
    state.Guardar();
    state.AdvancePromotion();
    // The last case left the counter at 1. Advancing does not wrap it, because the number of games
    // is only known when the turn is asked for.
    EXPECT_EQ(state.nextPromo, 2);
    EXPECT_EQ(SavedData().nextPromo, 1) << "not saved by itself";
    state.EndLevel();
    EXPECT_EQ(SavedData().nextPromo, 2);
}

TEST_F(EstadoJuegoTest, TheStateServesThePreferencesAndTheRotationWhileItLives) {
    Open();
    EXPECT_EQ(PlayerPreferences::Current(), nullptr);
    EXPECT_EQ(PromotionRotation::Current(), nullptr);
    EstadoJuego& state = CreateState();
    CreateState("Duplicate");  // destroys itself, serves nothing
    // The duplicate was created later, so if it had registered itself before going away these
    // pointers would no longer lead to the first state.
    ASSERT_EQ(PlayerPreferences::Current(), &state);
    ASSERT_EQ(PromotionRotation::Current(), &state);
    StateFields(state).languageDetected = 0;
    StateFields(state).notificationsEnabled = false;
    EXPECT_EQ(PlayerPreferences::Current()->DisplayLanguage(), PlayerPreferences::kSpanish);
    EXPECT_FALSE(PlayerPreferences::Current()->NotificationsAllowed());

    // Destroyed without a quit, the state reads as absent.
    h->rt().Destroy(state.gameObject());
    h->Frames(1);
    EXPECT_EQ(PlayerPreferences::Current(), nullptr);
    EXPECT_EQ(PromotionRotation::Current(), nullptr);

    EstadoJuego& next = CreateState();
    // A state created later takes over both roles, so the one destroyed before it must have given
    // them up completely.
    EXPECT_EQ(PlayerPreferences::Current(), &next);
    h->rt().Shutdown();
    EXPECT_EQ(PlayerPreferences::Current(), nullptr);
    EXPECT_EQ(PromotionRotation::Current(), nullptr);
}

}  // namespace
}  // namespace zb
