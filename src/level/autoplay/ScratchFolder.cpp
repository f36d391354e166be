/*
 * Gives each object its own folder, named by process id and a running count, and clears folders
 * whose process has ended. The id in the name is what ties the two together: the constructor
 * writes it and the cleanup parses it back to ask whether that process still runs.
 */
#include "level/autoplay/ScratchFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <string>
#include <optional>
#include <string_view>

namespace zb {

namespace {

constexpr std::string_view kPrefix = "zb-autoplay-";

// The process id in a name "zb-autoplay-<pid>-<count>", or none for any other name.
std::optional<pid_t> OwnerOf(std::string_view name) {
    if (!name.starts_with(kPrefix)) return std::nullopt;
    name.remove_prefix(kPrefix.size());
    const size_t dash = name.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == name.size()) return std::nullopt;
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + dash, pid);
    // The whole field must be digits, so "12x" is refused. Zero is refused too, since kill would
    // take it as the caller's process group.
    if (error != std::errc{} || end != name.data() + dash || pid <= 0) return std::nullopt;
    for (const char c : name.substr(dash + 1)) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    return pid;
}

// Signal 0 delivers nothing and only checks that the process exists. A failure other than ESRCH,
// such as EPERM for another user's process, counts as alive, so its folder stays.
bool Alive(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

}  // namespace

int ScratchFolder::RemoveLeftByDeadRuns() {
    int removed = 0;
    std::error_code ec;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(ec);
    if (ec) return 0;
    for (std::filesystem::directory_iterator it(temporary, ec), end; !ec && it != end; it.increment(ec)) {
        const std::optional<pid_t> owner = OwnerOf(it->path().filename().string());
        if (!owner || *owner == ::getpid() || Alive(*owner)) continue;
        // A real folder of this user, not a link to somewhere else.
        struct stat status {};
        if (::lstat(it->path().c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid())
            continue;
        // Kept apart from ec, which controls the loop: one folder that cannot be removed does not
        // end the sweep.
        std::error_code removeError;
        if (std::filesystem::remove_all(it->path(), removeError) > 0 && !removeError) ++removed;
    }
    return removed;
}

ScratchFolder::ScratchFolder() {
    // Atomic, so folders made on several threads at once still get different names.
    static std::atomic<uint64_t> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            (std::string(kPrefix) + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::error_code ec;
    // An earlier process with the same id may have left a folder of this name; its files would
    // otherwise show up in the new one.
    std::filesystem::remove_all(path_, ec);
    std::filesystem::create_directories(path_, ec);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace zb
