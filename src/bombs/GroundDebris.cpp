/*
 * Places a debris template at a blast, tints its particles from one pixel of the intact picture
 * and then switches the burst on.
 */
#include "bombs/GroundDebris.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/ParticleSystem.h"

namespace zb {

void SpawnGroundDebris(engine::Runtime& runtime, const engine::Template& debris, engine::GameObject* parent,
                       engine::Vec3 position, const engine::Image& intact, PixelPoint centre) {
    engine::InstantiateParams params;
    params.parent = parent;
    params.position = position;
    params.rotation = debris.localEuler.z;
    engine::GameObject& burst = runtime.Instantiate(debris, params);
    const engine::Color32 base = intact.GetPixel(centre.x, centre.y);
    const engine::Color colour{base.r / 255.f, base.g / 255.f, base.b / 255.f, 1.f};
    // The tint is set before activation so particles emitted from then on carry it; a template
    // without a particle system is still shown.
    if (auto* particles = burst.GetComponent<engine::ParticleSystem>()) particles->SetStartColor(colour);
    burst.SetActive(true);
}

}  // namespace zb
