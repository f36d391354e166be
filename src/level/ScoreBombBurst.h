#pragma once
// The burst that replaces a remaining-bomb icon on the success panel: it
// shows its frames one after another on the interface image of its object,
// in unscaled time (the game is frozen while the panel shows), then hides.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace engine {
class Sprite;
}

namespace zb {

class ScoreBombBurst : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::Sprite>> frames;
    float frameTime = 0.06f;  // seconds of unscaled time per frame

    void OnEnable() override;

private:
    engine::Sequence Play();
};

}  // namespace zb
