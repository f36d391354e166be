// The daily key check against the maker's server on loopback, the key panel
// and the extra fragment: consecutive server days make fragments and keys,
// the state is saved only when the day advances, malformed or failed answers
// change nothing, and the back key stops the panel's sequence.

#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/web/WebClient.h"
#include "frontend/LevelKeysController.h"
#include "frontend/ServerDateText.h"
#include "scenes/KeyPanel.h"
#include "services/Analytics.h"
#include "services/MakerWebServer.h"
#include "services/MemoryAnalyticsRecorder.h"
#include "state/EstadoJuego.h"
#include "state/save/SaveFile.h"
#include "support/NotificationCenter.h"
#include "ServerClock.h"
#include "tests/server/LocalMakerServer.h"
#include "tests/state/StateFields.h"
#include "tests/state/StateTestFolders.h"

namespace zb {
namespace {

using engine::testing::Harness;
using engine::testing::HarnessOptions;
using testing::LocalMakerServer;
using zbserver::ServerFault;
using namespace std::chrono_literals;

DotNetDateTime Day(int year, int month, int day) { return *DotNetDateTime::FromCalendar({year, month, day}); }

// One run of the game: a runtime on the shared data folder with the game
// state, the home canvas and its key panel, asking `server` for the date.
class GameRun {
public:
    GameRun(const std::filesystem::path& dataFolder, LocalMakerServer& server) : server_(server) {
        h = std::make_unique<Harness>(HarnessOptions{.dataFolder = dataFolder});
        analytics = &Analytics::Of(h->rt()).Install<MemoryAnalyticsRecorder>();
        MakerWebServer::Of(h->rt()).UseServer(server.url(), server.certificate());
        state = &h->Create("EstadoJuego").AddComponent<EstadoJuego>();
    }
    ~GameRun() { h->rt().Shutdown(); }

    // Builds the home canvas with its key panel; the check starts in the next frame.
    LevelKeysController& OpenHome() {
        engine::GameObject& canvas = h->Create("Canvas");
        canvas.AddComponent<engine::ui::Canvas>();
        keys = &BuildKeyPanel(h->rt(), canvas);
        // The device's clock agrees with the server's unless a test says otherwise.
        LocalMakerServer* server = &server_;
        keys->deviceClock = [server] { return server->Time(); };
        keysText = &h->Create("TotalKeys", &canvas).AddComponent<engine::ui::Text>();
        keys->totalKeysText.Reset(keysText);
        return *keys;
    }
    // Runs the first frame, waits for the server's answer and lets the
    // panel play for `seconds`.
    void CheckAndPlay(float seconds = 8.f) {
        h->Frames(1);
        ASSERT_TRUE(engine::web::WebClient::Of(h->rt()).WaitForTransfers(20s));
        h->Seconds(seconds);
    }
    bool Lit(size_t fragment) const { return keys->keyPartImages[fragment]->color() == engine::Color::White(); }
    bool PanelShown() const { return keys->keyPanel->activeSelf(); }

    std::unique_ptr<Harness> h;
    MemoryAnalyticsRecorder* analytics = nullptr;
    EstadoJuego* state = nullptr;
    LevelKeysController* keys = nullptr;
    engine::ui::Text* keysText = nullptr;

private:
    LocalMakerServer& server_;
};

class LevelKeysTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Start()); }

    // What the save file holds now (defaults when there is none).
    DatosAGuardar Saved() const {
        const SaveResult<DatosAGuardar> saved = LoadSaveFile(data / EstadoJuego::kSaveFileName);
        return saved.ok() ? saved.value() : DatosAGuardar{};
    }
    // One whole run on the server day `when`.
    void PlayOnDay(std::chrono::system_clock::time_point when) {
        server.SetTime(when);
        GameRun run(data.path(), server);
        run.OpenHome();
        run.CheckAndPlay();
    }

    testing::TempFolder data{"level-keys"};
    LocalMakerServer server;
};

