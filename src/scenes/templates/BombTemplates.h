#pragma once
// The bomb templates a level lists by name, and the explosion objects their
// blasts are made of.
//
// Bomb templates ("Bomb", "GhostBomb", "GreenBomb", "PurpleBomb", in the
// resource folder "Bombs"), stored inactive, tagged "Bomb":
//
//   root   Rigidbody2D (kinematic until released), SpringJoint (to the hook,
//          off), CircleCollider (off), TrailRenderer (off), Animator (off;
//          states "Idle" and "Explode", boolean "Explode"), Bomb (disabled)
//     "Picture"          SpriteRenderer; the purple kind's also carries an
//                        Animator with the states "PurpleON" and "PurpleOff"
//       "Marks"          (purple only, last child) three marks, one per
//                        mini purple bomb still available
//
// Explosion objects (pooled under the object tagged "ExplosionsContainer"):
// tagged "Explosion", a trigger CircleCollider whose world radius gives the
// hole's size, the blast's frames, and ADesactivar hiding it after its effect.

#include <string>
#include <string_view>
#include <vector>

#include "bombs/BombKind.h"
#include "engine/core/Template.h"

namespace engine {
class Animator;
class GameObject;
class Runtime;
}  // namespace engine

namespace zb {

inline constexpr const char* kBombTemplatesFolder = "Bombs";

// The template name of each kind.
std::string_view BombTemplateName(BombKind kind);
// The four names, plain first.
const std::vector<std::string>& BombTemplateNames();

engine::Template MakeBombTemplate(BombKind kind);
// Registers the four bomb templates with the runtime's resources (once).
void RegisterBombTemplates(engine::Runtime& runtime);
// The registered bomb template called `name`, or nullptr (logged).
const engine::Template* FindBombTemplate(engine::Runtime& runtime, const std::string& name);

// A bomb character's animator on `root`, disabled: idling frames of
// art/bomb_<art>_idle*, then the explosion frames once the boolean "Explode"
// is set, drawn by the sprite renderer of the child "Picture".
engine::Animator& AddBombAnimator(engine::GameObject& root, const std::string& art);

// One full-size explosion object, stored inactive.
engine::Template MakeExplosionTemplate();
// Fills `container` with `count` explosion objects. Their trigger circles get
// the blast's world radius whatever the container's scale.
void FillExplosionPool(engine::Runtime& runtime, engine::GameObject& container, int count);

}  // namespace zb
