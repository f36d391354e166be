/*
 * Serves leaderboards on the desktop from two sources: a local store in the data folder and, when
 * a player profile can be loaded or created, an online board. Initialize sets up both and must
 * come before scores can be kept; Authenticate must then allow the sign-in. Submissions go to the
 * two sources independently. The boards appear in one overlay, created on first use, which shows
 * what is at hand and is updated when the online answer comes.
 */
#include "services/DesktopGameServicesClient.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/BackStack.h"
#include "services/GameServices.h"
#include "services/LeaderboardOverlay.h"
#include "services/OnlineLeaderboard.h"
#include "services/PlayerProfile.h"
#include "support/BackLayers.h"

namespace zb {

// The system user stands in as the player until Initialize finds a profile.
DesktopGameServicesClient::DesktopGameServicesClient(engine::Runtime& runtime)
    : runtime_(runtime), player_(OperatingSystemUser()) {}

DesktopGameServicesClient::~DesktopGameServicesClient() = default;

LocalPlayer DesktopGameServicesClient::OperatingSystemUser() {
    LocalPlayer player;
    const uid_t uid = ::getuid();
    player.id = std::to_string(uid);
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // The call returns 0 with a null result when the user has no entry, so both are checked. The
    // name points into `buffer` and is copied before that goes away.
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name &&
        *found->pw_name) {
        player.name = found->pw_name;
    } else if (const char* user = std::getenv("USER"); user && *user) {
        player.name = user;
    } else {
        // For user 1000 without a usable name this gives "player 1000".
        player.name = "player " + player.id;
    }
    return player;
}

void DesktopGameServicesClient::Initialize(const GameServicesConfiguration& configuration) {
    configuration_ = configuration;
    store_ = std::make_unique<LeaderboardStore>(configuration_.dataFolder / kLeaderboardFileName);
    // Without a profile `online_` stays empty, and that is what the other methods test to fall
    // back on the local board alone.
    if (std::optional<PlayerProfile> profile = PlayerProfile::LoadOrCreate(configuration_.dataFolder)) {
        profile_ = std::make_shared<PlayerProfile>(std::move(*profile));
        // Local scores are filed under this id from now on; the name changes only if the player
        // has already chosen one.
        player_.id = profile_->id();
        if (profile_->hasName()) player_.name = profile_->name();
        engine::GameObject& object = runtime_.CreateObject("OnlineLeaderboard");
        runtime_.DontDestroyOnLoad(object);
        OnlineLeaderboard& online = object.AddComponent<OnlineLeaderboard>();
        online.Configure(profile_, configuration_.dataFolder);
        online_.Reset(&online);
    }
}

// Signing in is just the configuration's permission, and the outcome is reported before this call
// returns.
void DesktopGameServicesClient::Authenticate(std::function<void(bool success)> onOutcome) {
    authenticated_ = configuration_.signInAllowed;
    if (onOutcome) onOutcome(authenticated_);
}

// `onDone` tells only whether the local store accepted the score; queueing the proof for the
// server does not affect it.
void DesktopGameServicesClient::SubmitScore(int64_t score, const std::string& leaderboardId,
                                            std::function<void(bool accepted)> onDone) {
    bool accepted = false;
    if (!store_) {
        engine::Log::Info("leaderboard: score not kept, the game services are not initialised");
    } else if (!authenticated_) {
        engine::Log::Info("leaderboard: score not kept, the player is not signed in");
    } else {
        accepted = store_->Submit(leaderboardId, player_.id, player_.name, score);
    }
    // The total grew because a level's best did: that level's tape proves it.
    if (OnlineLeaderboard* online = online_.Get()) {
        // Queued even if the local store took nothing, for instance when the player is not signed
        // in.
        if (const std::optional<ScoreProof> proof = GameServices::Of(runtime_).CurrentScoreProof()) online->Queue(*proof);
    }
    if (onDone) onDone(accepted);
}

