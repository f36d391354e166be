/*
 * Holds what the collider kinds share: checked settings, world bounds, and entry to and exit from
 * the physics world. Setters for offset and bounciness only mark the shape dirty, while a trigger
 * change registers the collider again. Enabling registers it and disabling unregisters it; the
 * fixtures that point tests use exist only in between.
 */
#include "engine/physics/Collider.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

void Collider::SetTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    if (!registered_) return;
    // The kind of every pair changes: end them, and let the next step find new ones.
    PhysicsWorld& world = runtime().System<PhysicsWorld>();
    world.UnregisterCollider(*this);
    if (isActiveAndEnabled()) world.RegisterCollider(*this);
}

void Collider::SetBounciness(float bounciness) {
    if (!std::isfinite(bounciness)) {
        Log::Warning("collider on '" + gameObject().name() + "': bounciness is not a finite number; kept as it was");
        return;
    }
    // Clamped before the comparison, so setting 1.5 on a collider already at 1 changes nothing.
    bounciness = std::clamp(bounciness, 0.f, 1.f);
    if (bounciness == bounciness_) return;
    bounciness_ = bounciness;
    ShapeChanged();
}

void Collider::SetOffset(Vec2 offset) {
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) {
        Log::Warning("collider on '" + gameObject().name() + "': offset is not a finite number; kept as it was");
        return;
    }
    if (offset == offset_) return;
    offset_ = offset;
    ShapeChanged();
}

std::vector<ColliderShape> Collider::LocalShapes() const {
    std::vector<ColliderShape> shapes;
    AppendLocalShapes(shapes);
    return shapes;
}

Bounds2D Collider::bounds() const {
    const Transform& t = transform();
    const Vec3 s = t.lossyScale();
    const float maxScale = std::max(std::fabs(s.x), std::fabs(s.y));
    // Starts inside out, so the first point grown sets both corners; a collider without pieces
    // leaves it so, which the test after the loop detects.
    Vec2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    auto grow = [&](Vec2 p, float r) {
        lo = {std::min(lo.x, p.x - r), std::min(lo.y, p.y - r)};
        hi = {std::max(hi.x, p.x + r), std::max(hi.y, p.y + r)};
    };
    for (const ColliderShape& shape : LocalShapes()) {
        if (shape.kind == ColliderShape::Kind::Circle) {
            // Only the centre is transformed; the radius takes the larger scale, so 0.5 at scale
            // (2, 3) reaches 1.5 each way.
            grow(t.TransformPoint(shape.center), std::fabs(shape.radius) * maxScale);
        } else {
            for (const Vec2& p : shape.points) grow(t.TransformPoint(p), 0.f);
        }
    }
    // No pieces: an empty box at the offset's world point.
    if (lo.x > hi.x) return {t.TransformPoint(offset_), {}};
    return Bounds2D::FromMinMax(lo, hi);
}

Rigidbody2D* Collider::attachedBody() const {
    // The stored body counts only while registered and not marked for reattachment; otherwise the
    // search starts at the own object and climbs, so the nearest enabled body wins.
    if (registered_ && !attachDirty_) return body_.Get();
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        for (Rigidbody2D* body : o->GetComponents<Rigidbody2D>()) {
            if (body->isActiveAndEnabled()) return body;
        }
    }
    return nullptr;
}

bool Collider::OverlapPoint(Vec2 worldPoint) {
    if (!registered_) return false;
    // Brings pending changes into the fixtures before they are tested.
    runtime().System<PhysicsWorld>().SyncComponents();
    const b2Vec2 p{worldPoint.x, worldPoint.y};
    for (const b2Fixture* f : fixtures_) {
        if (f->TestPoint(p)) return true;
    }
    return false;
}

void Collider::OnEnable() { runtime().System<PhysicsWorld>().RegisterCollider(*this); }
void Collider::OnDisable() { runtime().System<PhysicsWorld>().UnregisterCollider(*this); }
void Collider::OnDestroy() {
    // OnDisable may already have unregistered it.
    if (registered_) runtime().System<PhysicsWorld>().UnregisterCollider(*this);
}

}  // namespace engine
