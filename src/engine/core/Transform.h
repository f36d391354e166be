#pragma once
// Position, rotation and scale of a game object relative to its parent.
//
// Rotation is kept as Euler angles in degrees. The game is 2D: world values
// compose the z rotation and the scale through the parents (the lossy scale is
// the product of the local scales); the x and y angles are stored but take no
// part in the composition.

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;

    Vec3 localPosition() const { return localPosition_; }
    Vec3 localEulerAngles() const { return localEuler_; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p);
    void SetLocalEulerAngles(Vec3 e);
    void SetLocalScale(Vec3 s);
    float localRotation() const { return localEuler_.z; }
    void SetLocalRotation(float degrees);

    Vec3 position() const;
    void SetPosition(Vec3 world);
    // World z rotation in degrees.
    float rotation() const;
    void SetRotation(float worldDegrees);
    Vec3 eulerAngles() const;
    Vec3 lossyScale() const;

    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 world) const;
    Vec2 TransformDirection(Vec2 local) const;
    Vec2 up() const;
    Vec2 right() const;

    void Translate(Vec3 delta) { SetPosition(position() + delta); }

    // Grows whenever this transform or one of its parents changes (or the
    // object changes parent); physics uses it to notice moved colliders.
    uint64_t WorldStamp() const;

private:
    friend class GameObject;
    void Touch();

    GameObject* owner_;
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_{1.f, 1.f, 1.f};
    uint64_t stamp_ = 0;
};

}  // namespace engine
