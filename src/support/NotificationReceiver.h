#pragma once
// How a behaviour class answers notifications: it derives from
// NotificationReceiver<Self> and lists, in a table, the member handlers it
// has, each under the notification name it answers.
//
//   class CameraShake : public engine::Component, public NotificationReceiver<CameraShake> {
//   public:
//       void BombExplodes(const Notification& notification);
//       static constexpr NotificationHandler<CameraShake> kNotificationHandlers[] = {
//           {"BombExplodes", &CameraShake::BombExplodes},
//       };
//   };
//
// The hub finds the receiver part of any behaviour of an observer's scene
// object and asks it to run the handler of the posted name; behaviours that
// are not receivers, or have no handler of that name, are passed over. An
// observer whose object has no handler at all for the name it registers for
// is reported when it registers (see NotificationCenter::AddObserver).

#include <string_view>

#include "support/Notification.h"

namespace zb {

template <typename T> struct NotificationHandler {
    std::string_view name;
    void (T::*handler)(const Notification&);
};

class NotificationReceiverBase {
public:
    // Runs the handler named `notification.name`; false when there is none.
    bool Receive(const Notification& notification) { return dispatch_(*this, notification); }
    // True when a handler answers `name`.
    bool Handles(std::string_view name) const { return handles_(name); }

protected:
    using Dispatch = bool (*)(NotificationReceiverBase& self, const Notification& notification);
    using HandlesName = bool (*)(std::string_view name);
    NotificationReceiverBase(Dispatch dispatch, HandlesName handles) : dispatch_(dispatch), handles_(handles) {}
    ~NotificationReceiverBase() = default;
    NotificationReceiverBase(const NotificationReceiverBase&) = delete;
    NotificationReceiverBase& operator=(const NotificationReceiverBase&) = delete;

private:
    Dispatch dispatch_;
    HandlesName handles_;
};

template <typename T> class NotificationReceiver : public NotificationReceiverBase {
protected:
    NotificationReceiver() : NotificationReceiverBase(&DispatchTo, &HasHandler) {}
    ~NotificationReceiver() = default;

private:
    static bool HasHandler(std::string_view name) {
        for (const NotificationHandler<T>& entry : T::kNotificationHandlers) {
            if (entry.name == name) return true;
        }
        return false;
    }

    static bool DispatchTo(NotificationReceiverBase& self, const Notification& notification) {
        T& receiver = static_cast<T&>(static_cast<NotificationReceiver&>(self));
        for (const NotificationHandler<T>& entry : T::kNotificationHandlers) {
            if (entry.name == notification.name) {
                (receiver.*entry.handler)(notification);
                return true;
            }
        }
        return false;
    }
};

}  // namespace zb
