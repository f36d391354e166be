/*
 * Supplies the intact bubble sprite and builds the bubble's animator in code, with a looping
 * wobble and a burst that plays once and then hands back to the wobble. Both states work on the
 * object that carries the animator.
 */
#include "scenes/BubbleButtons.h"

#include "engine/core/GameObject.h"
#include "engine/graphics/Animator.h"
#include "engine/graphics/AnimatorState.h"
#include "support/ArtSprites.h"

namespace zb {

namespace {

constexpr float kBubblePixelsPerUnit = 100.f;
constexpr const char* kWobbleState = "Wobble";
// Never set: the burst goes back to wobbling once it has played.
constexpr const char* kBackToWobble = "Burst";

}  // namespace

std::shared_ptr<engine::Sprite> BubbleSprite(engine::Runtime& runtime) {
    return ArtSprite(runtime, "bubble", kBubblePixelsPerUnit);
}

engine::Animator& AddBubbleAnimator(engine::Runtime& runtime, engine::GameObject& bubble) {
    using engine::AnimationTrack;
    using engine::AnimatorState;
    auto& animator = bubble.AddComponent<engine::Animator>();

    AnimatorState wobble;
    wobble.name = kWobbleState;
    wobble.loop = true;
    // Width and height move against each other, 1.04 by 0.97 at 0.9 s, then the reverse. The first
    // and last keys are equal, so the 2.7 s loop closes without a jump.
    wobble.tracks.push_back(AnimationTrack::Scale(
        "",
        {{0.f, {1.f, 1.f, 1.f}}, {0.9f, {1.04f, 0.97f, 1.f}}, {1.8f, {0.97f, 1.03f, 1.f}}, {2.7f, {1.f, 1.f, 1.f}}}));
    animator.AddState(std::move(wobble));

    AnimatorState burst;
    burst.name = kBubbleExplodeState;
    burst.loop = false;
    burst.tracks.push_back(
        AnimationTrack::Scale("", {{0.f, {1.f, 1.f, 1.f}}, {0.08f, {1.18f, 1.18f, 1.f}}, {0.3f, {1.f, 1.f, 1.f}}}));
    // The wobble has no sprite track, so the popped picture set at 0.16 s stays after the return
    // to it.
    burst.tracks.push_back(
        AnimationTrack::Sprites("", {{0.f, ArtSprite(runtime, "bubble_pop0", kBubblePixelsPerUnit)},
                                     {0.08f, ArtSprite(runtime, "bubble_pop1", kBubblePixelsPerUnit)},
                                     {0.16f, ArtSprite(runtime, "bubble_popped", kBubblePixelsPerUnit)}}));
    animator.AddState(std::move(burst));
    animator.AddTransition({kBubbleExplodeState, kWobbleState, kBackToWobble, false, true});
    return animator;
}

}  // namespace zb
