#pragma once
// The failure panel's line under the level's name, chosen by how close the
// player came to the 90 % a level needs.

#include <cstdint>
#include <string>

namespace zb {

struct FailureMessage {
    std::string spanish;
    std::string english;
};

// 75 % or more: "So close! Try again"; 50 to 74: an encouragement to go a
// little further; below 50: an encouragement to keep practising.
FailureMessage FailureMessageFor(int32_t destroyedPercent);

}  // namespace zb
