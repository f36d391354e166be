/*
 * Runs a mini's chain in two phases. At rest, CheckConnections records each link on both minis and
 * draws its line. Later a trigger leads to ExplodeDelay, which schedules Explode, and Explode
 * passes the blast on through the recorded links. The exploding flag ends the spread, since a mini
 * already set off ignores further calls.
 */
#include "bombs/ChainMini.h"

#include "bombs/BombNotifications.h"
#include "bombs/MiniBombLinks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/LineRenderer.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collider.h"
#include "support/NotificationCenter.h"
#include "support/SoundManager.h"

namespace zb {

ChainMini::ChainMini() : randomExplosion(engine::Random::MakeGenerator()) {}

void ChainMini::Awake() { myCollider.Reset(GetComponent<engine::Collider>()); }

void ChainMini::CheckConnections() {
    connections.clear();
    for (engine::Collider* found : mini_bombs::Neighbours(gameObject(), myCollider.Get(), radiusOverlap)) {
        connections.emplace_back(found);
    }
    for (const auto& ref : connections) {
        engine::Collider* k = ref.Get();
        if (!k) continue;
        engine::GameObject& other = k->gameObject();
        if (!LinksTo(other)) continue;
        InstantiateLineRenderer(*k);
        // Recorded on both sides, so whichever mini goes off first can reach the other.
        mini_bombs::AddConnectedBombsOn(other, gameObject());
        AddConnectedBombs(other);
    }
}

void ChainMini::InstantiateLineRenderer(engine::Collider& connection) {
    engine::GameObject* link = mini_bombs::DrawLink(gameObject(), miniBombLRPrefab ? &*miniBombLRPrefab : nullptr,
                                                    connection.gameObject().transform().position());
    // When no link was drawn, both references are cleared rather than left on the previous line.
    LastLinkObject().Reset(link);
    myLineRenderer.Reset(link ? link->GetComponent<engine::LineRenderer>() : nullptr);
}

void ChainMini::AddConnectedBombs(engine::GameObject& connectedBomb) {
    mini_bombs::AddUnique(connectedBombs, connectedBomb);
}

void ChainMini::OnTriggerEnter(engine::Collider& other) {
    if (mini_bombs::SetsAMiniOff(other)) {
        ExplodeDelay(other);
        return;
    }
    OnOtherTrigger(other);
}

void ChainMini::ExplodeDelay(engine::Collider& collision) {
    if (exploding || !gameObject().activeInHierarchy()) return;  // a faded-out mini is gone
    // Set before the wait, not in Explode, so a second trigger during the delay cannot schedule
    // another blast.
    exploding = true;
    distToExplosion = (collision.transform().position() - transform().position()).Length();
    Invoke([this] { Explode(); }, distToExplosion * mini_bombs::kChainSecondsPerUnit);
}

void ChainMini::Explode() {
    mini_bombs::HideForBlast(gameObject(), myCollider.Get());
    ExplodeConnectedMiniBombs();
    SoundManager::PlaySfx(explosionSfx, mini_bombs::kExplosionVolume);
    SpawnExplosion();
    NotificationCenter::DefaultCenter().PostNotification(*this, notify::kBombExplodes, &transform());
}

// Hands over this mini's own collider, so the linked minis measure their delay from here and not
// from the explosion that began the chain.
void ChainMini::ExplodeConnectedMiniBombs() { mini_bombs::SetOffLinked(connectedBombs, myCollider.Get()); }

void ChainMini::SpawnExplosion() {
    lastSpawnedExplosion.Reset(
        mini_bombs::PlaceExplosion(explosionsPool, randomExplosion, transform().position(), gameObject()));
}

}  // namespace zb
