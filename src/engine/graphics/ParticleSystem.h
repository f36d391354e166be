#pragma once
// A one-shot particle effect: bursts of quads thrown out from the object's
// position, each with its own lifetime, speed and size, pulled by gravity,
// shrinking or growing and changing colour over its life, drawn in world
// space (they do not follow the object once emitted). Playing starts when
// the renderer is enabled (with `playOnEnable`) or on Play(); the effect
// stops by itself once every burst has been emitted and every particle has
// died, and can then remove its own object. It runs in game time.
//
// The colour of a particle is the start colour (set per copy of an effect,
// for example to the colour of the ground that was hit) times the colour
// over life at its age.

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Sprite.h"

namespace engine {

struct FloatRange {
    float min = 0.f;
    float max = 0.f;
};

struct ParticleBurst {
    float time = 0.f;  // seconds after the start of playing
    int count = 10;
};

struct ParticleSettings {
    std::vector<ParticleBurst> bursts{{0.f, 20}};
    FloatRange lifetime{0.5f, 1.f};      // seconds
    FloatRange speed{1.f, 3.f};          // world units per second
    float direction = 90.f;              // centre of the emission cone, degrees, in the object's frame
    float spread = 360.f;                // width of the cone, degrees
    float emitRadius = 0.f;              // particles start anywhere in this disc
    Vec2 gravity{0.f, -9.81f};           // world units per second squared
    FloatRange startSize{0.1f, 0.2f};    // side of the quad, world units
    float endSize = 0.f;                 // size at the end of life, times the start size
    FloatRange startRotation{0.f, 0.f};  // degrees
    FloatRange angularSpeed{0.f, 0.f};   // degrees per second
    Color startColorOverLife = Color::White();
    Color endColorOverLife = {1.f, 1.f, 1.f, 0.f};
    std::shared_ptr<const Sprite> sprite;  // none: plain coloured quads
    bool playOnEnable = true;
    bool destroyWhenDone = false;
};

class ParticleSystem : public Renderer {
public:
    ParticleSystem() = default;
    explicit ParticleSystem(ParticleSettings settings) : settings(std::move(settings)) {}

    ParticleSettings settings;

    Color startColor() const { return startColor_; }
    // Channels are clamped into 0..1 (a colour with alpha raised past 1 is
    // fully opaque).
    void SetStartColor(Color color);

    // Starts emitting from the first burst again (living particles stay).
    void Play();
    // Stops emitting; with `clear` the living particles go too.
    void Stop(bool clear = false);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && nextBurst_ < settings.bursts.size(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0.f;
        float lifetime = 1.f;
        float size = 0.1f;
        float rotation = 0.f;
        float angularSpeed = 0.f;
        Color color;
    };
    const std::vector<Particle>& particles() const { return particles_; }
    // Size and colour of a particle as drawn now.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

    // Advances the effect by `dt` seconds; called by Update with the
    // frame's game time.
    void Simulate(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Draw(DrawList& list) override;
    Rect bounds() const override;

private:
    void Emit(int count);

    std::vector<Particle> particles_;
    std::unique_ptr<RandomGenerator> random_;
    Color startColor_ = Color::White();
    float elapsed_ = 0.f;
    std::size_t nextBurst_ = 0;
    bool playing_ = false;
    bool finished_ = false;  // ran to its end since the last tick
};

}  // namespace engine
