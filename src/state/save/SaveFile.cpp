/*
 * Moves a save between disk and memory through the file layer and the codec. ReadSaveFile sorts
 * every failure into an outcome with a message, LoadSaveFile reduces that to a value or an error
 * text, and StoreSaveFile encodes the whole save in memory before the file layer is asked to
 * replace anything.
 */
#include "state/save/SaveFile.h"

#include <vector>

#include "state/save/SaveCodec.h"

namespace zb {

SaveFileRead ReadSaveFile(engine::FileLayer& files, const std::filesystem::path& path) {
    using Outcome = SaveFileRead::Outcome;
    SaveFileRead result;
    const engine::FileRead read = files.Read(path, kMaxSaveFileBytes);
    if (!read.bytes) {
        result.message = read.message;
        switch (read.problem) {
        case engine::FileProblem::Missing:
            result.outcome = Outcome::Missing;
            break;
        case engine::FileProblem::TooLarge:
            result.outcome = Outcome::Damaged;
            result.message = path.string() + " is too large for a save file (" + read.message + ")";
            break;
        default:
            result.outcome = Outcome::Unreadable;
            break;
        }
        return result;
    }
    // The decoder reports leftover bytes through the pointer, so trailingBytes is filled in beside
    // the decoded value.
    SaveResult<DatosAGuardar> decoded = DecodeSave(*read.bytes, &result.trailingBytes);
    if (!decoded) {
        result.outcome = Outcome::Damaged;
        result.message = path.string() + ": " + decoded.error();
        return result;
    }
    result.outcome = Outcome::Loaded;
    // Moving `decoded` selects the rvalue overload of value(), which lets the lists be moved out
    // instead of copied.
    result.data = std::move(decoded).value();
    return result;
}

SaveResult<DatosAGuardar> LoadSaveFile(const std::filesystem::path& path) {
    SaveFileRead read = ReadSaveFile(engine::DiskFiles(), path);
    // `data` is set on the Loaded path alone, so this one test covers Missing, Unreadable and
    // Damaged.
    if (!read.data)
        return SaveResult<DatosAGuardar>::Fail(read.message);
    return std::move(*read.data);
}

SaveStatus StoreSaveFile(const std::filesystem::path& path, const DatosAGuardar& data, engine::FileLayer& files) {
    const std::vector<uint8_t> bytes = EncodeSave(data);
    if (const std::optional<std::string> failed = engine::ReplaceFileDurably(files, path, bytes)) {
        return SaveStatus::Fail(*failed);
    }
    return SaveDone{};
}

}  // namespace zb
