#pragma once
// Random numbers: one shared source plus per-object generators.
// With a fixed seed (--seed N, and always in tests) every draw is repeatable.

#include <cstdint>
#include <optional>
#include <random>

#include "engine/core/Math.h"

namespace engine {

class RandomGenerator {
public:
    explicit RandomGenerator(uint64_t seed) : engine_(seed) {}
    // Float in [min, max], both ends included.
    float Range(float min, float max);
    // Integer in [min, max), the end excluded; min when the range is empty.
    int Range(int min, int max);
    // Float in [0, 1].
    float Value() { return Range(0.f, 1.f); }
    // A point inside the unit sphere.
    Vec3 InsideUnitSphere();
    Vec2 InsideUnitCircle();

private:
    std::mt19937_64 engine_;
};

class RandomService {
public:
    explicit RandomService(std::optional<uint64_t> seed);
    RandomGenerator& Shared() { return shared_; }
    // A new generator for one object: seeded from the clock, or derived from the
    // fixed seed in a repeatable way.
    RandomGenerator MakeGenerator();
    bool IsSeeded() const { return seed_.has_value(); }
    // Starts every draw over from `seed`, as a runtime made with it would:
    // a run recorded from this point replays from the same seed.
    void Reseed(uint64_t seed);

private:
    std::optional<uint64_t> seed_;
    RandomGenerator shared_;
    uint64_t derived_ = 0;
};

// Shortcuts to the current runtime's shared source.
namespace Random {
float Range(float min, float max);
int Range(int min, int max);
float Value();
Vec3 InsideUnitSphere();
RandomGenerator MakeGenerator();
}  // namespace Random

}  // namespace engine
