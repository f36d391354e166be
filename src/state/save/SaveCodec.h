#pragma once
// The save file's byte format: one DatosAGuardar as the .NET binary object
// serializer writes it (MS-NRBF), including the item-array capacity and
// modification counter of both lists, so that decoding a file and encoding the
// result gives back the same bytes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "state/save/DatosAGuardar.h"
#include "state/save/SaveResult.h"

namespace zb {

std::vector<uint8_t> EncodeSave(const DatosAGuardar& data);

// Reads bytes from outside. A damaged, truncated, foreign or hostile input
// gives an error message; memory use stays proportional to the input size.
// Bytes after the end record are not part of the save (the .NET reader
// ignores them too): they are counted into `trailingBytes` when given.
SaveResult<DatosAGuardar> DecodeSave(std::span<const uint8_t> bytes, size_t* trailingBytes = nullptr);

}  // namespace zb
