#pragma once
// Level keys and key fragments on the home screen: the daily key check
// against the maker's server clock, the key panel that lights the fragments
// and forms a key, and the extra fragment earned by a rewarded video.
//
// A fragment is earned for each consecutive server day on which the game is
// opened; any longer gap starts the count again at one; three fragments make
// a key. The check succeeds at most once per run; a failed one (no network,
// an error status, a body that is not exactly "MM-dd-yyyy HH:mm:ss") changes
// nothing and runs again at the next home-screen start of this run.
//
// It lives on the home scene beside HomeController. Its sequences are its own
// and the back key stops them, as it stops the home controller's; a change
// already made to the state stays in memory and is written by the next save.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/core/Template.h"
#include "services/RewardNotifications.h"
#include "state/EstadoJuego.h"
#include "state/save/DotNetDateTime.h"
#include "support/NotificationReceiver.h"
#include "support/SoundManager.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace zb {

class LevelKeysController : public engine::Component, public NotificationReceiver<LevelKeysController> {
public:
    static constexpr const char* kClockPath = "/TimerForGames.php";
    static constexpr int32_t kFragmentsPerKey = EstadoJuego::kFragmentsPerKey;
    // A fragment not earned yet: black, but faint, a shadow of the piece to
    // come rather than a heavy silhouette. Lit ones are white.
    static constexpr engine::Color kDarkFragment{0.f, 0.f, 0.f, 0.3f};
    static constexpr float kFirstFragmentDelay = 0.5f;
    static constexpr float kFragmentInterval = 1.2f;
    static constexpr float kKeyDelay = 0.5f;
    static constexpr float kAfterCheckWait = 1.8f;
    static constexpr size_t kMaxRecordedBodyBytes = 1024;
    // How far the server's date may lie ahead of the device's clock (time
    // zones and a clock a little wrong) before it is taken for a broken one.
    static constexpr int64_t kMaxDaysAheadOfDevice = 2;

    // The device's clock (UTC); only a server date far ahead of it is judged by it.
    using DeviceClock = std::function<std::chrono::system_clock::time_point()>;
    DeviceClock deviceClock = [] { return std::chrono::system_clock::now(); };

    // --- set when the scene is built -------------------------------------
    engine::Ref<engine::GameObject> keyPanel;  // child 0: fragments view; child 1: whole key (its child 2: the key)
    engine::Ref<engine::ui::Button> extraButton;
    std::vector<engine::Ref<engine::ui::Image>> keyPartImages;  // lit when white, dark when black
    engine::Template gotEffect;                                 // burst on each lit fragment
    SoundManager::Clip keyPartSfx, keyFullSfx, keyFullSfx2;
    engine::Ref<engine::ui::Text> totalKeysText;

    void Start() override;
    void OnDestroy() override;

    // --- bound to the panel's controls ---------------------------------------
    void OpenKeyPanel();
    void CloseKeyPanel();
    void RequestExtraFragment();
    // The handler of "GetExtraFragment" (a rewarded video was watched).
    void GetExtraFragment(const Notification& notification);

    static constexpr NotificationHandler<LevelKeysController> kNotificationHandlers[] = {
        {notify::kGetExtraFragment, &LevelKeysController::GetExtraFragment},
    };

    // --- sequences -------------------------------------------------------
    engine::Sequence CheckLevelKeys();
    engine::Sequence KeyPieceAnimation();
    engine::Sequence KeyAnimation();
    engine::Sequence GettingExtraFragment();

private:
    // How many fragments the panel lights: the counter, or all three while a
    // key just made from them is being shown.
    int32_t FragmentsToShow() const;
    void ShowKeys() const;
    void PlaySfx(const SoundManager::Clip& clip, float volume) const;
    void MenuClick() const;
    // The latest date-time the server may name: the device's clock plus the allowance.
    DotNetDateTime LatestBelievableDate() const;

    bool showingFormedKey_ = false;
};

}  // namespace zb
