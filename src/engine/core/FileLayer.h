#pragma once
// The file operations the game's own files go through (the save file and the
// other data files): reading a whole file, writing one with or without
// syncing it to the disk, renaming, syncing a folder, and reading symbolic
// links. DiskFiles() is the real file system; tests put in layers that fail
// on purpose or that drop every write not yet synced, as a power loss does.
//
// ReplaceFileDurably is built on them: the one safe way to rewrite a file.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class FileProblem {
    None,
    Missing,       // no such file (or a link to nothing)
    NotPermitted,  // the file is there but may not be read
    TooLarge,
    NotRegular,  // a folder, FIFO, device or socket: never opened for reading, never replaced
    Other,       // any other failure to read
};

struct FileRead {
    std::optional<std::vector<std::uint8_t>> bytes;  // none when the read failed
    FileProblem problem = FileProblem::None;
    std::string message;  // names the file and the cause when the read failed
};

enum class Durability {
    Cached,  // the system may still lose the bytes on a power loss
    Synced,  // on the disk when the call returns
};

class FileLayer {
public:
    virtual ~FileLayer() = default;

    // The whole file (through symbolic links); larger files are refused
    // unread, and so is anything that is not a regular file (it is opened
    // without blocking, so a FIFO cannot hold the caller up).
    virtual FileRead Read(const std::filesystem::path& file, std::uintmax_t maxBytes) = 0;
    // Creates or truncates `file` and writes `bytes`. An error message, or
    // none. Only a regular file is written: a link, FIFO, device or folder at
    // `file` is refused and left as it is.
    virtual std::optional<std::string> Write(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                                             Durability durability) = 0;
    // Renames in one step, replacing `to` (a link at `to` is replaced, not followed).
    virtual std::optional<std::string> Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Makes the folder's entries (created, renamed, removed files) durable.
    virtual std::optional<std::string> SyncFolder(const std::filesystem::path& folder) = 0;
    virtual std::optional<std::string> Remove(const std::filesystem::path& file) = 0;
    // What the symbolic link at `file` holds as written in it; none when
    // `file` is not a link (or does not exist).
    virtual std::optional<std::filesystem::path> ReadLink(const std::filesystem::path& file) = 0;
    // What stands at `file` (through symbolic links) when it is there but is
    // not a regular file ("a FIFO", "a device", "a socket", "a folder"); none
    // for a regular file or for nothing at all. A layer without such things
    // keeps the default.
    virtual std::optional<std::string> NonRegularKind(const std::filesystem::path& /*file*/) { return std::nullopt; }
};

// "a FIFO", "a device" ... for a stat() mode that is not a regular file; none for one.
std::optional<std::string> NonRegularKindOfMode(unsigned mode);

// The real file system.
FileLayer& DiskFiles();

// The file that `file` finally names: symbolic links are followed (a relative
// link from its own folder), also when the last one leads nowhere yet. None
// (with `error`) for a loop of links.
std::optional<std::filesystem::path> ResolveLinks(FileLayer& files, const std::filesystem::path& file,
                                                  std::string* error = nullptr);

// Replaces a file in one step that survives a crash and a power loss: the
// bytes go to "<target>.tmp" beside the file the path finally names (through
// symbolic links, so the link stays and its target is what is replaced), the
// temporary file is synced, renamed over the target, and the folder synced.
// A target that is not a regular file (a device, a FIFO, a folder) is refused
// and left as it is.
// Afterwards the target holds the old or the new bytes, never a mixture nor
// nothing. An error message, or none.
std::optional<std::string> ReplaceFileDurably(FileLayer& files, const std::filesystem::path& file,
                                              std::span<const std::uint8_t> bytes);

}  // namespace engine
