#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "Color.h"

namespace artgen {

// The colour of a fill at each point (canvas pixel coordinates).
using Paint = std::function<Color(Vec2)>;

struct ColorStop {
    float at = 0.0f;  // 0..1 along the gradient
    Color color;
};

// A colour ramp through stops sorted by position.
class Gradient {
public:
    Gradient(std::initializer_list<ColorStop> stops) : stops_(stops) {}
    Color at(float t) const;

private:
    std::vector<ColorStop> stops_;
};

Paint solid(Color c);
// Along the line from `from` (t = 0) to `to` (t = 1), clamped at both ends.
Paint linear(Vec2 from, Vec2 to, Gradient gradient);
Paint vertical(float top, float bottom, Gradient gradient);
// Outwards from `centre` (t = 0) to `radius` (t = 1).
Paint radial(Vec2 centre, float radius, Gradient gradient);

}  // namespace artgen
