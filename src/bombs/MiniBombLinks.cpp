/*
 * Stateless steps of the mini bombs' chain: a circle query for nearby minis, a line drawn as a
 * child of one mini, a list of links without duplicates, and the blast that passes along that
 * list. Calls to another mini go through its ChainMini component, so green and purple need no
 * separate handling. SetOffLinked hands each linked mini the exploding one's collider, and
 * PlaceExplosion takes the blast object from a pool.
 */
#include "bombs/MiniBombLinks.h"

#include <algorithm>
#include <string>

#include "bombs/BombKind.h"
#include "bombs/ChainMini.h"
#include "bombs/GroundScript.h"
#include "bombs/PoolPick.h"
#include "bombs/SceneTags.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/LineRenderer.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace zb::mini_bombs {

std::vector<engine::Collider*> Neighbours(engine::GameObject& self, const engine::Collider* own, float radius) {
    engine::PhysicsWorld& physics = self.runtime().System<engine::PhysicsWorld>();
    const engine::LayerMask mask = physics.layers().Mask({layers::kMiniGreenBomb, layers::kMiniPurpleBomb});
    std::vector<engine::Collider*> found = physics.OverlapCircleAll(self.transform().position().xy(), radius, mask);
    // Only this one collider is dropped; a second collider of self on either mini layer would stay
    // in the result.
    std::erase(found, own);
    return found;
}

engine::GameObject* DrawLink(engine::GameObject& from, const engine::Template* linePrefab, engine::Vec3 to) {
    if (!linePrefab) return nullptr;
    engine::InstantiateParams params;
    params.parent = &from;
    params.position = from.transform().position();
    params.active = true;
    engine::GameObject& link = from.runtime().Instantiate(*linePrefab, params);
    if (auto* line = link.GetComponent<engine::LineRenderer>()) {
        // Both ends are world positions, while the link is a child of the mini; read as local
        // points they would be shifted by the parent's position.
        line->SetUseWorldSpace(true);
        line->SetWidth(kLinkWidth, kLinkWidth);
        line->SetPositions({from.transform().position(), to});
    }
    return &link;
}

void AddUnique(std::vector<engine::Ref<engine::GameObject>>& connected, engine::GameObject& bomb) {
    // Links are compared by object address, so a destroyed mini's entry matches nothing and stays
    // in the list.
    const bool known = std::any_of(connected.begin(), connected.end(),
                                   [&](const engine::Ref<engine::GameObject>& c) { return c.Get() == &bomb; });
    if (!known) connected.emplace_back(&bomb);
}

void AddConnectedBombsOn(engine::GameObject& target, engine::GameObject& connectedBomb) {
    if (auto* mini = target.GetComponent<ChainMini>()) mini->AddConnectedBombs(connectedBomb);
}

void ExplodeDelayOn(engine::GameObject& target, engine::Collider& collision) {
    if (auto* mini = target.GetComponent<ChainMini>()) mini->ExplodeDelay(collision);
}

bool SetsAMiniOff(const engine::Collider& other) {
    const engine::GameObject& object = other.gameObject();
    // The pooled mini explosions have circle colliders too, so the name check is what excludes
    // them.
    return object.CompareTag(tags::kExplosion) && object.GetComponent<engine::CircleCollider>() &&
           !IsMiniName(object.name());
}

void HideLinks(engine::GameObject& mini) {
    for (engine::LineRenderer* line : mini.GetComponentsInChildren<engine::LineRenderer>()) {
        line->gameObject().SetActive(false);
    }
}

void HideForBlast(engine::GameObject& mini, engine::Collider* collider) {
    if (collider) collider->SetEnabled(false);
    if (engine::GameObject* picture = mini.GetChild(0)) picture->SetActive(false);
    HideLinks(mini);
}

void SetOffLinked(const std::vector<engine::Ref<engine::GameObject>>& linked, engine::Collider* own) {
    if (!own) return;
    const std::vector<engine::Ref<engine::GameObject>> copy = linked;
    for (const auto& ref : copy) {
        if (engine::GameObject* other = ref.Get()) ExplodeDelayOn(*other, *own);
    }
}

engine::CircleCollider* PlaceExplosion(const std::vector<engine::Ref<engine::CircleCollider>>& pool,
                                       engine::RandomGenerator& random, engine::Vec3 at,
                                       const engine::GameObject& who) {
    // This runs while the member is switched off, so it is in place and off the carved list before
    // it shows. The member keeps its own z: placing at (2, 3, 5) a member whose z is -1 gives (2,
    // 3, -1).
    engine::CircleCollider* explosion = PlaceFromPool(pool, random, [&at](engine::CircleCollider& chosen) {
        engine::Transform& placed = chosen.transform();
        placed.SetPosition({at.x, at.y, placed.position().z});
        chosen.SetEnabled(true);
        GroundScript::explosions.Remove(chosen.gameObject());
    });
    // Also reached when the pool has entries but all their objects are destroyed.
    if (!explosion) engine::Log::Error("mini bomb '" + who.name() + "' has no explosion object to place");
    return explosion;
}

}  // namespace zb::mini_bombs
