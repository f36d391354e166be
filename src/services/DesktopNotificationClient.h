#pragma once
// The local-notification service of the desktop build. A reminder is a
// transient timer of the user's systemd instance that shows a desktop
// notification when it fires (systemd-run starting notify-send), so it fires
// even when the game is not running; cancelling stops the timer. Programs are
// started with argument lists, never a shell string, one after the other on a
// thread of the client's own so the game never waits for them; the client's
// destruction waits for what is queued (reminders scheduled at quit are
// scheduled before the game ends).
//
// Where that is not available (headless runs, no user systemd, no
// notify-send) every reminder is logged as not scheduled instead.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "services/LocalNotificationService.h"

namespace engine {
class Runtime;
}

namespace zb {

class DesktopNotificationClient : public LocalNotificationService {
public:
    using Launcher = std::function<int(const std::vector<std::string>& argv)>;
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    struct Setup {
        bool available = false;
        std::string unavailableReason;  // for the log line when not available
        std::string unitPrefix = "zimblebombs-reminder-";
        std::string appName = "Zimble Bombs";
        std::filesystem::path icon;  // the picture shown with every reminder; empty: none
        Launcher launcher;           // default: RunProgram
        Clock clock;                 // default: the system clock
        bool inBackground = true;    // false: programs run at once, on the calling thread
    };

    // The set-up for a runtime: unavailable when headless or when the user's
    // systemd or notify-send is missing.
    static Setup ForRuntime(engine::Runtime& runtime);

    explicit DesktopNotificationClient(Setup setup);
    ~DesktopNotificationClient() override;

    void CancelAllNotifications() override;
    void RegisterNotificationChannel(const NotificationChannel& channel) override;
    int32_t SendNotification(const LocalNotification& notification, const std::string& channelId) override;
    void CancelNotification(int32_t id) override;
    bool IsScheduled(int32_t id) const override;
    // The desktop's notifications do not start the game.
    std::optional<LocalNotification> LaunchNotification() override { return std::nullopt; }

    std::string UnitName(int32_t id) const { return setup_.unitPrefix + std::to_string(id); }

private:
    void Run(std::vector<std::string> argv);
    void WorkerLoop();

    Setup setup_;
    int32_t nextId_ = 1;
    std::map<int32_t, std::chrono::system_clock::time_point> scheduled_;  // id -> fire time

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::vector<std::string>> queue_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace zb