void DesktopGameServicesClient::SubmitDailyRun(const std::string& day) {
    OnlineLeaderboard* online = online_.Get();
    // As a level's best: the run goes to the maker's server whenever there is a player profile.
    if (!online) {
        engine::Log::Info("leaderboard: the daily run is not submitted, there is no player profile");
        return;
    }
    if (const std::optional<ScoreProof> proof = GameServices::Of(runtime_).CurrentScoreProof()) {
        online->Queue(*proof, day);
    } else {
        engine::Log::Info("leaderboard: the daily run was not recorded; it is not submitted");
    }
}

// Shows an empty board of that day at once, then replaces it when the answer arrives. Without an
// online board nothing opens.
void DesktopGameServicesClient::ShowDayBoard(const std::string& day) {
    OnlineLeaderboard* online = online_.Get();
    if (!online) return;
    LeaderboardOverlay& overlay = Overlay();
    GlobalBoard loading;
    loading.day = day;
    overlay.ShowBoard(loading, 0, true);
    // The answer may come after the overlay is closed or destroyed; the reference and the isOpen
    // test keep it from opening again.
    const engine::Ref<LeaderboardOverlay> shown(&overlay);
    online->RefreshDay(day, [shown](const GlobalBoard& board) {
        if (LeaderboardOverlay* open = shown.Get(); open && open->isOpen()) open->ShowBoard(board, 0, false);
    });
}

LeaderboardOverlay& DesktopGameServicesClient::Overlay() {
    LeaderboardOverlay* overlay = overlay_.Get();
    if (!overlay) {
        engine::GameObject& object = runtime_.CreateObject("LeaderboardOverlay");
        runtime_.DontDestroyOnLoad(object);
        overlay = &object.AddComponent<LeaderboardOverlay>();
        overlay_.Reset(overlay);
        const engine::Ref<LeaderboardOverlay> shown(overlay);
        // Registered together with the overlay's creation, so repeated calls do not add a second
        // layer for the back key.
        runtime_.System<engine::ui::BackStack>().Add(
            object, back_layers::kLeaderboard, [shown] { return shown && shown->isOpen(); },
            [shown] {
                if (LeaderboardOverlay* board = shown.Get()) board->Close();
            });
    }
    return *overlay;
}

// Shows the local entries when there is no online board, asks for a name when the profile has
// none, and otherwise goes straight to the global board.
void DesktopGameServicesClient::ShowLeaderboard(const std::string& leaderboardId) {
    std::vector<LeaderboardEntry> entries;
    if (store_) entries = store_->Entries(leaderboardId);
    LeaderboardOverlay& overlay = Overlay();
    if (!online_.Get() || !profile_) {
        overlay.Show(entries);
        return;
    }
    if (!profile_->hasName()) {
        const std::shared_ptr<PlayerProfile> profile = profile_;
        overlay.AskForName(player_.name, [this, profile, leaderboardId](const std::string& name) {
            profile->SetName(name);
            // Kept here as well as in the profile, so later local submissions carry the chosen
            // name.
            player_.name = name;
            if (OnlineLeaderboard* online = online_.Get()) online->SendName();
            ShowGlobalBoard(leaderboardId);
        });
        return;
    }
    ShowGlobalBoard(leaderboardId);
}

// Requires a live `online_`. The own best comes from the local store and is 0 when the player has
// no entry there.
void DesktopGameServicesClient::ShowGlobalBoard(const std::string& leaderboardId) {
    int64_t ownBest = 0;
    if (store_) {
        for (const LeaderboardEntry& entry : store_->Entries(leaderboardId))
            if (entry.playerId == player_.id) ownBest = entry.score;
    }
    LeaderboardOverlay& overlay = Overlay();
    // The board already held is shown first, so the overlay is not blank while the refresh runs;
    // `ownBest` is captured so both views show the same figure.
    overlay.ShowBoard(online_.Get()->board(), ownBest, true);
    const engine::Ref<LeaderboardOverlay> shown(&overlay);
    online_.Get()->Refresh([shown, ownBest](const GlobalBoard& board) {
        if (LeaderboardOverlay* open = shown.Get(); open && open->isOpen()) open->ShowBoard(board, ownBest, false);
    });
}

}  // namespace zb
