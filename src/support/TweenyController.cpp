/*
 * Plays moves, scale pulses, spins, image rolls and alpha fades as coroutines. An instance picks
 * its effect in ExecuteEffect, and a repeating move, pulse or spin ends by starting a fresh
 * sequence of itself, so settings are read anew for the next run. These effects keep their
 * progress in the component's property records, so two runs of the same effect at once would write
 * the same fields. The FromCode operations instead hold a Ref to their target and keep progress in
 * local variables, independent of any component. A tween writes the start value, derives a step
 * from speed and distance, zeroes t, then awaits TweenLeg.
 */
#include "support/TweenyController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextOutline.h"
#include "support/SoundManager.h"
#include "support/TweenLeg.h"

namespace zb {

using engine::Vec2;
using engine::Vec3;

namespace {

// The z component becomes 0, for scales as well as positions: moves put the object at local z 0,
// and pulses set its z scale to 0.
Vec3 Flat(Vec2 v) { return {v.x, v.y, 0.f}; }

constexpr float kImageChangeVolume = 0.7f;
constexpr float kRollEndVolume = 1.f;

void PlaySfx(const SoundManager::Clip& clip, float volume) {
    if (!clip) return;
    if (SoundManager* sound = SoundManager::soundManager()) sound->playSfx(clip, volume);
}

// --- alpha of the faded things ----------------------------------------------

float AlphaOf(const engine::SpriteRenderer& sr) { return sr.color().a; }
// AlphaFade picks its AlphaOf and SetAlpha overloads by target type. Overloads for a new type must
// stand above that template: the targets live in engine namespaces, so argument-dependent lookup
// would not find later ones here.
void SetAlpha(engine::SpriteRenderer& sr, float alpha) { sr.SetColor({1.f, 1.f, 1.f, alpha}); }

float AlphaOf(const engine::ui::Text& text) { return text.color().a; }
void SetAlpha(engine::ui::Text& text, float alpha) { text.SetColor({1.f, 1.f, 1.f, alpha}); }

float AlphaOf(const engine::ui::TextOutline& outline) { return outline.effectColor.a; }
void SetAlpha(engine::ui::TextOutline& outline, float alpha) { outline.effectColor.a = alpha; }

// Writes lerp(start alpha, aValue, t) once per drawn frame while t, grown by
// the unscaled frame time / aTime after each frame, stays below 1.
template <typename Target> engine::Sequence AlphaFade(engine::Ref<Target> target, float aValue, float aTime) {
    const Target* first = target.Get();
    if (!first) co_return;
    // Read once, so the lerp keeps a fixed starting point although each pass overwrites the alpha.
    const float alpha0 = AlphaOf(*first);
    float t = 0.f;
    for (;;) {
        // Fetched again on each pass, because the target may have been destroyed during the wait.
        Target* faded = target.Get();
        if (!faded) co_return;
        SetAlpha(*faded, engine::math::LerpClamped(alpha0, aValue, t));
        co_await engine::Wait::NextFrame();
        const engine::Runtime* runtime = engine::Runtime::Current();
        if (!runtime || aTime <= 0.f) co_return;  // no time to fade over: done after one frame
        // With aTime 1 and frames of 0.25 s, t takes the values 0, 0.25, 0.5 and 0.75; a fade from
        // 1 to 0 therefore ends with alpha 0.25.
        t += runtime->time().unscaledDeltaTime / aTime;
        if (!(t < 1.f)) co_return;
    }
}

}  // namespace

// ---------------------------------------------------------------- start rules

void TweenyController::OnEnable() {
    if (commonEffectProps.onEnable) ExecuteEffect();
}

void TweenyController::Start() {
    if (commonEffectProps.onStart) ExecuteEffect();
}

void TweenyController::ExecuteEffect() {
    switch (tweenyEffectsName) {
        case TweenyEffectsName::NONE: break;
        case TweenyEffectsName::MOVE: StartSequence(MoveEffect()); break;
        case TweenyEffectsName::SCALE: StartSequence(ScaleEffect()); break;
        case TweenyEffectsName::SCALE_AND_ROTATE:
            // The two sequences run side by side on separate property records, so their t and step
            // do not collide. When a non-looping pulse deactivates the object, the spin stops with
            // it.
            StartSequence(ScaleEffect());
            StartSequence(RotateEffect());
            break;
        case TweenyEffectsName::CHANGE_IMAGES: StartSequence(ChangeImagesEffect()); break;
    }
}

// ---------------------------------------------------------------- instance effects

engine::Sequence TweenyController::MoveEffect() {
    MoveEffectProps& p = moveEffectProps;
    const engine::Ref<engine::GameObject> self(gameObject());
    WriteTweenedProperty(gameObject(), TweenedProperty::LocalPosition, Flat(p.startPosition));
    p.step = TweenStep(p.speed, (p.startPosition - p.endPosition).Length());
    p.t = 0.f;
    co_await TweenLeg(self, TweenedProperty::LocalPosition, Flat(p.startPosition), Flat(p.endPosition), p.step, &p.t);
    // Puts the object exactly on the end position, whatever the last step of the leg left.
    WriteTweenedProperty(gameObject(), TweenedProperty::LocalPosition, Flat(p.endPosition));
    // `loop` is read at the end of the run, so clearing it during a move makes that move the last
    // one.
    if (!commonEffectProps.loop) {
        gameObject().SetActive(false);
        co_return;
    }
    co_await engine::Wait::Seconds(p.interval);
    StartSequence(MoveEffect());
}

engine::Sequence TweenyController::ScaleEffect() {
    ScaleEffectProps& p = scaleEffectProps;
    const engine::Ref<engine::GameObject> self(gameObject());
    WriteTweenedProperty(gameObject(), TweenedProperty::LocalScale, Flat(p.minScale));
    // One draw serves both axes: with maxScale (1, 2) and a draw of 0.1 the peak is (1.1, 2.1).
    p.randomMaxScale = engine::Random::Range(-p.offsetMaxScale, p.offsetMaxScale);
    p.finalMaxScale = {p.maxScale.x + p.randomMaxScale, p.maxScale.y + p.randomMaxScale};
    // A speed of 2 with offsetSpeed 0.5 gives a run between 1.5 and 2.5.
    p.finalSpeed = p.speed + engine::Random::Range(-p.offsetSpeed, p.offsetSpeed);
    // The distance is the nominal one (to maxScale), whatever this run's peak.
    p.step = TweenStep(p.finalSpeed, (p.minScale - p.maxScale).Length());
    p.t = 0.f;
    co_await TweenLeg(self, TweenedProperty::LocalScale, Flat(p.minScale), Flat(p.finalMaxScale), p.step, &p.t);
    WriteTweenedProperty(gameObject(), TweenedProperty::LocalScale, Flat(p.finalMaxScale));
    if (p.returnToMinScale) {
        co_await engine::Wait::Seconds(p.delayToReturnToMinScale);
        // The way up has advanced t, so it must go back to 0 before the second leg. The step is
        // reused, which gives the shrink the same pace as the growth.
        p.t = 0.f;
        co_await TweenLeg(self, TweenedProperty::LocalScale, Flat(p.finalMaxScale), Flat(p.minScale), p.step, &p.t);
        WriteTweenedProperty(gameObject(), TweenedProperty::LocalScale, Flat(p.minScale));
    }
    // Tested before enabled(), so a non-looping pulse deactivates its object even if the behaviour
    // was disabled meanwhile.
    if (!commonEffectProps.loop) {
        gameObject().SetActive(false);
        co_return;
    }
    if (!enabled()) co_return;  // switched off: this run ends, the object stays
    co_await engine::Wait::Seconds(p.timeToRestart);
    StartSequence(ScaleEffect());
}

engine::Sequence TweenyController::RotateEffect() {
    RotateEffectProps& p = rotateEffectProps;
    const engine::Ref<engine::GameObject> self(gameObject());
    WriteTweenedProperty(gameObject(), TweenedProperty::LocalEulerAngles, p.startQuaternion);
    p.finalSpeed = p.speed + engine::Random::Range(-p.offsetSpeed, p.offsetSpeed);
    // The distance is taken on the raw angles: from (0, 0, 0) to (0, 0, 360) it is 360, a full
    // turn, not zero.
    p.step = TweenStep(p.finalSpeed, (p.startQuaternion - p.endQuaternion).Length());
    p.t = 0.f;
    co_await TweenLeg(self, TweenedProperty::LocalEulerAngles, p.startQuaternion, p.endQuaternion, p.step, &p.t);
    WriteTweenedProperty(gameObject(), TweenedProperty::LocalEulerAngles, p.endQuaternion);
    // Makes each run last at least one frame before the next one writes the start angles again.
    co_await engine::Wait::NextFrame();
    StartSequence(RotateEffect());
}

// ChangeImagesEffect sets both timers itself when it begins, so a new roll does not depend on this
// call.
void TweenyController::ResetChangeImagesProps() {
    changeImagesEffectProps.actualTimeAtMinTime = 0.f;
    changeImagesEffectProps.actualTimeToChange = 0.f;
}

engine::Sequence TweenyController::ChangeImagesEffect() {
    ChangeImagesEffectProps& p = changeImagesEffectProps;
    const engine::Ref<engine::ui::Image> image(GetComponent<engine::ui::Image>());
    const auto count = static_cast<int32_t>(p.images.size());
    if (!image || count == 0) {
        engine::Log::Error("TweenyController on '" + gameObject().name() + "': the image roll needs " +
                           (image ? "at least one image" : "an interface image on its object"));
        co_return;
    }
    p.actualTimeAtMinTime = 0.f;
    // Starts just below the maximum, because an interval at or above it is the stop condition
    // tested at the top of the loop.
    p.actualTimeToChange = p.maxTimeToChange - 0.01f;
    p.indexImage = engine::Random::Range(0, count);
    for (;;) {
        if (!image) co_return;
        if (!(p.actualTimeToChange < p.maxTimeToChange)) {
            // Taken from the image itself, so the result is the sprite on display when the roll
            // stops.
            p.resultBomb = image->sprite();
            PlaySfx(p.changesImagesFinalSfx, kRollEndVolume);
            co_return;
        }
        image->SetSprite(p.images[static_cast<size_t>(p.indexImage % count)]);
        const int32_t r = engine::Random::Range(0, count);
        // A draw equal to the current index moves on by one and may reach count; the modulo above
        // wraps it. With 4 images, index 3 and draw 3 give 4, shown as image 0.
        p.indexImage = r == p.indexImage ? r + 1 : r;
        p.indexNextImage = r;
        PlaySfx(p.changesImagesSfx, kImageChangeVolume);
        co_await engine::Wait::Seconds(p.actualTimeToChange / 3.f);
        // With maximum 0.5, minimum 0.1, change 0.1 and duration 0.2, the interval runs 0.49,
        // 0.39, 0.29, 0.19, then 0.09 for three images, then back up to 0.49; the next value,
        // 0.59, stops the roll. The hold counts minTimeToChange per image, not the time really
        // waited. Once it is complete, the last branch is taken for the rest of the roll.
        if (p.actualTimeToChange <= p.minTimeToChange && p.actualTimeAtMinTime < p.minTimeDuration) {
            p.actualTimeAtMinTime += p.minTimeToChange;  // holding the fastest pace
        } else if (p.actualTimeAtMinTime < p.minTimeDuration) {
            p.actualTimeToChange -= p.decrementalTime;  // speeding up
        } else {
            p.actualTimeToChange += p.decrementalTime;  // slowing down
        }
    }
}

// ---------------------------------------------------------------- stand-alone operations

engine::Sequence TweenyController::ScaleEffectFromCode(engine::GameObject& go, Vec2 actualScale, Vec2 targetScale,
                                                       float speed, bool loop) {
    // The reference becomes a Ref before the coroutine takes over, so ScaleLegs can notice after a
    // wait that the object is gone.
    return ScaleLegs(engine::Ref<engine::GameObject>(go), actualScale, targetScale, speed, loop);
}

engine::Sequence TweenyController::ScaleLegs(engine::Ref<engine::GameObject> go, Vec2 actualScale, Vec2 targetScale,
                                             float speed, bool loop) {
    if (!go) co_return;
    WriteTweenedProperty(*go, TweenedProperty::LocalScale, Flat(actualScale));
    const float step = TweenStep(speed, (actualScale - targetScale).Length());
    float t = 0.f;
    co_await TweenLeg(go, TweenedProperty::LocalScale, Flat(actualScale), Flat(targetScale), step, &t);
    if (!go) co_return;
    WriteTweenedProperty(*go, TweenedProperty::LocalScale, Flat(targetScale));
    // Without `loop` the object stays at targetScale and remains active, unlike after ScaleEffect.
    if (!loop) co_return;
    t = 0.f;
    co_await TweenLeg(go, TweenedProperty::LocalScale, Flat(targetScale), Flat(actualScale), step, &t);
    t = 0.f;
    co_await TweenLeg(go, TweenedProperty::LocalScale, Flat(actualScale), Flat(targetScale), step, &t);
    t = 0.f;
    co_await TweenLeg(go, TweenedProperty::LocalScale, Flat(targetScale), Flat(actualScale), step, &t);
}

engine::Sequence TweenyController::RotateEffectFromCode(engine::GameObject& go, Vec3 actualQuaternion,
                                                        Vec3 targetQuaternion, float speed) {
    return RotateLeg(engine::Ref<engine::GameObject>(go), actualQuaternion, targetQuaternion, speed);
}

engine::Sequence TweenyController::RotateLeg(engine::Ref<engine::GameObject> go, Vec3 actualQuaternion,
                                             Vec3 targetQuaternion, float speed) {
    if (!go) co_return;
    WriteTweenedProperty(*go, TweenedProperty::LocalEulerAngles, actualQuaternion);
    const float step = TweenStep(speed, (actualQuaternion - targetQuaternion).Length());
    float t = 0.f;
    co_await TweenLeg(go, TweenedProperty::LocalEulerAngles, actualQuaternion, targetQuaternion, step, &t);
    // The object may have been destroyed during the leg, hence the second test.
    if (go) WriteTweenedProperty(*go, TweenedProperty::LocalEulerAngles, targetQuaternion);
}

engine::Sequence TweenyController::FadeToSRFromCode(engine::SpriteRenderer& sr, float aValue, float aTime) {
    return AlphaFade(engine::Ref<engine::SpriteRenderer>(sr), aValue, aTime);
}

engine::Sequence TweenyController::FadeToTFromCode(engine::ui::Text& text, float aValue, float aTime) {
    return AlphaFade(engine::Ref<engine::ui::Text>(text), aValue, aTime);
}

engine::Sequence TweenyController::FadeToOFromCode(engine::ui::TextOutline& outline, float aValue, float aTime) {
    return AlphaFade(engine::Ref<engine::ui::TextOutline>(outline), aValue, aTime);
}

}  // namespace zb
