#include "frontend/QuitConfirmation.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace zb {

void BeforeQuitting(engine::Runtime& runtime) {
    (void)runtime;
    engine::Log::Info("quitting");
}

void TreatWindowCloseAsQuit(engine::Runtime& runtime) {
    engine::Runtime* rt = &runtime;
    runtime.app().AddCloseListener([rt] { BeforeQuitting(*rt); });
}

}  // namespace zb
