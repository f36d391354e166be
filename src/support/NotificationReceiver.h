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
// are not receivers, or have no handler of that name, are passed over.

#include <string_view>

#include "support/Notification.h"

namespace zb {

template <typename T>
struct NotificationHandler {
    std::string_view name;
    void (T::*handler)(const Notification&);
};

class NotificationReceiverBase {
public:
    // Runs the handler named `notification.name`; false when there is none.
    bool Receive(const Notification& notification) { return dispatch_(*this, notification); }

protected:
    using Dispatch = bool (*)(NotificationReceiverBase& self, const Notification& notification);
    explicit NotificationReceiverBase(Dispatch dispatch) : dispatch_(dispatch) {}
    ~NotificationReceiverBase() = default;
    NotificationReceiverBase(const NotificationReceiverBase&) = delete;
    NotificationReceiverBase& operator=(const NotificationReceiverBase&) = delete;

private:
    Dispatch dispatch_;
};

template <typename T>
class NotificationReceiver : public NotificationReceiverBase {
protected:
    NotificationReceiver() : NotificationReceiverBase(&DispatchTo) {}
    ~NotificationReceiver() = default;

private:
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