TEST_F(LevelKeysTest, FirstCheckLightsOneFragmentAndSavesTodaysDate) {
    server.SetTime(LocalMakerServer::Utc(2026, 12, 24, 23));
    GameRun run(data.path(), server);
    run.OpenHome();
    run.CheckAndPlay();
    EXPECT_TRUE(run.state->levelKeysChecked);
    EXPECT_EQ(run.state->concurrentDays, 1);
    EXPECT_TRUE(run.PanelShown());
    EXPECT_TRUE(run.Lit(0));
    EXPECT_FALSE(run.Lit(1));
    EXPECT_FALSE(run.Lit(2));
    EXPECT_TRUE(run.keys->extraButton->interactable());
    EXPECT_EQ(run.analytics->Count("Consigue Llave"), 0u);

    const DatosAGuardar saved = Saved();
    EXPECT_EQ(saved.concurrentDays, 1);
    EXPECT_EQ(saved.lastConnection, Day(2026, 12, 24));  // the date alone, the time of day dropped
}

TEST_F(LevelKeysTest, ARestartOnTheSameServerDaySavesNothingAndOpensNoPanel) {
    PlayOnDay(LocalMakerServer::Utc(2026, 12, 24, 1));
    server.SetTime(LocalMakerServer::Utc(2026, 12, 24, 22));
    GameRun run(data.path(), server);
    run.OpenHome();
    zb::StateFields(*run.state).totalScore = 4321;  // in memory only: a save would write it
    run.CheckAndPlay();
    EXPECT_TRUE(run.state->levelKeysChecked);
    EXPECT_FALSE(run.PanelShown());
    EXPECT_EQ(run.state->concurrentDays, 1);
    EXPECT_EQ(Saved().totalScore, 0);
}

TEST_F(LevelKeysTest, DaysTwoAndThreeMakeAKeyAndTheCounterReturnsToZero) {
    PlayOnDay(LocalMakerServer::Utc(2026, 12, 24));

    server.SetTime(LocalMakerServer::Utc(2026, 12, 25));
    {
        GameRun day2(data.path(), server);
        day2.OpenHome();
        day2.CheckAndPlay();
        EXPECT_EQ(day2.state->concurrentDays, 2);
        EXPECT_TRUE(day2.Lit(0) && day2.Lit(1));
        EXPECT_FALSE(day2.Lit(2));
    }
    EXPECT_EQ(Saved().concurrentDays, 2);

    server.SetTime(LocalMakerServer::Utc(2026, 12, 26, 0));
    GameRun day3(data.path(), server);
    day3.OpenHome();
    day3.CheckAndPlay();
    EXPECT_EQ(day3.state->concurrentDays, 0);
    EXPECT_EQ(day3.state->levelKeys, 1);
    EXPECT_EQ(day3.analytics->Count("Consigue Llave"), 1u);
    EXPECT_TRUE(day3.Lit(2));
    EXPECT_FALSE(day3.keys->keyPanel->GetChild(0)->activeSelf());  // the fragments gave way to the key
    EXPECT_TRUE(day3.keys->keyPanel->GetChild(1)->activeSelf());
    EXPECT_EQ(day3.keysText->text(), "1");
    EXPECT_FALSE(day3.keys->extraButton->interactable());  // three fragments shown: no extra one

    const DatosAGuardar saved = Saved();
    EXPECT_EQ(saved.levelKeys, 1);
    EXPECT_EQ(saved.concurrentDays, 0);
    EXPECT_EQ(saved.lastConnection, Day(2026, 12, 26));
}

TEST_F(LevelKeysTest, ATwoDayGapAfterTwoFragmentsFallsBackToOne) {
    PlayOnDay(LocalMakerServer::Utc(2026, 12, 24));
    PlayOnDay(LocalMakerServer::Utc(2026, 12, 25));
    ASSERT_EQ(Saved().concurrentDays, 2);
    PlayOnDay(LocalMakerServer::Utc(2026, 12, 27));
    const DatosAGuardar saved = Saved();
    EXPECT_EQ(saved.concurrentDays, 1);
    EXPECT_EQ(saved.levelKeys, 0);
    EXPECT_EQ(saved.lastConnection, Day(2026, 12, 27));
}

