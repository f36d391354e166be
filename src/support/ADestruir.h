#pragma once
// Removes its scene object `lifeTime` seconds of game time after its first
// frame. The destruction is scheduled with the engine once and goes ahead
// even if the object is deactivated meanwhile.

#include "engine/core/Component.h"

namespace zb {

class ADestruir : public engine::Component {
public:
    float lifeTime = 1.f;

    void Start() override;
};

}  // namespace zb
