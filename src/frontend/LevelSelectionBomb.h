#pragma once
// A bomb of the level-selection playground: a bump sound at each collision.

#include <memory>

#include "engine/core/Component.h"

namespace engine {
class AudioClip;
}

namespace zb {

class LevelSelectionBomb : public engine::Component {
public:
    static constexpr float kHitVolume = 0.05f;

    std::shared_ptr<const engine::AudioClip> hitSfx;

    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace zb
