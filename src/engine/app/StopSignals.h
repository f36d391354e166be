#pragma once
// SIGINT and SIGTERM as a request to quit: while a StopSignalWatch lives, the
// two signals do not kill the process but set a flag (the only thing done in
// the handler, so it is async-signal-safe); the frame loop reads the flag
// between frames and quits through the app's ordinary quit path, as on a
// window's close. The previous handlers come back when the watch ends.

#include <csignal>
#include <optional>

namespace engine {

// Keeps SDL from installing its own SIGINT and SIGTERM handlers (which only
// post a quit event that a run without a window never reads). Call before
// the first SDL subsystem starts.
void LeaveStopSignalsToTheApp();

class StopSignalWatch {
public:
    StopSignalWatch();
    ~StopSignalWatch();
    StopSignalWatch(const StopSignalWatch&) = delete;
    StopSignalWatch& operator=(const StopSignalWatch&) = delete;

    // The signal received since the watch began, if any.
    std::optional<int> Received() const;
    // The same, for code far from the watch that runs long without frames
    // (a search, a loading): it stops at its next check. Never set without a watch.
    static std::optional<int> ReceivedSignal();

    // "SIGINT", "SIGTERM", or the number.
    static const char* NameOf(int signal);

private:
    struct sigaction previousInterrupt_ {};
    struct sigaction previousTerminate_ {};
};

}  // namespace engine
