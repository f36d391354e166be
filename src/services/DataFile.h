#pragma once
// Small file operations for the game's files in the data folder: reading a
// file of bounded size, replacing a file in one step, and keeping a file the
// game cannot read aside so that the next write does not destroy it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zb {

struct DataFileRead {
    std::optional<std::string> bytes;  // none: missing or unreadable (see error)
    bool missing = false;              // the file does not exist
    std::string error;
};

// Reads the whole file; files larger than `maxBytes` are refused unread.
DataFileRead ReadDataFile(const std::filesystem::path& file, std::uintmax_t maxBytes);

// Replaces `file` with `bytes` in one step that survives a crash and a power
// loss (see engine::ReplaceFileDurably), so the previous file stays whole.
// Returns an error message, or nothing on success.
std::optional<std::string> ReplaceDataFile(const std::filesystem::path& file, std::string_view bytes);

// Renames `file` to "<file>.damaged-<UTC date and time>" (with a counter when
// that name is taken). Returns the new path, or nothing when it could not be
// moved (`error` then says why).
std::optional<std::filesystem::path> KeepFileAside(const std::filesystem::path& file, std::string* error = nullptr);

// Copies the regular file `source` to "<asideOf>.damaged-<UTC date and time>"
// (with a counter when that name is taken), leaving `source` where it is: the
// way to keep a file aside that a link leads to, which may not be the game's
// to move. Returns the copy's path, or nothing (`error` then says why).
std::optional<std::filesystem::path> CopyFileAside(const std::filesystem::path& source,
                                                   const std::filesystem::path& asideOf, std::string* error = nullptr);

}  // namespace zb
