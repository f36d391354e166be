#pragma once
// Numbers written the way the game's language writes them: thousands
// grouped with a point in Spanish and a comma in English ("100.000",
// "100,000").

#include <cstdint>
#include <string>

namespace zb {

std::string GroupedNumber(int64_t value, bool english);

}  // namespace zb
