/*
 * Counts notifications by name and keeps their string payloads, so a test can ask what was posted.
 * Watch subscribes the component to one name on the default center; the handler table ties names
 * to Seen, which fills the public maps.
 */
#pragma once
// A behaviour that records the notifications of the level scene it is
// registered for: how many of each, and the text payloads.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "support/Notification.h"
#include "support/NotificationCenter.h"
#include "support/NotificationReceiver.h"

namespace zbtest {

class NotificationWatcher : public engine::Component, public zb::NotificationReceiver<NotificationWatcher> {
public:
    void Watch(const std::string& name) { zb::NotificationCenter::DefaultCenter().AddObserver(*this, name); }

    void Seen(const zb::Notification& n) {
        ++counts[n.name];
        // A payload that is not a string gives null here, so only the count grows.
        if (const std::string* text = n.DataAs<std::string>()) texts[n.name].push_back(*text);
    }
    // Uses find, so an unseen name gives 0 and adds no entry.
    int Count(const std::string& name) const {
        const auto found = counts.find(name);
        return found == counts.end() ? 0 : found->second;
    }

    std::map<std::string, int> counts;
    std::map<std::string, std::vector<std::string>> texts;

    static constexpr zb::NotificationHandler<NotificationWatcher> kNotificationHandlers[] = {
        {"IsBombOnTheHook", &NotificationWatcher::Seen},
        {"RewardRequest", &NotificationWatcher::Seen},
        {"BombExplodes", &NotificationWatcher::Seen},
        {"MiniGBFinished", &NotificationWatcher::Seen},
    };
};

}  // namespace zbtest
