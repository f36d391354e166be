#pragma once
// A circle collider. Its world radius is `radius` times the larger absolute
// component of the object's world scale.

#include "engine/physics/Collider.h"

namespace engine {

class CircleCollider : public Collider {
public:
    CircleCollider() = default;
    explicit CircleCollider(float radius) : radius_(radius) {}

    float radius() const { return radius_; }
    void SetRadius(float radius);
    // The world radius now.
    float worldRadius() const;

protected:
    void AppendLocalShapes(std::vector<ColliderShape>& out) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
