/*
 * While a watch lives, SIGINT and SIGTERM only leave their number in one process-wide flag, which
 * the program polls; the destructor puts the earlier handlers back.
 */
#include "engine/app/StopSignals.h"

#include <SDL2/SDL.h>

namespace engine {
namespace {

volatile std::sig_atomic_t g_received = 0;

// Only stores the number, since little else is allowed inside a signal handler; a later signal
// overwrites an earlier one.
extern "C" void RecordStopSignal(int signal) { g_received = signal; }

}  // namespace

void LeaveStopSignalsToTheApp() { SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"); }

StopSignalWatch::StopSignalWatch() {
    LeaveStopSignalsToTheApp();
    // Cleared before the handlers go in, so a signal arriving right after is kept.
    g_received = 0;
    struct sigaction action {};
    action.sa_handler = RecordStopSignal;
    sigemptyset(&action.sa_mask);
    // Lets restartable system calls resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &previousInterrupt_);
    sigaction(SIGTERM, &action, &previousTerminate_);
}

StopSignalWatch::~StopSignalWatch() {
    sigaction(SIGINT, &previousInterrupt_, nullptr);
    sigaction(SIGTERM, &previousTerminate_, nullptr);
    g_received = 0;  // what came during the watch is answered; no later check sees it
}

std::optional<int> StopSignalWatch::Received() const { return ReceivedSignal(); }

std::optional<int> StopSignalWatch::ReceivedSignal() {
    // Read once, so the test and the result agree even if a signal lands between them.
    const int signal = g_received;
    if (signal == 0) return std::nullopt;
    return signal;
}

const char* StopSignalWatch::NameOf(int signal) {
    switch (signal) {
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        default: return "a stop signal";
    }
}

}  // namespace engine
