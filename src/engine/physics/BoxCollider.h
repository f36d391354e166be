#pragma once
// A rectangle collider centred on the offset, `size` wide and high in the
// object's local units.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(Vec2 size) : size_(size) {}

    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);

protected:
    void AppendLocalShapes(std::vector<ColliderShape>& out) const override;

private:
    Vec2 size_{1.f, 1.f};
};

}  // namespace engine
