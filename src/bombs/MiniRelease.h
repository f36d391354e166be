#pragma once
// A mini bomb released by a power where its flying bomb is: made from the
// mini's template under the level's bombs' parent, with the level's pool of
// mini explosions.

#include <optional>

#include "engine/core/Template.h"

namespace engine {
class GameObject;
}

namespace zb {

class Bomb;

// nullptr (and `missing` logged) without a template or a level.
engine::GameObject* ReleaseMiniAt(const Bomb& bomb, const std::optional<engine::Template>& prefab,
                                  const char* missing);

}  // namespace zb
