#pragma once
// The burst of debris a hole throws up, shared by the level's ground and the
// level selection's: the ground's debris template placed at the blast, its
// particles in the colour the intact picture has at the hole's centre, made
// fully opaque even where the picture is transparent.

#include "bombs/PixelPoint.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Image;
class Runtime;
struct Template;
}  // namespace engine

namespace zb {

void SpawnGroundDebris(engine::Runtime& runtime, const engine::Template& debris, engine::GameObject* parent,
                       engine::Vec3 position, const engine::Image& intact, PixelPoint centre);

}  // namespace zb
