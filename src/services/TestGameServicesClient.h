#pragma once
// A scripted game-services client for tests: it can be told to refuse
// sign-in, and it records every call it gets. Callbacks are called at once.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "services/GameServicesClient.h"

namespace zb {

class TestGameServicesClient : public GameServicesClient {
public:
    struct Submission {
        int64_t score = 0;
        std::string leaderboardId;

        bool operator==(const Submission&) const = default;
    };

    // Set before a sign-in to make it fail.
    bool failSignIn = false;
    // Set to hold sign-in outcomes back until FinishSignIn.
    bool deferSignIn = false;
    LocalPlayer player{"Test Player", "test-player-1", false};

    void Initialize(const GameServicesConfiguration& configuration) override {
        ++initializeCalls;
        lastConfiguration = configuration;
    }
    void Authenticate(std::function<void(bool success)> onOutcome) override {
        ++authenticateCalls;
        pendingSignIn = std::move(onOutcome);
        if (!deferSignIn) FinishSignIn();
    }
    // Delivers the outcome of the sign-in held back by deferSignIn.
    void FinishSignIn() {
        authenticated = !failSignIn;
        if (auto outcome = std::exchange(pendingSignIn, nullptr)) outcome(authenticated);
    }
    bool IsAuthenticated() const override { return authenticated; }
    LocalPlayer localPlayer() const override { return player; }
    void SubmitScore(int64_t score, const std::string& leaderboardId,
                     std::function<void(bool accepted)> onDone) override {
        submissions.push_back({score, leaderboardId});
        if (onDone) onDone(authenticated);
    }
    void ShowLeaderboard(const std::string& leaderboardId) override { shownLeaderboards.push_back(leaderboardId); }

    // What the client was asked.
    int initializeCalls = 0;
    GameServicesConfiguration lastConfiguration;
    int authenticateCalls = 0;
    bool authenticated = false;
    std::function<void(bool)> pendingSignIn;
    std::vector<Submission> submissions;
    std::vector<std::string> shownLeaderboards;
};

}  // namespace zb
