#pragma once
// The piece of ground on the level-selection playground: a pared-down twin
// of the level ground. It carves a round hole into a copy of its picture for
// every explosion that touches it and rebuilds its solid collider from the
// new picture, so bombs fall through the holes; nothing is counted.

#include <cstdint>
#include <memory>
#include <optional>

#include "bombs/GroundMapping.h"
#include "bombs/PixelPoint.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/core/Template.h"

namespace engine {
class CircleCollider;
class Image;
class SpriteRenderer;
}  // namespace engine

namespace zb {

class LevelSelectionGround : public engine::Component, public MappedGround<LevelSelectionGround> {
public:
    static constexpr float kPixelsPerUnit = 50.f;
    static constexpr float kWaitBeforeCarving = 0.01f;

    // --- set on the scene ---------------------------------------------------------
    std::shared_ptr<const engine::Image> baseTexture;  // never changed
    std::optional<engine::Template> efectoTrozos;      // debris burst, one per hole

    // WidthWorld, HeightWorld, WidthPixel, HeightPixel and World2Pixel come
    // from MappedGround.
    void UpdateTexture();
    engine::Sequence MakeAHole(engine::Ref<engine::CircleCollider> col);

    const std::shared_ptr<engine::Image>& workingImage() const { return cloneTexture; }

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    friend class MappedGround<LevelSelectionGround>;
    engine::Vec2 DrawnSize() const;
    // Replaces the polygon collider by one shaped by the current sprite.
    void RebuildCollider();

    std::shared_ptr<engine::Image> cloneTexture;
    engine::Ref<engine::SpriteRenderer> sr;
};

}  // namespace zb
