#pragma once
// The effect a TweenyController plays by itself.

#include <cstdint>

namespace zb {

enum class TweenyEffectsName : int32_t {
    NONE = 0,
    MOVE = 1,
    SCALE = 2,
    SCALE_AND_ROTATE = 3,
    CHANGE_IMAGES = 4,
};

}  // namespace zb
