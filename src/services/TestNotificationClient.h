#pragma once
// A local-notification service for tests: it keeps what is scheduled and
// records every call in order.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "services/LocalNotificationService.h"

namespace zb {

class TestNotificationClient : public LocalNotificationService {
public:
    struct Scheduled {
        int32_t id;
        LocalNotification notification;
        std::string channelId;
    };

    void CancelAllNotifications() override {
        calls.push_back("CancelAllNotifications");
        scheduled.clear();
        if (onCancelAll) onCancelAll();
    }
    void RegisterNotificationChannel(const NotificationChannel& channel) override {
        calls.push_back("RegisterNotificationChannel " + channel.id);
        channels.push_back(channel);
    }
    int32_t SendNotification(const LocalNotification& notification, const std::string& channelId) override {
        const int32_t id = nextId++;
        calls.push_back("SendNotification " + std::to_string(id));
        scheduled[id] = {id, notification, channelId};
        sent.push_back({id, notification, channelId});
        return id;
    }
    void CancelNotification(int32_t id) override {
        calls.push_back("CancelNotification " + std::to_string(id));
        scheduled.erase(id);
    }
    bool IsScheduled(int32_t id) const override { return scheduled.contains(id); }
    std::optional<LocalNotification> LaunchNotification() override { return launchedBy; }

    std::vector<std::string> calls;
    std::vector<NotificationChannel> channels;
    std::vector<Scheduled> sent;             // every notification ever scheduled
    std::map<int32_t, Scheduled> scheduled;  // what is scheduled now
    std::optional<LocalNotification> launchedBy;
    std::function<void()> onCancelAll;  // lets a test look at the game when the start-up clears
    int32_t nextId = 1;
};

}  // namespace zb
