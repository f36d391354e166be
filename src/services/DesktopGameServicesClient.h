#pragma once
// The game-services client of the desktop build. The local player is the
// user of the operating system; sign-in succeeds unless the configuration
// forbids it (setting "gameServicesSignIn"); scores submitted while signed in
// are kept in "leaderboard.json" in the data folder, the best per player; the
// leaderboard screen is an in-game overlay listing the stored scores.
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

    // The user of the operating system as a player (never under age here).
    static LocalPlayer OperatingSystemUser();

private:
    engine::Runtime& runtime_;
    GameServicesConfiguration configuration_;
    LocalPlayer player_;
    bool authenticated_ = false;
    std::unique_ptr<LeaderboardStore> store_;
    engine::Ref<LeaderboardOverlay> overlay_;
};

}  // namespace zb
