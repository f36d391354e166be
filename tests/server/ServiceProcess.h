#pragma once
// A real service (nginx, PostgreSQL) that a test starts on loopback in its
// own folder and stops at the end. As root (CI) the service runs as the
// unprivileged user "nobody" (through util-linux's setpriv), and its folder
// is handed to that user first.

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zb::testing {

inline bool RunningAsRoot() { return ::geteuid() == 0; }

// Sends `signal` to `pid` and waits for it to end; `pid` then reads as none.
inline void StopAndReap(pid_t& pid, int signal) {
    if (pid <= 0) return;
    ::kill(pid, signal);
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
}

// A free loopback port, found by binding port 0.
inline int FreeLoopbackPort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
}

// Whether something accepts connections on 127.0.0.1:`port`.
inline bool Accepts(int port) {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool accepted = ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(probe);
    return accepted;
}

class ServiceProcess {
public:
    ServiceProcess() = default;
    ~ServiceProcess() { Stop(); }
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    // Hands `folder` (recursively) to the unprivileged user when running as root.
    static void GiveFolder(const std::filesystem::path& folder) {
        if (!RunningAsRoot()) return;
        const std::string command = "chown -R nobody:nogroup '" + folder.string() + "'";
        [[maybe_unused]] const int ignored = std::system(command.c_str());
    }

    // Runs `command`, its output going to `logFile`.
    bool Start(std::vector<std::string> command, const std::filesystem::path& logFile) {
        if (RunningAsRoot())
            command.insert(command.begin(), {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"});
        std::vector<char*> argv;
        for (std::string& part : command) argv.push_back(part.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const bool started = ::posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        return started;
    }
    // SIGTERM: nginx's quick stop; PostgreSQL's is SIGINT.
    void Stop(int signal = SIGTERM) { StopAndReap(pid_, signal); }

private:
    pid_t pid_ = -1;
};

}  // namespace zb::testing
