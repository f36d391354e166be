#pragma once
// The platform of the level-selection playground: it spawns a few bombs
// above itself and keeps them bouncing, pushing strays back to the middle.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"

namespace zb {

class LevelSelectionPlatform : public engine::Component {
public:
    // Local spawn area and the least horizontal gap between two bombs.
    static constexpr float kSpawnMinX = -100.f, kSpawnMaxX = 100.f;
    static constexpr float kSpawnMinY = -60.f, kSpawnMaxY = -10.f;
    static constexpr float kMinGap = 25.f;
    // Draws before giving up on a free place (the gap rule cannot be met for
    // more than four bombs); the last draw is then taken as it is.
    static constexpr int kMaxPlacementDraws = 1000;
    static constexpr float kStrayX = 1.7f;

    // --- set on the scene: each carries a 2D body; bouncing ones are tagged "Bomb".
    std::vector<engine::Template> levelSelectionBombsPrefab;

    const std::vector<engine::Ref<engine::GameObject>>& spawned() const { return bombs; }

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    engine::Vec3 FindNewPos(const engine::GameObject& bombClone) const;

private:
    std::vector<engine::Ref<engine::GameObject>> bombs;
};

}  // namespace zb
