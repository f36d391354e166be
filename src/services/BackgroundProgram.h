#pragma once
// A program started with an argument list (never through a shell) that runs
// beside the game: the game polls whether it has ended, frame by frame, and
// never waits for it. Destroying a running one ends it (SIGTERM) and reaps it.

#include <sys/types.h>
#include <optional>
#include <string>
#include <vector>

namespace zb {

class BackgroundProgram {
public:
    BackgroundProgram() = default;
    ~BackgroundProgram();
    BackgroundProgram(const BackgroundProgram&) = delete;
    BackgroundProgram& operator=(const BackgroundProgram&) = delete;

    // Starts argv[0] (a path) with the arguments that follow, its output
    // dropped; false when it could not be started or one already runs.
    bool Start(const std::vector<std::string>& argv);
    bool running() const { return pid_ > 0; }
    // Its exit code once it has ended (-1 when killed by a signal); nothing
    // while it runs or when none was started.
    std::optional<int> Poll();

private:
    pid_t pid_ = -1;
};

}  // namespace zb
