#pragma once
// The game-services platform of one runtime: which client is installed, the
// one that has been initialised and made active, and the hand-over of the
// client's callbacks to the main thread.
//
// The desktop client is used unless a test or another platform installs its
// own before Activate.

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "services/GameServicesClient.h"
#include "services/ScoreProof.h"

namespace engine {
class Runtime;
}

namespace zb {

class GameServices : public engine::EngineSystem {
public:
    explicit GameServices(engine::Runtime& runtime);
    ~GameServices() override;

    static GameServices& Of(engine::Runtime& runtime);

    // The client configuration of this build: the data folder and the
    // "gameServicesSignIn" setting.
    static GameServicesConfiguration DefaultConfiguration(engine::Runtime& runtime);

    // Installs the client the next Activate uses, replacing any other.
    template <typename Client, typename... Args> Client& Install(Args&&... args) {
        auto client = std::make_unique<Client>(std::forward<Args>(args)...);
        Client& installed = *client;
        client_ = std::move(client);
        active_ = false;
        return installed;
    }

    // Initialises the installed client (the desktop one when none is) with
    // `configuration` and makes it the active service.
    GameServicesClient& Activate(const GameServicesConfiguration& configuration);
    // The active client, or nullptr before Activate.
    GameServicesClient* active() const { return active_ ? client_.get() : nullptr; }

    // Wraps `callback` so that, called from any thread, it runs on the main
    // thread in the next frame update. Calls arriving after this runtime is
    // gone are dropped.
    //   client.Authenticate(services.OnMainThread<bool>([](bool success) { ... }));
    template <typename... Args, typename Callback> std::function<void(Args...)> OnMainThread(Callback callback) {
        std::weak_ptr<Mailbox> mailbox = mailbox_;
        return [mailbox, callback = std::move(callback)](Args... args) {
            if (const auto box = mailbox.lock()) {
                box->Post([callback, ... args = std::move(args)]() { callback(args...); });
            }
        };
    }

    // Runs the callbacks handed over since the last frame.
    void OnUpdate() override;

    // Where the proof of a level's result comes from (set where scenes are
    // assembled); none when nothing records levels.
    void SetScoreProofSource(ScoreProofSource source) { scoreProof_ = std::move(source); }
    std::optional<ScoreProof> CurrentScoreProof() const { return scoreProof_ ? scoreProof_() : std::nullopt; }

private:
    struct Mailbox {
        void Post(std::function<void()> call) {
            std::lock_guard lock(mutex);
            pending.push_back(std::move(call));
        }
        std::mutex mutex;
        std::vector<std::function<void()>> pending;
    };

    engine::Runtime& runtime_;
    std::unique_ptr<GameServicesClient> client_;
    bool active_ = false;
    ScoreProofSource scoreProof_;
    std::shared_ptr<Mailbox> mailbox_ = std::make_shared<Mailbox>();
};

}  // namespace zb
