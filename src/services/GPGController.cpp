/*
 * Claims the single live instance in Awake, activates the game services in Start, and from then on
 * passes sign-in, scores and boards to the active client. While no client is active, requests are
 * dropped, with a log line except for a day's board. Sign-in outcomes come back through the
 * main-thread hand-over, so OnSignInOutcome runs in a frame update even when the client answers at
 * once.
 */
#include "services/GPGController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "services/Analytics.h"
#include "services/GameServices.h"
#include "services/Settings.h"

namespace zb {

namespace {
std::string LeaderboardId(engine::Runtime& runtime) { return Settings::Get(runtime).String("leaderboardId", ""); }
}  // namespace

void GPGController::Awake() { instance_.Claim(*this); }

void GPGController::Start() {
    if (!instance_.Is(*this)) return;  // a duplicate on its way out
    GameServices& services = GameServices::Of(runtime());
    // Activation has to come before the sign-in, because SingInSocial gives up while no client is
    // active.
    services.Activate(GameServices::DefaultConfiguration(runtime()));
    SingInSocial(false);
}

void GPGController::OnApplicationQuit() { instance_.Release(*this); }

GameServicesClient* GPGController::client() const { return GameServices::Of(runtime()).active(); }

void GPGController::SingInSocial(bool leaderboardButton) {
    GameServicesClient* services = client();
    if (!services) {
        engine::Log::Info("sign-in skipped: the game services are not started yet");
        return;
    }
    // The outcome arrives later, when this controller may already be gone, so the callback holds a
    // Ref and checks it instead of using a bare this.
    const engine::Ref<GPGController> self(this);
    services->Authenticate(GameServices::Of(runtime()).OnMainThread<bool>([self, leaderboardButton](bool success) {
        if (GPGController* controller = self.Get()) controller->OnSignInOutcome(success, leaderboardButton);
    }));
}

void GPGController::OnSignInOutcome(bool success, bool leaderboardButton) {
    if (!success) {
        engine::Log::Info("Authentication GPG failed");
        return;
    }
    engine::Log::Info("Authentication GPG successful");
    if (GameServicesClient* services = client()) {
        const LocalPlayer player = services->localPlayer();
        engine::Log::Info("Username: " + player.name + "\nUser ID: " + player.id +
                          "\nIsUnderage: " + (player.underage ? "True" : "False"));
    }
    if (leaderboardButton) GetFullLeaderboardData();
}

void GPGController::GetFullLeaderboardData() {
    GameServicesClient* services = client();
    // Without a sign-in this returns before the event is recorded; a successful outcome calls the
    // method again, and that second pass records the event and opens the screen. A failed outcome
    // ends there, with no retry.
    if (!services || !services->IsAuthenticated()) {
        SingInSocial(true);
        return;
    }
    Analytics::Of(runtime()).Record("Muestra Leaderboard");
    services->ShowLeaderboard(LeaderboardId(runtime()));
}

// Does not check IsAuthenticated, unlike GetFullLeaderboardData: whether to take the score is left
// to the client.
void GPGController::ReportScore(int64_t score) {
    GameServicesClient* services = client();
    if (!services) {
        engine::Log::Info("leaderboard: score not submitted, the game services are not started yet");
        return;
    }
    services->SubmitScore(score, LeaderboardId(runtime()), nullptr);
}

void GPGController::ReportDailyRun(const std::string& day) {
    if (GameServicesClient* services = client()) {
        services->SubmitDailyRun(day);
    } else {
        engine::Log::Info("leaderboard: the daily run is not submitted, the game services are not started yet");
    }
}

void GPGController::ShowDayBoard(const std::string& day) {
    if (GameServicesClient* services = client()) services->ShowDayBoard(day);
}

}  // namespace zb
