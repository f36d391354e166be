#pragma once
// The bombs' powers of the level scene, one row per power: each is a
// behaviour on the level controller's object, given what it releases and
// the sound it plays.

namespace engine {
class GameObject;
}

namespace zb {

void AddBombPowers(engine::GameObject& controllerObject);

}  // namespace zb
