#pragma once
// A new, empty temporary folder that is removed with the object: the data
// folder of a replay, so that every replay starts without a save file. Named
// "zb-autoplay-<process id>-<count>" in the system's temporary folder.

#include <filesystem>

namespace zb {

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Removes the folders that runs no longer alive left in the temporary
    // folder (a run killed before it could remove its own). Only folders of
    // this user named as ScratchFolder names them are touched; a folder whose
    // process id is in use again is left. Returns how many went.
    static int RemoveLeftByDeadRuns();

private:
    std::filesystem::path path_;
};

}  // namespace zb
