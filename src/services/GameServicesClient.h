#pragma once
// The game-services client the leaderboard controller talks to: player
// sign-in, score submission and the service's own leaderboard screen. The
// desktop build uses DesktopGameServicesClient; tests use
// TestGameServicesClient. A client may call its callbacks on any thread; the
// caller hands them to the main thread (GameServices::OnMainThread).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace zb {

// How a client is set up: built from the runtime and the build's settings by
// GameServices::DefaultConfiguration.
struct GameServicesConfiguration {
    std::filesystem::path dataFolder;  // where a client may keep its files
    bool signInAllowed = true;         // desktop client: false makes every sign-in fail
};

struct LocalPlayer {
    std::string name;
    std::string id;
    bool underage = false;
};

class GameServicesClient {
public:
    virtual ~GameServicesClient() = default;

    virtual void Initialize(const GameServicesConfiguration& configuration) = 0;
    // Calls `onOutcome` once with whether the local player is now signed in.
    virtual void Authenticate(std::function<void(bool success)> onOutcome) = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual LocalPlayer localPlayer() const = 0;
    // `onDone` is told whether the service took the score.
    virtual void SubmitScore(int64_t score, const std::string& leaderboardId,
                             std::function<void(bool accepted)> onDone) = 0;
    // The service draws its own leaderboard screen over the game.
    virtual void ShowLeaderboard(const std::string& leaderboardId) = 0;
    // A won run of the daily level of `day` ("YYYY-MM-DD") goes to that
    // day's board, and the board of a day is shown; a service without day
    // boards does nothing.
    virtual void SubmitDailyRun(const std::string& day) { (void)day; }
    virtual void ShowDayBoard(const std::string& day) { (void)day; }
};

}  // namespace zb
