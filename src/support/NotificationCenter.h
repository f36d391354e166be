#pragma once
// The game's publish/subscribe hub, keyed by notification name.
//
// A behaviour registers as an observer of a name; any behaviour posts a
// notification of that name; the hub then calls, at once and in registration
// order, the handler of that name on every behaviour of each observer's scene
// object (see NotificationReceiver.h), in attachment order, enabled or not.
// An observer whose scene object is inactive receives nothing but stays
// registered; an observer that has been destroyed is dropped from the list
// when a post reaches its turn.
//
// Registering an observer whose scene object has no behaviour with a handler
// for the name is a mistake of the caller (the posts would pass it over): the
// registration is kept and reported, as an error line in play, and through
// the reporter that the test suite installs, as a failed test.
//
// The hub lives on its own scene object, made by the first DefaultCenter()
// call, and survives scene changes. It is used from the main thread only.

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "support/Notification.h"

namespace zb {

class NotificationCenter : public engine::Component {
public:
    static constexpr const char* kObjectName = "Default Notification Center";

    // The hub of the current runtime, created (with no registrations) when
    // there is none or its scene object has been destroyed.
    static NotificationCenter& DefaultCenter();

    // Receives the message about an observer without a handler; empty: log it.
    using UnhandledObserverReport = std::function<void(const std::string& message)>;
    // Installs `report` for every hub; gives back the one it replaces.
    static UnhandledObserverReport SetUnhandledObserverReport(UnhandledObserverReport report);

    void AddObserver(engine::Component& observer, std::string_view name);
    // `sender` is accepted for symmetry with posting; it filters nothing.
    void AddObserver(engine::Component& observer, std::string_view name, const engine::Component* sender);
    void RemoveObserver(const engine::Component& observer, std::string_view name);

    void PostNotification(engine::Component& aSender, std::string aName);
    void PostNotification(engine::Component& aSender, std::string aName, std::any aData);
    void PostNotification(const Notification& aNotification);

    // The observers registered under `name` that are still alive, in order
    // (for inspection; delivery does not use it).
    std::vector<engine::Component*> ObserversOf(std::string_view name) const;
    bool HasEntry(std::string_view name) const { return notifications_.contains(std::string(name)); }

private:
    struct Observer {
        engine::Ref<engine::Component> behaviour;
        uint64_t id;  // kept apart: a destroyed behaviour's Ref no longer tells who it was
    };
    using ObserverList = std::vector<Observer>;

    static void Deliver(engine::Component& observer, const Notification& notification);
    static bool ObjectHandles(const engine::Component& observer, std::string_view name);

    static UnhandledObserverReport unhandledObserverReport;

    static engine::Ref<NotificationCenter> defaultCenter;
    std::unordered_map<std::string, ObserverList> notifications_;
};

}  // namespace zb
