#include "state/save/SaveFile.h"

#include <fstream>
#include <system_error>
#include <vector>

#include "state/save/SaveCodec.h"

namespace zb {

SaveResult<DatosAGuardar> LoadSaveFile(const std::filesystem::path& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        return SaveResult<DatosAGuardar>::Fail("cannot read " + path.string() + ": " + error.message());
    }
    if (size > kMaxSaveFileBytes) {
        return SaveResult<DatosAGuardar>::Fail(path.string() + " is too large for a save file (" +
                                               std::to_string(size) + " bytes)");
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        return SaveResult<DatosAGuardar>::Fail("cannot read " + path.string());
    }
    if (in.peek() != std::ifstream::traits_type::eof()) {
        return SaveResult<DatosAGuardar>::Fail(path.string() + " changed while being read");
    }
    auto decoded = DecodeSave(bytes);
    if (!decoded) {
        return SaveResult<DatosAGuardar>::Fail(path.string() + ": " + decoded.error());
    }
    return decoded;
}

SaveStatus StoreSaveFile(const std::filesystem::path& path, const DatosAGuardar& data) {
    const std::vector<uint8_t> bytes = EncodeSave(data);
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return SaveStatus::Fail("cannot write " + temporary.string());
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return SaveStatus::Fail("cannot replace " + path.string() + ": " + error.message());
    }
    return SaveDone{};
}

}  // namespace zb
