/*
 * Spawns one bomb per template at a random local place and throws it up, then gives tagged bombs a
 * new upward speed whenever they hit the platform. Start depends on FindNewPos, which compares
 * each candidate with the bombs already stored in the shared list. OnCollisionEnter works apart
 * from that list and picks its bombs by tag.
 */
#include "frontend/LevelSelectionPlatform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody2D.h"

namespace zb {

void LevelSelectionPlatform::Start() {
    for (const engine::Template& prefab : levelSelectionBombsPrefab) {
        engine::GameObject& bomb = runtime().Instantiate(prefab, {.parent = &gameObject(), .active = true});
        // Placed before it joins the list, so a bomb is not compared with itself.
        bomb.transform().SetLocalPosition(FindNewPos(bomb));
        bombs.emplace_back(&bomb);
        if (auto* body = bomb.GetComponent<engine::Rigidbody2D>())
            body->AddImpulse({0.f, engine::Random::Range(25.f, 40.f)});
    }
}

engine::Vec3 LevelSelectionPlatform::FindNewPos(const engine::GameObject& bombClone) const {
    (void)bombClone;
    engine::Vec3 candidate;
    for (int draw = 0; draw < kMaxPlacementDraws; ++draw) {
        candidate = {engine::Random::Range(kSpawnMinX, kSpawnMaxX), engine::Random::Range(kSpawnMinY, kSpawnMaxY), 0.f};
        bool free = true;
        for (const engine::Ref<engine::GameObject>& placed : bombs) {
            const engine::GameObject* other = placed.Get();
            // Only x counts, whatever the heights: with a bomb at x = 10, draws between -15 and 35
            // are rejected.
            if (other && std::fabs(other->transform().localPosition().x - candidate.x) < kMinGap) {
                free = false;
                break;
            }
        }
        if (free) return candidate;
    }
    engine::Log::Warning("no free place left on the playground platform; a bomb is placed close to another");
    return candidate;
}

void LevelSelectionPlatform::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag("Bomb")) return;
    auto* body = collision.gameObject->GetComponent<engine::Rigidbody2D>();
    if (!body) return;
    const float torque = engine::Random::Range(0.f, 10.f);
    const float up = engine::Random::Range(3.f, 7.f);
    const float x = collision.gameObject->transform().position().x;
    const float push = x > kStrayX    ? engine::Random::Range(-1.f, 0.f)
                       : x < -kStrayX ? engine::Random::Range(0.f, 1.f)
                                      : engine::Random::Range(-1.f, 1.f);
    body->AddTorque(torque);
    // Replacing the velocity first makes the bounce independent of the fall speed; done after the
    // impulse, it would wipe out the sideways push.
    body->SetVelocity({0.f, up});
    body->AddImpulse({push, 0.f});
}

}  // namespace zb
