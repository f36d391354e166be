#include "bombs/MiniPurpleBomb.h"

#include <cstdlib>

#include "bombs/BombNotifications.h"
#include "bombs/BombTuning.h"
#include "bombs/ContactRing.h"
#include "bombs/GroundScript.h"
#include "bombs/MiniBombLinks.h"
#include "bombs/PoolPick.h"
#include "bombs/SceneTags.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/LineRenderer.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "level/GameController.h"
#include "support/NotificationCenter.h"
#include "support/SoundManager.h"

namespace zb {

MiniPurpleBomb::MiniPurpleBomb() : randomExplosion(engine::Random::MakeGenerator()) {}

void MiniPurpleBomb::Awake() { myCollider.Reset(GetComponent<engine::Collider>()); }

// Falling: each physics tick it asks every ground whether its rim touches
// opaque pixels (the ground is a trigger and does not stop it by itself).
void MiniPurpleBomb::FixedUpdate() {
    if (landed || exploding) return;
    engine::Rigidbody2D* body = GetComponent<engine::Rigidbody2D>();
    const engine::Vec2 at = transform().position().xy();
    if (grounds_.empty()) {
        for (GroundScript* ground : runtime().FindObjectsOfType<GroundScript>()) grounds_.emplace_back(ground);
    }
    for (const engine::Ref<GroundScript>& ref : grounds_) {
        GroundScript* ground = ref.Get();
        if (!ground || !ground->cloneTexture) continue;
        const PixelPoint centre = ground->World2Pixel(at);
        const int radius = std::abs(ground->World2Pixel(at + engine::Vec2{tuning::kMiniPurpleWorldRadius, 0.f}).x -
                                    centre.x);
        // Beside the picture there is nothing to land on (the ring's samples
        // would read the picture's edge).
        const engine::Image& pixels = *ground->cloneTexture;
        if (centre.x < -radius || centre.y < -radius || centre.x >= pixels.Width() + radius ||
            centre.y >= pixels.Height() + radius)
            continue;
        if (FirstOpaqueOnRing(pixels, centre, radius)) {
            Land();
            return;
        }
    }
    if (at.y < kGoneBelowWorldY && (!body || body->velocity().y <= 0.f)) {
        // Nothing under it: it is gone, as a bomb lost out of view is.
        exploding = true;
        runtime().Destroy(gameObject());
    }
}

void MiniPurpleBomb::Land() {
    if (landed) return;
    landed = true;
    if (engine::Rigidbody2D* body = GetComponent<engine::Rigidbody2D>()) {
        body->SetVelocity({0.f, 0.f});
        body->SetAngularVelocity(0.f);
        body->SetBodyType(engine::BodyType::Kinematic);
    }
    CheckConnections();
}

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
        mini_bombs::AddConnectedBombsOn(k->gameObject(), gameObject());
        AddConnectedBombs(k->gameObject());
    }
}

void MiniPurpleBomb::InstantiateLineRenderer(engine::Collider& connection) {
    engine::GameObject* link = mini_bombs::DrawLink(gameObject(), miniBombLRPrefab ? &*miniBombLRPrefab : nullptr,
                                                    connection.gameObject().transform().position());
    miniPurpleBombLRClone.Reset(link);
    myLineRenderer.Reset(link ? link->GetComponent<engine::LineRenderer>() : nullptr);
}

void MiniPurpleBomb::AddConnectedBombs(engine::GameObject& connectedBomb) {
    mini_bombs::AddUnique(connectedBombs, connectedBomb);
}

void MiniPurpleBomb::OnTriggerEnter(engine::Collider& other) {
    if (mini_bombs::SetsAMiniOff(other)) {
        ExplodeDelay(other);
        return;
    }
    // A level object (a beam, a platform) is solid: the mini rests on it.
    const int levelImage = runtime().System<engine::PhysicsWorld>().layers().NameToLayer(layers::kLevelImage);
    if (!landed && levelImage >= 0 && other.gameObject().layer() == levelImage && !other.isTrigger()) Land();
}

void MiniPurpleBomb::ExplodeDelay(engine::Collider& collision) {
    if (exploding || !gameObject().activeInHierarchy()) return;
    exploding = true;
    distToExplosion = (collision.transform().position() - transform().position()).Length();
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
