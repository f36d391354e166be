#pragma once
// Reading and writing the save file on disk.

#include <cstdint>
#include <filesystem>

#include "state/save/DatosAGuardar.h"
#include "state/save/SaveResult.h"

namespace zb {

// Larger files are refused unread: a real save file is a few kilobytes (about
// 30 bytes per level record), so this leaves room for 100000 and more.
inline constexpr std::uintmax_t kMaxSaveFileBytes = 4u * 1024u * 1024u;

// Reads and decodes the file. Fails (with a message) when it is missing,
// unreadable, too large or not a valid save file.
SaveResult<DatosAGuardar> LoadSaveFile(const std::filesystem::path& path);

// Encodes and writes the file in one step: the bytes go to a temporary file
// beside it, which then replaces the old file, so an interrupted save leaves
// the previous file whole.
SaveStatus StoreSaveFile(const std::filesystem::path& path, const DatosAGuardar& data);

}  // namespace zb
