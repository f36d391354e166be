#pragma once
// The kind of a bomb, told only by its object's name: "Ghost", "Green" or
// "Purple" in the name mark the special kinds, anything else is plain.

#include <string_view>

namespace zb {

enum class BombKind { Plain, Ghost, Green, Purple };

inline BombKind KindOfBomb(std::string_view name) {
    if (name.find("Ghost") != std::string_view::npos) return BombKind::Ghost;
    if (name.find("Green") != std::string_view::npos) return BombKind::Green;
    if (name.find("Purple") != std::string_view::npos) return BombKind::Purple;
    return BombKind::Plain;
}

// Spin given at release, degrees per second: a purple bomb turns at half
// the speed of the others.
inline float ReleaseSpinFor(std::string_view name) {
    return name.find("Purple") != std::string_view::npos ? 250.f : 500.f;
}

}  // namespace zb
