#include "services/DesktopGameServicesClient.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/BackStack.h"
#include "services/LeaderboardOverlay.h"
#include "support/BackLayers.h"

namespace zb {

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
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name &&
        *found->pw_name) {
        player.name = found->pw_name;
    } else if (const char* user = std::getenv("USER"); user && *user) {
        player.name = user;
    } else {
        player.name = "player " + player.id;
    }
    return player;
}

void DesktopGameServicesClient::Initialize(const GameServicesConfiguration& configuration) {
    configuration_ = configuration;
    store_ = std::make_unique<LeaderboardStore>(configuration_.dataFolder / kLeaderboardFileName);
}

void DesktopGameServicesClient::Authenticate(std::function<void(bool success)> onOutcome) {
    authenticated_ = configuration_.signInAllowed;
    if (onOutcome) onOutcome(authenticated_);
}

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
    if (onDone) onDone(accepted);
}

void DesktopGameServicesClient::ShowLeaderboard(const std::string& leaderboardId) {
    std::vector<LeaderboardEntry> entries;
    if (store_) entries = store_->Entries(leaderboardId);
    LeaderboardOverlay* overlay = overlay_.Get();
    if (!overlay) {
        engine::GameObject& object = runtime_.CreateObject("LeaderboardOverlay");
        runtime_.DontDestroyOnLoad(object);
        overlay = &object.AddComponent<LeaderboardOverlay>();
        overlay_.Reset(overlay);
        const engine::Ref<LeaderboardOverlay> shown(overlay);
        runtime_.System<engine::ui::BackStack>().Add(
            object, back_layers::kLeaderboard, [shown] { return shown && shown->isOpen(); },
            [shown] {
                if (LeaderboardOverlay* board = shown.Get()) board->Close();
            });
    }
    overlay->Show(entries);
}

}  // namespace zb
