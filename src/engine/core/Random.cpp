/*
 * Draws numbers and points from a 64-bit Mersenne Twister, and picks the generator that serves
 * them. The free functions go to the current runtime's service, or to a clock-seeded fallback when
 * no runtime is current. Each draw advances the shared generator, so with a fixed seed the order
 * of calls decides the results.
 */
#include "engine/core/Random.h"

#include <chrono>

#include "engine/core/Runtime.h"

namespace engine {

float RandomGenerator::Range(float min, float max) {
    // Written as a negation so that a NaN bound also returns here.
    if (!(max > min)) return min;
    // uniform_real_distribution excludes its end; widen to the next float so
    // that max itself can come out.
    std::uniform_real_distribution<float> dist(min, std::nextafter(max, max + 1.f));
    return std::min(dist(engine_), max);
}

int RandomGenerator::Range(int min, int max) {
    if (max <= min) return min;
    // This distribution includes both ends, hence max - 1: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> dist(min, max - 1);
    return dist(engine_);
}

Vec3 RandomGenerator::InsideUnitSphere() {
    // Points of the enclosing cube outside the sphere are drawn again, which keeps the density
    // even; about half are accepted.
    for (;;) {
        const Vec3 p{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.f) return p;
    }
}

Vec2 RandomGenerator::InsideUnitCircle() {
    for (;;) {
        const Vec2 p{Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (p.SqrLength() <= 1.f) return p;
    }
}

namespace {
uint64_t ClockSeed() {
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}
}  // namespace

RandomService::RandomService(std::optional<uint64_t> seed) : seed_(seed), shared_(seed ? *seed : ClockSeed()) {}

void RandomService::Reseed(uint64_t seed) {
    seed_ = seed;
    shared_ = RandomGenerator(seed);
    // Restarts the numbering, so the next generators made repeat those of a fresh service with
    // this seed.
    derived_ = 0;
}

RandomGenerator RandomService::MakeGenerator() {
    ++derived_;
    if (seed_) return RandomGenerator(*seed_ * 6364136223846793005ULL + derived_ * 1442695040888963407ULL);
    // The counter separates generators made within the same clock tick.
    return RandomGenerator(ClockSeed() + derived_);
}

namespace {
RandomService& Service() {
    if (Runtime* rt = Runtime::Current()) return rt->random();
    static RandomService fallback(std::nullopt);
    return fallback;
}
}  // namespace

namespace Random {
float Range(float min, float max) { return Service().Shared().Range(min, max); }
int Range(int min, int max) { return Service().Shared().Range(min, max); }
float Value() { return Service().Shared().Value(); }
Vec3 InsideUnitSphere() { return Service().Shared().InsideUnitSphere(); }
RandomGenerator MakeGenerator() { return Service().MakeGenerator(); }
}  // namespace Random

}  // namespace engine
