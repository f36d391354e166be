/*
 * Keeps, for each name, a list of observers in registration order, and runs their handlers inside
 * the post call itself. AddObserver checks the observer's scene object for a handler, then stores
 * a reference and an instance id. PostNotification finds the list by name and hands each living
 * observer to Deliver, which tries every behaviour on that observer's object before the next
 * observer's turn. A nested post therefore finishes completely before the outer one goes on.
 */
#include "support/NotificationCenter.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "support/NotificationReceiver.h"

namespace zb {

engine::Ref<NotificationCenter> NotificationCenter::defaultCenter;
NotificationCenter::UnhandledObserverReport NotificationCenter::unhandledObserverReport;

NotificationCenter::UnhandledObserverReport NotificationCenter::SetUnhandledObserverReport(
    UnhandledObserverReport report) {
    // After the swap the parameter holds the replaced reporter, so a caller can keep it and
    // install it again later. Passing an empty function brings back plain logging.
    std::swap(report, unhandledObserverReport);
    return report;
}

NotificationCenter& NotificationCenter::DefaultCenter() {
    engine::Runtime* runtime = engine::Runtime::Current();
    if (!runtime) {
        // Behaviours only exist inside a runtime; reaching this is a bug of the caller.
        engine::Log::Error("NotificationCenter::DefaultCenter called without a running runtime");
        std::abort();
    }
    // A hub belongs to one runtime; one left from another runtime is not reused.
    if (!defaultCenter || &defaultCenter->runtime() != runtime) {
        engine::GameObject& object = runtime->CreateObject(kObjectName);
        // The registrations live in the component, not in the static slot, so a hub made here
        // starts empty and observers of an earlier hub must register again.
        defaultCenter.Reset(&object.AddComponent<NotificationCenter>());
        runtime->DontDestroyOnLoad(object);
    }
    return *defaultCenter;
}

void NotificationCenter::AddObserver(engine::Component& observer, std::string_view name) {
    if (name.empty()) {
        engine::Log::Info("Null name specified for notification in AddObserver.");
        return;
    }
    // This is checked only at registration. Deliver looks at the object's behaviours afresh, so a
    // receiver attached later still gets the posts.
    if (!ObjectHandles(observer, name)) {
        const std::string message = "observer '" + observer.gameObject().name() + "' registered for \"" +
                                    std::string(name) + "\" has no handler for it";
        if (unhandledObserverReport) {
            unhandledObserverReport(message);
        } else {
            engine::Log::Error(message);
        }
    }
    ObserverList& list = notifications_[std::string(name)];
    const uint64_t id = observer.InstanceId();
    // The same behaviour is listed once per name, however often it registers. Two behaviours of
    // one object are two entries, though, and each entry delivers to the whole object, so a
    // handler there runs twice per post.
    const bool known = std::any_of(list.begin(), list.end(), [&](const Observer& o) { return o.id == id; });
    if (!known) list.push_back({engine::Ref<engine::Component>(observer), id});
}

void NotificationCenter::AddObserver(engine::Component& observer, std::string_view name, const engine::Component*) {
    AddObserver(observer, name);
}

void NotificationCenter::RemoveObserver(const engine::Component& observer, std::string_view name) {
    const auto entry = notifications_.find(std::string(name));
    if (entry == notifications_.end()) return;
    const uint64_t id = observer.InstanceId();
    std::erase_if(entry->second, [&](const Observer& o) { return o.id == id; });
    // Dropping the emptied entry makes HasEntry false again and sends later posts down the "not
    // found" path.
    if (entry->second.empty()) notifications_.erase(entry);
}

void NotificationCenter::PostNotification(engine::Component& aSender, std::string aName) {
    PostNotification(Notification(aSender, std::move(aName)));
}

void NotificationCenter::PostNotification(engine::Component& aSender, std::string aName, std::any aData) {
    PostNotification(Notification(aSender, std::move(aName), std::move(aData)));
}

void NotificationCenter::PostNotification(const Notification& aNotification) {
    if (aNotification.name.empty()) {
        engine::Log::Info("Null name sent to PostNotification.");
        return;
    }
    const auto entry = notifications_.find(aNotification.name);
    if (entry == notifications_.end()) {
        engine::Log::Info("Notify list not found in PostNotification.");
        return;
    }
    // Handlers may register, unregister or post while this runs: walk a copy,
    // and look the list up again afterwards (the map may have changed).
    const ObserverList snapshot = entry->second;
    std::vector<uint64_t> dead;
    // Because this walks the copy, an observer unregistered by an earlier handler still gets this
    // notification, and one registered by a handler waits for the next post.
    for (const Observer& observer : snapshot) {
        if (engine::Component* behaviour = observer.behaviour.Get()) {
            Deliver(*behaviour, aNotification);
        } else {
            dead.push_back(observer.id);
        }
    }
    if (dead.empty()) return;
    const auto after = notifications_.find(aNotification.name);
    if (after == notifications_.end()) return;
    // Dead entries are matched by id because their references are all empty by now and could not
    // be told apart.
    std::erase_if(after->second,
                  [&](const Observer& o) { return std::find(dead.begin(), dead.end(), o.id) != dead.end(); });
}

std::vector<engine::Component*> NotificationCenter::ObserversOf(std::string_view name) const {
    std::vector<engine::Component*> out;
    const auto entry = notifications_.find(std::string(name));
    if (entry == notifications_.end()) return out;
    for (const Observer& o : entry->second) {
        if (engine::Component* c = o.behaviour.Get()) out.push_back(c);
    }
    return out;
}

// Looks at the whole object, so a behaviour may register on behalf of a handler that sits on a
// sibling behaviour. The cast gives null for behaviours without a receiver part.
bool NotificationCenter::ObjectHandles(const engine::Component& observer, std::string_view name) {
    for (const auto& component : observer.gameObject().components()) {
        const auto* receiver = dynamic_cast<const NotificationReceiverBase*>(component.get());
        if (receiver && receiver->Handles(name)) return true;
    }
    return false;
}

void NotificationCenter::Deliver(engine::Component& observer, const Notification& notification) {
    const engine::GameObject& object = observer.gameObject();
    // Tested once per observer: a handler that deactivates the object does not stop the remaining
    // handlers of this delivery.
    if (!object.activeInHierarchy()) return;
    // A handler may add or destroy behaviours of this object: take them first.
    std::vector<engine::Ref<engine::Component>> behaviours;
    behaviours.reserve(object.components().size());
    for (const auto& component : object.components()) {
        if (component->IsAlive()) behaviours.emplace_back(component.get());
    }
    for (const auto& ref : behaviours) {
        // A behaviour destroyed by an earlier handler gives a null reference here, the cast passes
        // the null on, and it is skipped.
        if (auto* receiver = dynamic_cast<NotificationReceiverBase*>(ref.Get())) receiver->Receive(notification);
    }
}

}  // namespace zb
