#pragma once
// The templates of the green and purple powers: the mini bombs, the link
// line they draw between each other with its travelling ball, and the mini
// explosion objects their blasts are made of.
//
//   "MiniGreenBomb"   tag "Bomb", layer "MiniGreenBomb": dynamic Rigidbody2D,
//                     solid CircleCollider, MiniGreenBomb
//     "Picture"       SpriteRenderer
//   "MiniPurpleBomb"  layer "MiniPurpleBomb": kinematic Rigidbody2D (it stays
//                     where it is dropped), trigger CircleCollider, MiniPurpleBomb
//     "Picture"       SpriteRenderer
//   "MiniBombLink"    LineRenderer (world points), LineRendererAnim with
//     "LinkBall"      a SpriteRenderer, made on the line's first frame
//   "MiniExplosion"   tag "Explosion": trigger CircleCollider whose world
//                     radius gives the hole, the blast's frames, ADesactivar

#include "engine/core/Template.h"

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace zb {

engine::Template MakeMiniGreenBombTemplate();
engine::Template MakeMiniPurpleBombTemplate();
engine::Template MakeMiniBombLinkTemplate();
engine::Template MakeLinkBallTemplate();
engine::Template MakeMiniExplosionTemplate();

// Fills `container` with `count` mini explosion objects, named "MiniExplosion1"...
void FillMiniExplosionPool(engine::Runtime& runtime, engine::GameObject& container, int count);

// Names the mini layers and keeps mini green bombs from bumping into each
// other (the three of a split start at one point).
void DefineMiniBombLayers(engine::Runtime& runtime);

}  // namespace zb