TEST_F(LevelKeysTest, TheBackKeyStopsThePanelAndTheDayIsNotCountedTwice) {
    PlayOnDay(LocalMakerServer::Utc(2026, 12, 24));
    server.SetTime(LocalMakerServer::Utc(2026, 12, 25));
    {
        GameRun run(data.path(), server);
        run.OpenHome();
        run.CheckAndPlay(0.8f);  // the first fragment has lit, the second waits its turn
        ASSERT_TRUE(run.Lit(0));
        run.h->PressKey(SDLK_ESCAPE);
        run.h->Seconds(6.f);
        EXPECT_FALSE(run.Lit(1));                 // the sequence stopped
        EXPECT_EQ(run.state->concurrentDays, 2);  // its change stays in memory
        EXPECT_EQ(Saved().concurrentDays, 1);     // and is not saved yet
        run.state->Guardar();                     // the next save writes it, with its day
    }
    // Starting again the same day counts nothing more.
    PlayOnDay(LocalMakerServer::Utc(2026, 12, 25, 20));
    const DatosAGuardar saved = Saved();
    EXPECT_EQ(saved.concurrentDays, 2);
    EXPECT_EQ(saved.levelKeys, 0);
    EXPECT_EQ(saved.lastConnection, Day(2026, 12, 25));
}

TEST_F(LevelKeysTest, TwoFragmentsAndARewardedVideoMakeAKey) {
    PlayOnDay(LocalMakerServer::Utc(2026, 12, 24));
    PlayOnDay(LocalMakerServer::Utc(2026, 12, 25));
    GameRun run(data.path(), server);
    LevelKeysController& keys = run.OpenHome();
    run.CheckAndPlay();  // same day: nothing
    keys.CloseKeyPanel();

    keys.RequestExtraFragment();
    EXPECT_EQ(run.analytics->Count("Fragment Reward Clicado"), 1u);
    NotificationCenter::DefaultCenter().PostNotification(*run.state, "GetExtraFragment");
    run.h->Seconds(8.f);
    EXPECT_EQ(run.state->concurrentDays, 0);
    EXPECT_EQ(run.state->levelKeys, 1);
    EXPECT_EQ(run.analytics->Count("Consigue Llave Mediante Extra"), 1u);
    EXPECT_FALSE(keys.extraButton->interactable());
    const DatosAGuardar saved = Saved();
    EXPECT_EQ(saved.levelKeys, 1);
    EXPECT_EQ(saved.concurrentDays, 0);
    EXPECT_EQ(saved.lastConnection, Day(2026, 12, 25));  // an extra fragment leaves the day alone
}

TEST_F(LevelKeysTest, AServerDateFarAheadOfTheDeviceIsRefusedAndAStoredOneIsForgotten) {
    const auto deviceNow = LocalMakerServer::Utc(2026, 12, 24, 12);
    struct Case {
        std::chrono::system_clock::time_point server;
        bool accepted;
    };
    // Two days ahead is still a time zone or a clock a little wrong; three is
    // not (nor a far year: the system clock's type ends in 2262, the year-9999
    // text itself is the one stored below).
    for (const Case c : {Case{LocalMakerServer::Utc(2026, 12, 26, 23), true},
                         Case{LocalMakerServer::Utc(2026, 12, 27, 0), false},
                         Case{LocalMakerServer::Utc(2200, 12, 31, 23), false}}) {
        SCOPED_TRACE(zbserver::FormatServerTime(c.server));
        testing::TempFolder folder("level-keys-ahead");
        server.SetTime(c.server);
        GameRun run(folder.path(), server);
        run.OpenHome().deviceClock = [deviceNow] { return deviceNow; };
        run.CheckAndPlay();
        EXPECT_EQ(run.state->levelKeysChecked, c.accepted);
        EXPECT_EQ(run.state->concurrentDays, c.accepted ? 1 : 0);
        EXPECT_EQ(run.analytics->Count("Error Formato Fecha"), c.accepted ? 0u : 1u);
        EXPECT_EQ(run.h->LogContains("days ahead of this device's clock; it is not used"), !c.accepted);
    }

    // A year-9999 day stored by an earlier run no longer hides every real day.
    {
        GameRun run(data.path(), server);
        zb::StateFields(*run.state).concurrentDays = 2;
        zb::StateFields(*run.state).lastConnection = Day(9999, 12, 31);
        run.state->Guardar();
    }
    PlayOnDay(LocalMakerServer::Utc(2026, 12, 24));
    EXPECT_EQ(Saved().lastConnection, Day(2026, 12, 24));
    EXPECT_EQ(Saved().concurrentDays, 1);
    PlayOnDay(LocalMakerServer::Utc(2026, 12, 25));
    EXPECT_EQ(Saved().concurrentDays, 2) << "the one-day rule is unchanged";
}

