/*
 * Shows a private copy of the base picture as a sprite and shapes the solid collider from that
 * sprite's outline. An explosion entering the ground starts a sequence that carves a disc out of
 * the copy, then renews the sprite and, after it, the collider; the reverse order would build the
 * collider from the old outline. Bombs that hit the ground are stopped on contact. Without a base
 * picture there is no working copy, and no hole is carved.
 */
#include "frontend/LevelSelectionGround.h"

#include <cmath>
#include <string>
#include <vector>

#include "bombs/ColliderBox.h"
#include "bombs/GroundDebris.h"
#include "bombs/GroundPixels.h"
#include "bombs/SceneTags.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/Rigidbody2D.h"

namespace zb {

// The world-space box the sprite draws now; nothing without a renderer.
engine::Vec2 LevelSelectionGround::DrawnSize() const {
    if (!sr) return {};
    const engine::Rect box = sr->bounds();
    return {box.width, box.height};
}

// A new sprite is made after each carving, so that its outline can follow the changed pixels. At
// 50 pixels per unit, a picture 500 pixels wide is 10 units wide before scaling.
void LevelSelectionGround::UpdateTexture() {
    if (!sr || !cloneTexture) return;
    sr->SetSprite(engine::Sprite::Create(cloneTexture, kPixelsPerUnit));
}

void LevelSelectionGround::Start() {
    sr.Reset(GetComponent<engine::SpriteRenderer>());
    if (!sr) sr.Reset(&gameObject().AddComponent<engine::SpriteRenderer>());
    if (!baseTexture || baseTexture->Empty()) {
        engine::Log::Error("playground ground '" + gameObject().name() + "' has no picture; it stays inert");
        return;
    }
    // Holes go into this copy; the base picture stays whole and also serves the debris of later
    // holes.
    cloneTexture = std::make_shared<engine::Image>(baseTexture->Copy());
    // A wrong format or edge mode is only reported; the setup continues.
    if (cloneTexture->Format() != engine::PixelFormat::RGBA32) engine::Log::Warning("Texture must be RGBA32");
    if (cloneTexture->Edges() != engine::EdgeMode::Clamp) engine::Log::Warning("edge mode must be Clamp");
    UpdateTexture();
    RebuildCollider();
}

void LevelSelectionGround::RebuildCollider() {
    if (auto* old = GetComponent<engine::PolygonCollider>()) {
        // Its contacts end now; the component itself goes at the end of the frame.
        old->SetEnabled(false);
        runtime().Destroy(*old);
    }
    // The old collider is already on its way out here, so a ground without a sprite ends up with
    // no solid shape.
    if (!sr || !sr->sprite()) return;
    const engine::OutlineMesh& outline = sr->sprite()->outline();
    std::vector<engine::PolygonCollider::Path> paths;
    for (size_t i = 0; i < outline.paths.size(); ++i) {
        const auto vertices = outline.PathVertices(i);
        paths.emplace_back(vertices.begin(), vertices.end());
    }
    gameObject().AddComponent<engine::PolygonCollider>().SetPaths(std::move(paths));
}

void LevelSelectionGround::OnTriggerEnter(engine::Collider& other) {
    engine::Log::Info("On trigger: " + other.gameObject().tag());
    if (!other.gameObject().CompareTag(tags::kExplosion)) return;
    if (auto* circle = other.gameObject().GetComponent<engine::CircleCollider>()) {
        // The sequence outlives this call, so it holds a Ref, which it can test again after its
        // wait, and not a bare pointer.
        StartSequence(MakeAHole(engine::Ref<engine::CircleCollider>(circle)));
    }
}

void LevelSelectionGround::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject) return;
    engine::Log::Info("On collision: " + collision.gameObject->tag());
    if (!collision.gameObject->CompareTag("Bomb")) return;
    if (auto* body = collision.gameObject->GetComponent<engine::Rigidbody2D>()) {
        // Clearing both speeds removes bounce and spin at the contact; the body itself stays
        // active and can fall again.
        body->SetVelocity({});
        body->SetAngularVelocity(0.f);
    }
}

engine::Sequence LevelSelectionGround::MakeAHole(engine::Ref<engine::CircleCollider> col) {
    if (!col || !cloneTexture) co_return;
    // The centre is fixed before the wait, so the debris and the hole share one spot even if the
    // explosion moves on.
    const PixelPoint centre = World2Pixel(MeasuredBox(*col).center);
    if (efectoTrozos && baseTexture)
        SpawnGroundDebris(runtime(), *efectoTrozos, gameObject().parent(), col->transform().position(), *baseTexture,
                          centre);
    co_await engine::Wait::Seconds(kWaitBeforeCarving);
    // The explosion may have been removed during the wait; then no hole is made, though its debris
    // has already appeared.
    if (!col || !cloneTexture) co_return;
    // The box's width is the circle's diameter, read before the collider is disabled.
    const int radius = Mapping().HalfWidthToPixels(MeasuredBox(*col).size.x);
    col->SetEnabled(false);
    CarveDisc(*cloneTexture, centre, radius);
    // Without a display the graphics system is left alone, while the picture, sprite and collider
    // are still updated.
    if (runtime().display()) runtime().System<engine::GraphicsSystem>().TextureFor(cloneTexture);
    UpdateTexture();
    RebuildCollider();
}

}  // namespace zb
