/*
 * Keeps the live particles in one vector and advances, spawns and draws them. Update runs
 * Simulate, which moves and ages the particles, drops the dead and only then emits due bursts, so
 * a new particle first moves on the following step. Play and Stop steer emission through playing_
 * and the nextBurst_ index. Simulate raises finished_ when an effect runs out, and Update acts on
 * it and clears it. Draw and bounds both take sizes from SizeOf, so the box follows the quads as
 * drawn.
 */
#include "engine/graphics/ParticleSystem.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/graphics/DrawList.h"
#include "engine/graphics/Texture.h"

namespace engine {

namespace {

// Bursts in time order, so emission can walk them with one index.
void SortBursts(std::vector<ParticleBurst>& bursts) {
    // A stable sort keeps bursts with equal times in the order they were listed.
    std::stable_sort(bursts.begin(), bursts.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

void ParticleSystem::SetStartColor(Color color) {
    startColor_ = {math::Clamp01(color.r), math::Clamp01(color.g), math::Clamp01(color.b), math::Clamp01(color.a)};
}

void ParticleSystem::Awake() {
    Renderer::Awake();
    random_ = std::make_unique<RandomGenerator>(runtime().random().MakeGenerator());
}

void ParticleSystem::OnEnable() {
    if (settings.playOnEnable) Play();
}

void ParticleSystem::OnDisable() { Stop(true); }

void ParticleSystem::Play() {
    // Simulate stops at the first burst that is not yet due, so an unsorted list would hold back
    // earlier bursts behind later ones.
    SortBursts(settings.bursts);
    elapsed_ = 0.f;
    nextBurst_ = 0;
    playing_ = true;
    // Drops an end that Update has not yet seen, which could otherwise destroy the object just as
    // it restarts.
    finished_ = false;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    // With playing_ off, Simulate never reaches the code that sets finished_, so stopping an
    // effect does not itself trigger destroyWhenDone.
    nextBurst_ = settings.bursts.size();
    if (clear) particles_.clear();
}

void ParticleSystem::Update() {
    Simulate(runtime().time().deltaTime);
    if (finished_ && settings.destroyWhenDone) runtime().Destroy(gameObject());
    finished_ = false;
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0.f) dt = 0.f;
    for (Particle& p : particles_) {
        // Velocity changes before position: from rest with gravity -9.81 and dt 0.1, it becomes
        // -0.981 and the particle already falls 0.0981 in this step.
        p.velocity += settings.gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.angularSpeed * dt;
        p.age += dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (playing_) {
        elapsed_ += dt;
        // Bursts are due at their time; the first one goes out on the first
        // tick after playing starts, which lets a fresh copy get its start
        // colour before anything is emitted.
        while (nextBurst_ < settings.bursts.size() && settings.bursts[nextBurst_].time <= elapsed_) {
            // A long step can release several bursts: with times 0, 0.5 and 1 and elapsed_ at 0.6,
            // the first two go out together.
            Emit(settings.bursts[nextBurst_].count);
            ++nextBurst_;
        }
        // Both conditions matter: between two bursts there may be no living particle while the
        // effect still has more to emit.
        if (nextBurst_ >= settings.bursts.size() && particles_.empty()) {
            playing_ = false;
            finished_ = true;
        }
    }
}

void ParticleSystem::Emit(int count) {
    // Covers emission before Awake has made the generator.
    if (!random_) random_ = std::make_unique<RandomGenerator>(runtime().random().MakeGenerator());
    RandomGenerator& rng = *random_;
    const Vec2 origin = transform().position().xy();
    const float baseAngle = settings.direction + transform().rotation();
    for (int i = 0; i < count; ++i) {
        Particle p;
        const Vec2 offset = settings.emitRadius > 0.f
                                ? math::Rotate({rng.Range(0.f, settings.emitRadius), 0.f}, rng.Range(0.f, 360.f))
                                : Vec2{};
        p.position = origin + offset;
        // With direction 90, spread 60 and an unrotated object, angles run from 60 to 120 degrees.
        const float angle = baseAngle + rng.Range(-0.5f, 0.5f) * settings.spread;
        p.velocity = math::Rotate({1.f, 0.f}, angle) * rng.Range(settings.speed.min, settings.speed.max);
        // The floor keeps SizeOf and ColorOf from dividing by zero.
        p.lifetime = std::max(rng.Range(settings.lifetime.min, settings.lifetime.max), 1e-3f);
        p.size = std::max(rng.Range(settings.startSize.min, settings.startSize.max), 0.f);
        p.rotation = rng.Range(settings.startRotation.min, settings.startRotation.max);
        p.angularSpeed = rng.Range(settings.angularSpeed.min, settings.angularSpeed.max);
        // Copied at emission, so a later SetStartColor affects only particles emitted after it.
        p.color = startColor_;
        particles_.push_back(p);
    }
}

float ParticleSystem::SizeOf(const Particle& p) const {
    // With size 0.2 and endSize 0.5, a particle halfway through its life is scaled by 0.75 and
    // drawn at 0.15.
    return p.size * math::Lerp(1.f, settings.endSize, math::Clamp01(p.age / p.lifetime));
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    const float t = math::Clamp01(p.age / p.lifetime);
    return Multiply(p.color, Color::Lerp(settings.startColorOverLife, settings.endColorOverLife, t));
}

void ParticleSystem::Draw(DrawList& list) {
    if (particles_.empty()) return;
    Texture* texture = nullptr;
    std::array<Vec2, 4> uv{Vec2{0.f, 0.f}, Vec2{0.f, 1.f}, Vec2{1.f, 1.f}, Vec2{1.f, 0.f}};
    if (settings.sprite) {
        texture = list.TextureFor(settings.sprite->image());
        if (texture) {
            // Turns the sprite's pixel rectangle into fractions of the texture: x 16 and width 32
            // in a 64 pixel texture give u from 0.25 to 0.75.
            const Rect& r = settings.sprite->rect();
            const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
            uv = {Vec2{r.x / w, r.y / h}, Vec2{r.x / w, (r.y + r.height) / h},
                  Vec2{(r.x + r.width) / w, (r.y + r.height) / h}, Vec2{(r.x + r.width) / w, r.y / h}};
        }
    }
    for (const Particle& p : particles_) {
        const float half = SizeOf(p) * 0.5f;
        if (half <= 0.f) continue;
        const Vec2 a = math::Rotate({half, 0.f}, p.rotation);
        // b is a turned by a quarter circle, so the sums below give the corners in the same order
        // as uv.
        const Vec2 b{-a.y, a.x};
        list.AddQuad(texture, {p.position - a - b, p.position - a + b, p.position + a + b, p.position + a - b}, uv,
                     ColorOf(p));
    }
}

Rect ParticleSystem::bounds() const {
    const Vec2 here = transform().position().xy();
    if (particles_.empty()) return {here.x, here.y, 0.f, 0.f};
    Vec2 lo = particles_[0].position, hi = lo;
    for (const Particle& p : particles_) {
        // Using the half diagonal in both directions covers the quad at whatever rotation it has.
        const float r = SizeOf(p) * 0.7072f;  // half the diagonal of the quad
        lo = {std::min(lo.x, p.position.x - r), std::min(lo.y, p.position.y - r)};
        hi = {std::max(hi.x, p.position.x + r), std::max(hi.y, p.position.y + r)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace engine
