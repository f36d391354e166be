#pragma once
// The game's small animation library for sprites and interface elements.
//
// As a behaviour it plays one configured effect on its own scene object (a
// move, a pulse in scale, a scale with a spin, or an image roll), started on
// its first frame (`onStart`) and whenever it becomes active (`onEnable`).
// Each effect is a sequence of this behaviour: it stops when the object is
// deactivated or destroyed, not when the behaviour is merely disabled.
// Non-looping moves and pulses deactivate their object when done (pooled
// decorations return to their pool that way). A looping pulse is switched
// off by disabling the behaviour: the run in progress finishes and no new
// run starts.
//
// Its static operations (the *FromCode ones) return sequences that another
// behaviour runs as its own, on any scene object. Moves, scales and spins
// advance once per physics step; fades advance once per drawn frame on the
// unscaled clock, so they run while the game is paused.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "support/TweenyEffectProps.h"
#include "support/TweenyEffectsName.h"

namespace engine {
class GameObject;
class SpriteRenderer;
namespace ui {
class Text;
class TextOutline;
}  // namespace ui
}  // namespace engine

namespace zb {

class TweenyController : public engine::Component {
public:
    TweenyEffectsName tweenyEffectsName = TweenyEffectsName::NONE;
    CommonEffectProps commonEffectProps;
    MoveEffectProps moveEffectProps;
    ScaleEffectProps scaleEffectProps;
    RotateEffectProps rotateEffectProps;
    ChangeImagesEffectProps changeImagesEffectProps;

    void OnEnable() override;
    void Start() override;

    // Starts the configured effect (MOVE, SCALE, SCALE_AND_ROTATE both at
    // once, CHANGE_IMAGES; NONE does nothing).
    void ExecuteEffect();

    engine::Sequence MoveEffect();
    engine::Sequence ScaleEffect();
    // Spins from start to end angles over and over, whatever `loop` says,
    // until the object is deactivated or destroyed.
    engine::Sequence RotateEffect();
    // The image roll on this object's interface image; its end result is
    // left in changeImagesEffectProps.resultBomb. Other behaviours may run it
    // and wait for its end.
    engine::Sequence ChangeImagesEffect();
    void ResetChangeImagesProps();

    // --- stand-alone operations -------------------------------------------
    // A scale leg from `actualScale` to `targetScale`; with `loop`, three more
    // legs back, forth and back (two full pulses ending at `actualScale`).
    static engine::Sequence ScaleEffectFromCode(engine::GameObject& go, engine::Vec2 actualScale,
                                                engine::Vec2 targetScale, float speed, bool loop);
    // One rotation leg between two sets of local Euler angles (degrees).
    static engine::Sequence RotateEffectFromCode(engine::GameObject& go, engine::Vec3 actualQuaternion,
                                                 engine::Vec3 targetQuaternion, float speed);
    // Alpha fades towards `aValue` over `aTime` seconds of real time. The
    // sprite and the text turn white with the new alpha; the outline keeps
    // its colour. The
    // value for the end of the fade is never written: the last alpha applied
    // is that of the last frame before the time was up.
    static engine::Sequence FadeToSRFromCode(engine::SpriteRenderer& sr, float aValue, float aTime);
    static engine::Sequence FadeToTFromCode(engine::ui::Text& text, float aValue, float aTime);
    static engine::Sequence FadeToOFromCode(engine::ui::TextOutline& outline, float aValue, float aTime);

private:
    static engine::Sequence ScaleLegs(engine::Ref<engine::GameObject> go, engine::Vec2 actualScale,
                                      engine::Vec2 targetScale, float speed, bool loop);
    static engine::Sequence RotateLeg(engine::Ref<engine::GameObject> go, engine::Vec3 actualQuaternion,
                                      engine::Vec3 targetQuaternion, float speed);
};

}  // namespace zb
