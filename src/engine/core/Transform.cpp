/*
 * Composes 2D world placement on demand by walking up the parents; no world value is cached, so a
 * parent's change shows in the next read. Local setters store a value and stamp the transform; the
 * world setters convert through the parent first and then go through the local ones.
 */
#include "engine/core/Transform.h"

#include <atomic>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Shared by all transforms, so a new stamp exceeds every earlier one and the maximum in WorldStamp
// grows whichever ancestor changed. With a counter per object, a change to a low one could stay
// hidden.
std::atomic<uint64_t> g_transformStamp{0};
}

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::Touch() { stamp_ = ++g_transformStamp; }

uint64_t Transform::WorldStamp() const {
    uint64_t s = stamp_;
    for (const Transform* p = parent(); p; p = p->parent()) s = std::max(s, p->stamp_);
    return s;
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Touch();
}

void Transform::SetLocalEulerAngles(Vec3 e) {
    localEuler_ = e;
    Touch();
}

void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    Touch();
}

void Transform::SetLocalRotation(float degrees) {
    localEuler_.z = degrees;
    Touch();
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* p = parent(); p; p = p->parent()) s = Vec3::Scale(s, p->localScale_);
    return s;
}

float Transform::rotation() const {
    float r = localEuler_.z;
    for (const Transform* p = parent(); p; p = p->parent()) r += p->localEuler_.z;
    return r;
}

Vec3 Transform::eulerAngles() const { return {localEuler_.x, localEuler_.y, rotation()}; }

// Scale comes first, then rotation, then the offset. With scale 2, rotation 180 and position (10,
// 0), local (1, 0) becomes (2, 0), then (-2, 0), then (8, 0).
Vec2 Transform::TransformPoint(Vec2 local) const {
    const Vec3 s = lossyScale();
    const Vec2 scaled{local.x * s.x, local.y * s.y};
    return position().xy() + math::Rotate(scaled, rotation());
}

// Undoes TransformPoint in reverse order. An axis scaled to zero has no inverse and gives 0
// instead of dividing by zero.
Vec2 Transform::InverseTransformPoint(Vec2 world) const {
    const Vec3 s = lossyScale();
    const Vec2 unrotated = math::Rotate(world - position().xy(), -rotation());
    return {s.x != 0.f ? unrotated.x / s.x : 0.f, s.y != 0.f ? unrotated.y / s.y : 0.f};
}

Vec2 Transform::TransformDirection(Vec2 local) const { return math::Rotate(local, rotation()); }
Vec2 Transform::up() const { return TransformDirection({0.f, 1.f}); }
Vec2 Transform::right() const { return TransformDirection({1.f, 0.f}); }

Vec3 Transform::position() const {
    const Transform* p = parent();
    if (!p) return localPosition_;
    const Vec2 xy = p->TransformPoint(localPosition_.xy());
    return {xy.x, xy.y, p->position().z + localPosition_.z};
}

void Transform::SetPosition(Vec3 world) {
    const Transform* p = parent();
    if (!p) {
        SetLocalPosition(world);
        return;
    }
    const Vec2 local = p->InverseTransformPoint(world.xy());
    // Depth is a plain offset from the parent, neither scaled nor rotated, to match position().
    SetLocalPosition({local.x, local.y, world.z - p->position().z});
}

void Transform::SetRotation(float worldDegrees) {
    const Transform* p = parent();
    SetLocalRotation(p ? worldDegrees - p->rotation() : worldDegrees);
}

}  // namespace engine
