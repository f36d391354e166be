/*
 * Creates a mini at a flying bomb's position and hands it the explosions it may later place. The
 * pool list is collected anew for each release, but its refs point to the level's own explosion
 * objects, so minis released in one level share them.
 */
#include "bombs/MiniRelease.h"

#include <vector>

#include "bombs/Bomb.h"
#include "bombs/ChainMini.h"
#include "bombs/LevelLink.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CircleCollider.h"

namespace zb {

namespace {

// Every circle collider among the mini explosions' container and its
// descendants, inactive ones included: a mini bomb's explosion pool.
std::vector<engine::Ref<engine::CircleCollider>> MiniExplosionPool(const engine::GameObject* container) {
    std::vector<engine::Ref<engine::CircleCollider>> pool;
    if (container) {
        // Inactive members must be included: PickFromPool treats exactly those as free.
        for (engine::CircleCollider* member : container->GetComponentsInChildren<engine::CircleCollider>(true)) {
            pool.emplace_back(member);
        }
    }
    return pool;
}

}  // namespace

engine::GameObject* ReleaseMiniAt(const Bomb& bomb, const std::optional<engine::Template>& prefab,
                                  const char* missing) {
    const LevelLink* level = LevelLink::Current();
    if (!prefab || !level) {
        engine::Log::Error(missing);
        return nullptr;
    }
    engine::InstantiateParams params;
    params.parent = level->BombsParent();
    params.position = bomb.transform().position();
    params.rotation = 0.f;
    params.active = true;
    engine::GameObject& mini = bomb.runtime().Instantiate(*prefab, params);
    // The pool is set only after Instantiate has returned, so code run during creation cannot use
    // it; an object without ChainMini is still returned, with no pool.
    if (auto* behaviour = mini.GetComponent<ChainMini>())
        behaviour->explosionsPool = MiniExplosionPool(level->MiniExplosionsContainer());
    return &mini;
}

}  // namespace zb
