#pragma once
// The game-services client of the desktop build. The local player is the
// player profile of the data folder (PlayerProfile: a random id, the secret
// the scores are signed with and the display name, until one is picked the
// name of the operating system's user); sign-in succeeds unless the
// configuration forbids it (setting "gameServicesSignIn"). Scores submitted
// while signed in are kept in "leaderboard.json" in the data folder, the
// best per player (the player's own best when the server cannot be
// reached), and each new level best goes with its tape to the online
// leaderboard on the maker's server (OnlineLeaderboard). The leaderboard
// screen is an in-game overlay showing the global board, after asking for a
// display name the first time.
// Callbacks are called at once, on the calling thread.

#include <memory>
#include <optional>

#include "engine/core/Object.h"
#include "services/GameServicesClient.h"
#include "services/LeaderboardStore.h"

namespace engine {
class Runtime;
}

namespace zb {

class LeaderboardOverlay;
class OnlineLeaderboard;
class PlayerProfile;

class DesktopGameServicesClient : public GameServicesClient {
public:
    static constexpr const char* kLeaderboardFileName = "leaderboard.json";

    explicit DesktopGameServicesClient(engine::Runtime& runtime);
    ~DesktopGameServicesClient() override;

    void Initialize(const GameServicesConfiguration& configuration) override;
    void Authenticate(std::function<void(bool success)> onOutcome) override;
    bool IsAuthenticated() const override { return authenticated_; }
    LocalPlayer localPlayer() const override { return player_; }
    void SubmitScore(int64_t score, const std::string& leaderboardId,
                     std::function<void(bool accepted)> onDone) override;
    void ShowLeaderboard(const std::string& leaderboardId) override;
    void SubmitDailyRun(const std::string& day) override;
    void ShowDayBoard(const std::string& day) override;

    // The user of the operating system as a player (never under age here).
    static LocalPlayer OperatingSystemUser();

    OnlineLeaderboard* online() const { return online_.Get(); }
    PlayerProfile* profile() const { return profile_.get(); }

private:
    LeaderboardOverlay& Overlay();
    void ShowGlobalBoard(const std::string& leaderboardId);

    engine::Runtime& runtime_;
    GameServicesConfiguration configuration_;
    LocalPlayer player_;
    bool authenticated_ = false;
    std::unique_ptr<LeaderboardStore> store_;
    engine::Ref<LeaderboardOverlay> overlay_;
    std::shared_ptr<PlayerProfile> profile_;
    engine::Ref<OnlineLeaderboard> online_;
};

}  // namespace zb
