#include "frontend/QuitConfirmation.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "services/AndroidNotifcationController.h"

namespace zb {

void BeforeQuitting(engine::Runtime& runtime) {
    (void)runtime;
    engine::Log::Info("quitting");
    // The reminders that call the player back are scheduled before the app closes.
    if (AndroidNotifcationController* reminders = AndroidNotifcationController::androidNotificationController()) {
        reminders->SendNotificationsOnApplicationQuit();
    }
}

void TreatWindowCloseAsQuit(engine::Runtime& runtime) {
    engine::Runtime* rt = &runtime;
    runtime.app().AddCloseListener([rt] { BeforeQuitting(*rt); });
}

}  // namespace zb
