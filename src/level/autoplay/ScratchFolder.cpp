/*
 * Names the folder by process id and an atomic counter, so objects in one process get different
 * paths.
 */
#include "level/autoplay/ScratchFolder.h"

#include <unistd.h>
#include <atomic>
#include <string>

namespace zb {

ScratchFolder::ScratchFolder() {
    static std::atomic<uint64_t> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("zb-autoplay-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::error_code ec;
    // An earlier process with the same id may have left files here.
    std::filesystem::remove_all(path_, ec);
    std::filesystem::create_directories(path_, ec);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace zb
