#pragma once
// The leaderboard controller: signs the player in to the game services when
// the game starts, submits the total score to the game's one leaderboard and
// opens the service's leaderboard screen. One long-lived instance, reached
// through GPGController::gpgController().

#include <cstdint>

#include "engine/core/Component.h"
#include "support/Singleton.h"

namespace zb {

class GameServicesClient;

class GPGController : public engine::Component {
public:
    // The one live controller, or nullptr.
    static GPGController* gpgController() { return instance_.Get(); }

    void Awake() override;
    void Start() override;
    void OnApplicationQuit() override;

    // Starts a sign-in; once it succeeds, opens the leaderboard screen if
    // `leaderboardButton` is set.
    void SingInSocial(bool leaderboardButton);
    // Opens the leaderboard screen, signing in first when needed.
    void GetFullLeaderboardData();
    // Submits `score` to the leaderboard; the outcome is not looked at.
    void ReportScore(int64_t score);
    // The daily level of `day` was won: its run goes to that day's board.
    void ReportDailyRun(const std::string& day);
    void ShowDayBoard(const std::string& day);

private:
    void OnSignInOutcome(bool success, bool leaderboardButton);
    // The active game-services client; nullptr before this controller's first frame.
    GameServicesClient* client() const;

    static inline Singleton<GPGController> instance_;
};

}  // namespace zb
