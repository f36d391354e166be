/*
 * Links a mini bomb to its neighbours and, once something sets it off, passes the blast on along
 * those links. Awake fetches the collider that Start then needs for the neighbour query. A trigger
 * leads to ExplodeDelay, which schedules Explode after a wait that depends on the distance;
 * Explode then hands the blast to connectedBombs and places its own explosion. The exploding flag
 * ties these steps together: once it is set, further calls to ExplodeDelay do nothing.
 */
#include "bombs/MiniPurpleBomb.h"

#include "bombs/BombNotifications.h"
#include "bombs/MiniBombLinks.h"
#include "bombs/PoolPick.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/LineRenderer.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collider.h"
#include "level/GameController.h"
#include "support/NotificationCenter.h"
#include "support/SoundManager.h"

namespace zb {

MiniPurpleBomb::MiniPurpleBomb() : randomExplosion(engine::Random::MakeGenerator()) {}

void MiniPurpleBomb::Awake() { myCollider.Reset(GetComponent<engine::Collider>()); }

void MiniPurpleBomb::Start() { CheckConnections(); }

// Links to every mini around it, with no condition: mini bombs that come
// later link to this one themselves.
void MiniPurpleBomb::CheckConnections() {
    connections.clear();
    for (engine::Collider* found : mini_bombs::Neighbours(gameObject(), myCollider.Get(), radiusOverlap)) {
        connections.emplace_back(found);
    }
    for (const auto& ref : connections) {
        engine::Collider* k = ref.Get();
        if (!k) continue;
        InstantiateLineRenderer(*k);
        // The link is recorded on both ends, so a blast that starts at either mini can travel to
        // the other.
        mini_bombs::AddConnectedBombsOn(k->gameObject(), gameObject());
        AddConnectedBombs(k->gameObject());
    }
}

void MiniPurpleBomb::InstantiateLineRenderer(engine::Collider& connection) {
    engine::GameObject* link = mini_bombs::DrawLink(gameObject(), miniBombLRPrefab ? &*miniBombLRPrefab : nullptr,
                                                    connection.gameObject().transform().position());
    // Both refs are overwritten on every call, so with three neighbours they end up naming the
    // third line only. Without a line both are cleared.
    miniPurpleBombLRClone.Reset(link);
    myLineRenderer.Reset(link ? link->GetComponent<engine::LineRenderer>() : nullptr);
}

void MiniPurpleBomb::AddConnectedBombs(engine::GameObject& connectedBomb) {
    mini_bombs::AddUnique(connectedBombs, connectedBomb);
}

void MiniPurpleBomb::OnTriggerEnter(engine::Collider& other) {
    if (mini_bombs::SetsAMiniOff(other)) ExplodeDelay(other);
}

void MiniPurpleBomb::ExplodeDelay(engine::Collider& collision) {
    if (exploding || !gameObject().activeInHierarchy()) return;
    // Set before the wait starts, so a second trigger during the delay cannot schedule another
    // Explode. Nothing here clears it again, which also stops two minis linked to each other from
    // setting each other off endlessly.
    exploding = true;
    distToExplosion = (collision.transform().position() - transform().position()).Length();
    // A source 2.5 units away gives a wait of 0.25 seconds.
    Invoke([this] { Explode(); }, distToExplosion * mini_bombs::kChainSecondsPerUnit);
}

void MiniPurpleBomb::Explode() {
    mini_bombs::HideForBlast(gameObject(), myCollider.Get());
    ExplodeConnectedMiniBombs();
    SoundManager::PlaySfx(explosionSfx, mini_bombs::kExplosionVolume);
    SpawnExplosion();
    NotificationCenter::DefaultCenter().PostNotification(*this, notify::kBombExplodes, &transform());
}

void MiniPurpleBomb::ExplodeConnectedMiniBombs() { mini_bombs::SetOffLinked(connectedBombs, myCollider.Get()); }

void MiniPurpleBomb::SpawnExplosion() {
    lastSpawnedExplosion.Reset(
        mini_bombs::PlaceExplosion(explosionsPool, randomExplosion, transform().position(), gameObject()));
}

}  // namespace zb
