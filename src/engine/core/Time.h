#pragma once
// Game time as the frame loop keeps it.

#include <cstdint>

namespace engine {

struct Time {
    static constexpr float kFixedDeltaTime = 0.02f;  // one physics step
    static constexpr float kDeterministicFrame = 1.f / 60.f;

    float timeScale = 1.f;          // 0 freezes scaled time, physics and scaled waits
    float deltaTime = 0.f;          // scaled length of the current frame
    float unscaledDeltaTime = 0.f;  // real length of the current frame
    double time = 0.0;              // scaled seconds since start
    double unscaledTime = 0.0;      // real seconds since start
    double fixedTime = 0.0;         // scaled time of the last physics step
    uint64_t frameCount = 0;        // frames begun so far
    uint64_t fixedStepCount = 0;    // physics steps run so far
    bool inFixedStep = false;       // true while fixed ticks and physics run

    // The current frame's time step as a behaviour should use it: the fixed
    // step inside fixed ticks, the frame's scaled length otherwise.
    float Delta() const { return inFixedStep ? kFixedDeltaTime : deltaTime; }
};

}  // namespace engine
