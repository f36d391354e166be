#pragma once
// A new, empty temporary folder that is removed with the object: the data
// folder of a replay, so that every replay starts without a save file.

#include <filesystem>

namespace zb {

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace zb
