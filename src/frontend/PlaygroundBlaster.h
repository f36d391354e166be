#pragma once
// A tap on the playground's ground sets off a blast where it landed: an
// object tagged "Explosion" with a circle trigger, which the ground carves.

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Template.h"

namespace zb {

class PlaygroundBlaster : public engine::Component {
public:
    std::optional<engine::Template> explosion;  // set on the scene

    void OnPointerDown(const engine::PointerEvent& event) override;
};

}  // namespace zb
