#include "bombs/MiniPurpleBomb.h"

#include <cstdlib>

#include "bombs/BombTuning.h"
#include "bombs/ContactRing.h"
#include "bombs/GroundScript.h"
#include "bombs/SceneTags.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace zb {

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

void MiniPurpleBomb::OnOtherTrigger(engine::Collider& other) {
    const int levelImage = runtime().System<engine::PhysicsWorld>().layers().NameToLayer(layers::kLevelImage);
    if (!landed && levelImage >= 0 && other.gameObject().layer() == levelImage && !other.isTrigger()) Land();
}

}  // namespace zb
