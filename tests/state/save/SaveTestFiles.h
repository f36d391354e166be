#pragma once
// Access to the reference save files shared with the tests.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zb::testing {

inline std::vector<uint8_t> ReadReferenceSave(const std::string& name) {
    std::ifstream in(std::string(ZB_TESTDATA_DIR) + "/savefile/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace zb::testing
