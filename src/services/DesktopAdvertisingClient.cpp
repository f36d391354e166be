/*
 * Plays the part of an advertising network with a local trailer. Initialising, loading and the
 * reward and close callbacks pass through Later, which either queues them on the CallbackThread or
 * runs them at once. The client and its ads share ownership of that thread, so an ad can still
 * deliver its callbacks after the client is gone. An ad must be loaded before it is shown, and its
 * overlay reports back through weak references to the ad.
 */
#include "services/DesktopAdvertisingClient.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "services/HouseAdvertisement.h"
#include "support/GameLanguage.h"

namespace zb {

// A single worker with a queue ordered by due time. `mutex_` guards the queue and the stop flag;
// the work itself runs without it.
class DesktopAdvertisingClient::CallbackThread {
public:
    using Clock = std::chrono::steady_clock;

    CallbackThread() : thread_([this] { Run(); }) {}

    ~CallbackThread() {
        {
            std::lock_guard lock(mutex_);
            // Set under the lock, so Run cannot check the flag and then start waiting past the
            // notification. Work that is still queued is dropped, not run early.
            stop_ = true;
            wake_.notify_all();
        }
        // The last owner may be a piece of work running on this very thread.
        if (std::this_thread::get_id() == thread_.get_id()) {
            thread_.detach();
        } else {
            thread_.join();
        }
    }

    // Runs `work` on this thread once `delay` has passed (in order of due time).
    void After(std::chrono::milliseconds delay, std::function<void()> work) {
        std::lock_guard lock(mutex_);
        // Entries with the same due time keep the order in which they were added.
        due_.emplace(Clock::now() + delay, std::move(work));
        wake_.notify_all();
    }

private:
    // After each wake-up the loop starts over and looks at the earliest entry again. If it is
    // waiting for work due in 700 ms and work due in 400 ms arrives, the second is therefore run
    // first.
    void Run() {
        std::unique_lock lock(mutex_);
        while (!stop_) {
            if (due_.empty()) {
                wake_.wait(lock);
                continue;
            }
            const auto next = due_.begin()->first;
            if (Clock::now() < next) {
                wake_.wait_until(lock, next);
                continue;
            }
            // Taken out of the queue before the lock is released, since After may change the queue
            // while the work runs.
            std::function<void()> work = std::move(due_.begin()->second);
            due_.erase(due_.begin());
            // The mutex is not recursive: work that called After with the lock held would block
            // itself. Long work delays everything behind it.
            lock.unlock();
            work();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::multimap<Clock::time_point, std::function<void()>> due_;
    bool stop_ = false;
    // Declared last so that the mutex, the queue and the flag exist before Run starts using them.
    std::thread thread_;
};

namespace {

// Runs `work` on the callback thread after `delay`, or at once without one.
void Later(const std::shared_ptr<DesktopAdvertisingClient::CallbackThread>& thread, std::chrono::milliseconds delay,
           std::function<void()> work) {
    if (thread) {
        thread->After(delay, std::move(work));
    } else if (work) {
        work();
    }
}

// Must be owned by a shared_ptr, as CreateRewardedAd makes it; otherwise weak_from_this gives an
// empty reference and the ad would not become loaded.
class HouseAd : public RewardedAd, public std::enable_shared_from_this<HouseAd> {
public:
    HouseAd(engine::Runtime& runtime, std::shared_ptr<DesktopAdvertisingClient::CallbackThread> thread,
            std::string adUnitId)
        : RewardedAd(std::move(adUnitId)), runtime_(runtime), thread_(std::move(thread)) {}

    void LoadAd(const AdRequest&) override {
        // Weak, so queued loading does not keep a discarded ad alive; it then simply does nothing.
        const std::weak_ptr<HouseAd> self = weak_from_this();
        Later(thread_, DesktopAdvertisingClient::kLoadTime, [self] {
            if (const auto ad = self.lock()) ad->loaded_ = true;
        });
    }

    // Called on the main thread (the overlay is a scene object).
    void Show() override {
        if (!loaded_) {
            engine::Log::Info("House advertisement not loaded yet: nothing shown");
            RaiseAdFailedToShow();
            return;
        }
        // A second call during the show must not lay another trailer over the first.
        if (overlay_) return;  // already showing
        engine::GameObject& object = runtime_.CreateObject("HouseAdvertisement");
        runtime_.DontDestroyOnLoad(object);
        HouseAdvertisement& overlay = object.AddComponent<HouseAdvertisement>();
        const std::weak_ptr<HouseAd> self = weak_from_this();
        const auto thread = thread_;
        // The handlers hold the thread themselves and the ad only weakly. If the ad has been
        // dropped by the time the trailer ends, neither reward nor close is raised.
        overlay.onWatched = [self, thread] {
            Later(thread, std::chrono::milliseconds(0), [self] {
                if (const auto ad = self.lock()) {
                    // The reward comes before the close, so a listener that finishes up on close
                    // already knows of it. Closing early raises the close alone.
                    ad->RaiseUserEarnedReward({"bomb", 1.0});
                    ad->RaiseAdClosed();
                }
            });
        };
        overlay.onClosedEarly = [self, thread] {
            Later(thread, std::chrono::milliseconds(0), [self] {
                if (const auto ad = self.lock()) ad->RaiseAdClosed();
            });
        };
        // Stored before the opened event, so a listener that calls Show again meets the check
        // above.
        overlay_.Reset(&overlay);
        RaiseAdOpened();
        const char* trailer =
            GameInEnglish() ? HouseAdvertisement::kTrailerEnglish : HouseAdvertisement::kTrailerSpanish;
        overlay.Open(runtime_.resources().PathOf(trailer).string());
    }

private:
    engine::Runtime& runtime_;
    std::shared_ptr<DesktopAdvertisingClient::CallbackThread> thread_;
    // Written on the callback thread and read on the main thread, hence atomic.
    std::atomic<bool> loaded_{false};
    engine::Ref<HouseAdvertisement> overlay_;
};

}  // namespace

DesktopAdvertisingClient::DesktopAdvertisingClient(engine::Runtime& runtime)
    : DesktopAdvertisingClient(runtime, runtime.options().deterministic ? Timing::Immediate : Timing::Background) {}

// With immediate timing there is no thread, and the empty pointer is what makes Later call the
// work directly.
DesktopAdvertisingClient::DesktopAdvertisingClient(engine::Runtime& runtime, Timing timing)
    : runtime_(runtime), thread_(timing == Timing::Background ? std::make_shared<CallbackThread>() : nullptr) {}

DesktopAdvertisingClient::~DesktopAdvertisingClient() = default;

void DesktopAdvertisingClient::Initialize(std::function<void()> onInitialized) {
    Later(thread_, kInitializeTime, std::move(onInitialized));
}

void DesktopAdvertisingClient::SetSecondNetworkConsent(bool consent) {
    (void)consent;  // the house advertisement sends nothing anywhere
}

std::shared_ptr<RewardedAd> DesktopAdvertisingClient::CreateRewardedAd(const std::string& adUnitId) {
    return std::make_shared<HouseAd>(runtime_, thread_, adUnitId);
}

}  // namespace zb
