/*
 * Runs one child process at a time, tracked by pid_: a positive value means started and not yet
 * reaped. Start sets it only on success, and Poll clears it once the child has ended, after which
 * Start may be used again.
 */
#include "services/BackgroundProgram.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "engine/core/Log.h"

extern char** environ;

namespace zb {

BackgroundProgram::~BackgroundProgram() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    // Reaps the child so that no zombie remains; this blocks until it has exited.
    waitpid(pid_, &status, 0);
}

bool BackgroundProgram::Start(const std::vector<std::string>& argv) {
    if (pid_ > 0 || argv.empty()) return false;
#ifdef __EMSCRIPTEN__
    // A page cannot start programs: what the program would make has to come
    // from elsewhere (the maker's server).
    engine::Log::Info("no program is started in a browser: " + argv.front());
    return false;
#else
    // posix_spawn takes mutable, null-terminated pointers, so they point into this copy, which
    // must outlive the call.
    std::vector<std::string> args = argv;
    std::vector<char*> pointers;
    for (std::string& a : args) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The game's own files, sockets and window stay the game's.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, pointers[0], &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return false;
    pid_ = pid;
    return true;
#endif
}

std::optional<int> BackgroundProgram::Poll() {
    if (pid_ <= 0) return std::nullopt;
    int status = 0;
    const pid_t ended = waitpid(pid_, &status, WNOHANG);
    if (ended == 0) return std::nullopt;
    // The pid is cleared once waitpid stops reporting a running child, because the system may
    // reuse the number. The exit code is thus returned only once.
    pid_ = -1;
    if (ended < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace zb
