#pragma once
// Access to the reference save files shared with the tests (../shared from
// the project root). A test that needs them starts with
// ZB_SKIP_WITHOUT_REFERENCE_SAVES(), so that without them it is skipped with
// a message saying what is missing instead of failing on empty bytes.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zb::testing {

inline std::filesystem::path ReferenceSaveFolder() { return std::filesystem::path(ZB_TESTDATA_DIR) / "savefile"; }

inline bool ReferenceSavesPresent() {
    std::error_code ec;
    return std::filesystem::is_directory(ReferenceSaveFolder(), ec);
}

// The bytes of a reference save; empty when the file is missing.
inline std::vector<uint8_t> ReadReferenceSave(const std::string& name) {
    std::ifstream in(std::string(ZB_TESTDATA_DIR) + "/savefile/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace zb::testing

#define ZB_SKIP_WITHOUT_REFERENCE_SAVES()                                                                     \
    if (::zb::testing::ReferenceSavesPresent()) {                                                             \
    } else                                                                                                    \
        GTEST_SKIP() << "the shared test data is missing: no folder " << ::zb::testing::ReferenceSaveFolder() \
                     << " (the reference saves are read from ../shared/testdata)"
