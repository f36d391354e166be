#pragma once
// Reading and writing the save file on disk, through a file layer (the real
// disk unless a test puts in another one).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/FileLayer.h"
#include "state/save/DatosAGuardar.h"
#include "state/save/SaveResult.h"

namespace zb {

// Larger files are refused unread: a real save file is a few kilobytes (about
// 30 bytes per level record), so this leaves room for 100000 and more.
inline constexpr std::uintmax_t kMaxSaveFileBytes = 4u * 1024u * 1024u;

// What reading the save file found.
struct SaveFileRead {
    enum class Outcome {
        Loaded,
        Missing,     // no file (or a link to nothing): a first start
        Unreadable,  // the file is there but cannot be read (permission, I/O): it is not damaged
        Damaged,     // read, but too large or not a valid save file
    };
    Outcome outcome = Outcome::Missing;
    std::optional<DatosAGuardar> data;  // when Loaded
    std::string message;                // names the file and the problem when not Loaded
    std::size_t trailingBytes = 0;      // bytes after the save's end record, ignored
};

SaveFileRead ReadSaveFile(engine::FileLayer& files, const std::filesystem::path& path);

// Reads and decodes the file from the disk. Fails (with a message) when it is
// missing, unreadable, too large or not a valid save file.
SaveResult<DatosAGuardar> LoadSaveFile(const std::filesystem::path& path);

// Encodes and writes the file in one step that survives a crash and a power
// loss (see engine::ReplaceFileDurably): through a symbolic link its target
// is replaced and the link kept.
SaveStatus StoreSaveFile(const std::filesystem::path& path, const DatosAGuardar& data,
                         engine::FileLayer& files = engine::DiskFiles());

}  // namespace zb
