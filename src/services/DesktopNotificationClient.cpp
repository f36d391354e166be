/*
 * Turns reminders into systemd-run and systemctl commands. ForRuntime decides whether the desktop
 * can do this, and an unavailable client starts no program. Otherwise each command goes through
 * Run, either straight to the launcher or into a queue that one worker empties in order, so a
 * cancel queued before a new reminder also runs before it. mutex_ guards the queue and the stop
 * flag, while scheduled_ is touched only by the calling threads, never by the worker.
 */
#include "services/DesktopNotificationClient.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "services/ProgramLauncher.h"

namespace zb {

DesktopNotificationClient::Setup DesktopNotificationClient::ForRuntime(engine::Runtime& runtime) {
    Setup setup;
    // The packaged app icon stands for both of the reminders' icons.
    const std::filesystem::path icon = runtime.resources().PathOf("appicon/zimblebombs-128.png");
    // A missing picture leaves the path empty, and SendNotification then leaves out the icon
    // option.
    if (std::filesystem::exists(icon)) setup.icon = icon;
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    if (runtime.app().isHeadless()) {
        setup.unavailableReason = "headless runs schedule no desktop reminders";
    } else if (!runtimeDir || !std::filesystem::exists(std::filesystem::path(runtimeDir) / "bus")) {
        setup.unavailableReason = "no user session bus, so no user systemd to keep reminders";
    } else if (!ProgramOnPath("systemd-run") || !ProgramOnPath("systemctl")) {
        setup.unavailableReason = "systemd-run or systemctl is not installed";
    } else if (!ProgramOnPath("notify-send")) {
        setup.unavailableReason = "notify-send is not installed (package libnotify-bin)";
    } else {
        setup.available = true;
    }
    return setup;
}

DesktopNotificationClient::DesktopNotificationClient(Setup setup) : setup_(std::move(setup)) {
    if (!setup_.launcher) setup_.launcher = &RunProgram;
    if (!setup_.clock) setup_.clock = [] { return std::chrono::system_clock::now(); };
    // Started only after the launcher default is filled in, since the worker calls it without
    // taking the lock.
    if (setup_.available && setup_.inBackground) worker_ = std::thread([this] { WorkerLoop(); });
}

DesktopNotificationClient::~DesktopNotificationClient() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so that the worker cannot miss it between testing its condition and
        // going to sleep.
        stopping_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

// Callers check setup_.available first: an unavailable client has no worker, so a queued command
// would stay there.
void DesktopNotificationClient::Run(std::vector<std::string> argv) {
    if (!setup_.inBackground) {
        setup_.launcher(argv);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(argv));
    }
    changed_.notify_all();
}

void DesktopNotificationClient::WorkerLoop() {
    for (;;) {
        std::vector<std::string> argv;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Stopping still runs what was queued: reminders asked for at quit must go out.
            if (queue_.empty()) return;
            argv = std::move(queue_.front());
            queue_.pop_front();
        }
        // The launcher runs outside the lock, so a slow program does not block Run from queueing
        // the next command.
        setup_.launcher(argv);
    }
}

void DesktopNotificationClient::CancelAllNotifications() {
    scheduled_.clear();
    if (!setup_.available) return;
    // systemctl matches the pattern against the loaded units itself.
    Run({"systemctl", "--user", "stop", setup_.unitPrefix + "*.timer"});
}

void DesktopNotificationClient::RegisterNotificationChannel(const NotificationChannel&) {
    // Desktop notifications have no channels; the reminders' defaults already
    // match the channel (normal urgency, no sound or badge).
}

int32_t DesktopNotificationClient::SendNotification(const LocalNotification& notification, const std::string&) {
    // An id is used up even when nothing gets scheduled; IsScheduled then answers false for it.
    const int32_t id = nextId_++;
    if (!setup_.available) {
        engine::Log::Info("reminders: " + setup_.unavailableReason + "; the reminder \"" + notification.text +
                          "\" is not scheduled");
        return id;
    }
    const auto wait = std::chrono::duration<double>(notification.fireTime - setup_.clock()).count();
    // Rounding up avoids firing early, and the lower bound turns a past time into the shortest
    // delay: 90.4 s gives 91, 0.2 s gives 1, and -5 s gives 1.
    const long seconds = std::max(1L, static_cast<long>(std::ceil(wait)));
    scheduled_[id] = notification.fireTime;

    // Options before notify-send belong to systemd-run, those after it to notify-send. With
    // --collect the unit is unloaded even after a failure, which frees its name. AccuracySec lets
    // systemd fire up to a minute late.
    std::vector<std::string> argv = {"systemd-run",
                                     "--user",
                                     "--quiet",
                                     "--collect",
                                     "--unit=" + UnitName(id),
                                     "--on-active=" + std::to_string(seconds) + "s",
                                     "--timer-property=AccuracySec=1min",
                                     "--description=" + setup_.appName + " reminder",
                                     "notify-send",
                                     "--app-name=" + setup_.appName};
    if (!setup_.icon.empty()) argv.push_back("--icon=" + setup_.icon.string());
    argv.push_back("--");  // the title and text are never read as options
    argv.push_back(notification.title);
    argv.push_back(notification.text);
    Run(std::move(argv));
    return id;
}

void DesktopNotificationClient::CancelNotification(int32_t id) {
    // An unknown or already cancelled id erases nothing, so no command is started for it.
    if (scheduled_.erase(id) == 0 || !setup_.available) return;
    Run({"systemctl", "--user", "stop", UnitName(id) + ".timer"});
}

bool DesktopNotificationClient::IsScheduled(int32_t id) const {
    const auto found = scheduled_.find(id);
    // Entries stay in the map after firing, so the time decides: a reminder counts as scheduled
    // only while its fire time lies ahead.
    return found != scheduled_.end() && found->second > setup_.clock();
}

}  // namespace zb
