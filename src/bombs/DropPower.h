#pragma once
// The purple bomb's power: each tap on the play area while it flies high
// enough drops one of its mini purple bombs (MiniPurpleBomb) where it is and
// hides one of the marks on its picture, up to as many as it has marks. The
// count starts again whenever a purple bomb comes first in the queue.

#include <cstdint>
#include <memory>
#include <optional>

#include "bombs/BombPowerBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"

namespace engine {
class AudioClip;
}

namespace zb {

class DropPower : public BombPowerBehaviour {
public:
    // A purple bomb drops its minis only above this local height (world y -2.2).
    static constexpr float kPurpleDropAboveLocalY = 80.f;

    BombKind kind() const override { return BombKind::Purple; }

    void OnPlayAreaPress(Bomb& bomb) override;
    void BombComesFirst(engine::GameObject&) override { miniPBLaunched = 0; }

    void OnPointerDownPurpleBomb(Bomb& bomb);

    // --- set by the template row -------------------------------------------------
    std::optional<engine::Template> miniPurpleBombPrefab;
    std::shared_ptr<const engine::AudioClip> purplePowerSfx;  // a drop

    // --- state --------------------------------------------------------------------
    engine::Ref<engine::GameObject> miniPurpleBombClone;  // the mini dropped last
    int32_t miniPBLaunched = 0;
    engine::Ref<engine::GameObject> purpleBombAnimator;  // the dropping bomb's picture
};

}  // namespace zb