// Every way the server can fail leaves the keys as they were, and the check
// runs again at the next home start of the same run.
TEST(LevelKeysFaults, NoFaultOfTheServerChangesTheKeyState) {
    struct Case {
        ServerFault fault;
        bool dateFormatError;
    };
    const Case cases[] = {
        {ServerFault::RefuseConnections, false}, {ServerFault::HoldAnswers, false},
        {ServerFault::GarbageBody, true},        {ServerFault::HugeBody, false},
        {ServerFault::ErrorStatus, false},       {ServerFault::UntrustedCertificate, false},
        {ServerFault::TrailingLineBreak, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(zbserver::ServerFaultName(c.fault)));
        testing::TempFolder data("level-keys-fault");
        LocalMakerServer server(c.fault);
        ASSERT_TRUE(server.Start());
        GameRun run(data.path(), server);
        engine::web::WebRequestOptions shortWait = MakerWebServer::Of(run.h->rt()).requestOptions();
        shortWait.totalTimeout = 300ms;  // the held answer comes only after the test has its verdict
        MakerWebServer::Of(run.h->rt()).SetRequestOptions(shortWait);
        zb::StateFields(*run.state).concurrentDays = 2;
        zb::StateFields(*run.state).lastConnection = Day(2026, 12, 23);
        run.state->Guardar();

        run.OpenHome();
        run.CheckAndPlay();
        server.server().ReleaseHeldAnswers();
        EXPECT_FALSE(run.state->levelKeysChecked);
        EXPECT_EQ(run.state->concurrentDays, 2);
        EXPECT_EQ(run.state->levelKeys, 0);
        EXPECT_EQ(run.state->lastConnection, Day(2026, 12, 23));
        EXPECT_FALSE(run.PanelShown());
        EXPECT_EQ(run.analytics->Count("Error Formato Fecha"), c.dateFormatError ? 1u : 0u);
        if (c.fault == ServerFault::TrailingLineBreak) {
            ASSERT_EQ(run.analytics->events().size(), 1u);
            const auto& parameter = run.analytics->events()[0].parameter;
            ASSERT_TRUE(parameter.has_value());
            EXPECT_EQ(parameter->name, "Formato server: ");
            EXPECT_EQ(parameter->value, "12-24-2026 12:00:00\n");
        }
    }
}

TEST(ServerDateText, OnlyTheExactFormOfARealDateIsRead) {
    struct Case {
        const char* text;
        std::optional<CalendarDateTime> read;
    };
    const Case cases[] = {
        {"12-24-2026 23:59:58", CalendarDateTime{2026, 12, 24, 23, 59, 58}},
        {"02-29-2028 00:00:00", CalendarDateTime{2028, 2, 29, 0, 0, 0}},
        {"01-01-0001 00:00:00", CalendarDateTime{1, 1, 1, 0, 0, 0}},
        {"12-24-2026 23:59:58\n", std::nullopt},
        {"12-24-2026 23:59:58\r\n", std::nullopt},
        {" 12-24-2026 23:59:58", std::nullopt},
        {"12-24-2026  23:59:5", std::nullopt},
        {"12/24/2026 23:59:58", std::nullopt},
        {"24-12-2026 23:59:58", std::nullopt},  // day and month swapped
        {"02-29-2027 10:00:00", std::nullopt},  // no leap day that year
        {"12-24-2026 24:00:00", std::nullopt},
        {"12-24-2026 23:60:00", std::nullopt},
        {"00-10-2026 10:00:00", std::nullopt},
        {"12-24-0000 10:00:00", std::nullopt},
        {"1-24-2026 23:59:58 ", std::nullopt},
        {"+2-24-2026 23:59:58", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<DotNetDateTime> read = ParseServerDateText(c.text);
        ASSERT_EQ(read.has_value(), c.read.has_value());
        if (read) {
            EXPECT_EQ(read->ToCalendar(), *c.read);
        }
    }
}

}  // namespace
}  // namespace zb
