#pragma once
// The little life of a backdrop: a picture that drifts sideways across the
// view, coming back in on the other side once it has left it, and may
// twinkle (its opacity rising and falling). Moved every frame in game time,
// so a paused game holds its sky still and fixed steps give the same sky
// on every run.

#include "engine/core/Component.h"

namespace zb {

class SkyMotion : public engine::Component {
public:
    // --- set when the backdrop is built -------------------------------------
    float startX = 0.f;         // world x of the picture's centre at time 0
    float wrapLeft = 0.f;       // the centre re-enters at wrapRight after passing wrapLeft
    float wrapRight = 0.f;      // (and the other way round when drifting left)
    float drift = 0.f;          // world units per second, positive to the right
    float twinklePeriod = 0.f;  // seconds for one twinkle; 0: steady
    float twinklePhase = 0.f;   // 0..1 of the twinkle at time 0

    // Where the centre stands and how opaque the picture is after `seconds`.
    float XAt(float seconds) const;
    float AlphaAt(float seconds) const;

    void Start() override;
    void Update() override;

private:
    void Apply();
    float elapsed_ = 0.f;
};

}  // namespace zb
