#pragma once
// A colour gradient over 0..1 made of colour keys and alpha keys, blended
// linearly between neighbouring keys; before the first key and after the
// last one the end key's value holds.

#include <vector>

#include "engine/core/Math.h"

namespace zb {

struct GradientColorKey {
    engine::Color color;  // its alpha is not used: alpha comes from the alpha keys
    float time = 0.f;
};

struct GradientAlphaKey {
    float alpha = 1.f;
    float time = 0.f;
};

class ColorGradient {
public:
    ColorGradient() = default;
    // Keys may come in any order; they are kept sorted by time.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    // The colour at `t` (clamped into 0..1). White when there are no keys.
    engine::Color Evaluate(float t) const;

    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace zb
