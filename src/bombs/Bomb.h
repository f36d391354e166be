#pragma once
// A launchable bomb of a level: plain, ghost, green or purple, told apart
// only by the object's name. The level's queue enables this behaviour on the
// bomb it puts on the launcher's hook; the player presses the bomb, pulls it
// back within a circle below the hook while the rubber bands follow, and lets
// go; a spring towards the hook throws it for a moment, it flies spinning
// until its spin dies down or the ground stops it, then it explodes: it
// places a pooled explosion object (which carves the ground), posts
// "BombExplodes" and asks the level (its LevelLink) to remove it.
//
// "BombExplodes" carries the bomb's Transform* as its data (observers read
// its world position and its object's name).

#include <memory>
#include <vector>

#include "bombs/BombTuning.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Sequence.h"

namespace engine {
class Animator;
class AudioClip;
class CircleCollider;
class GameObject;
class LineRenderer;
class Rigidbody2D;
class SpringJoint;
class TrailRenderer;
struct Collision;
struct PointerEvent;
}  // namespace engine

namespace zb {

class Bomb : public engine::Component {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    // Game time the spring acts after the player lets go.
    static constexpr float releaseTime = tuning::kReleaseTime;
    static constexpr float kFlightColliderRadius = tuning::kBombFlightColliderRadius;
    // The bomb explodes once its spin (signed) is below this, degrees per second.
    static constexpr float kExplodeBelowSpin = 20.f;
    static constexpr float kReturnSpeed = 10.f;
    static constexpr float kDragMargin = 0.1f;
    // World units a bomb must be past the bottom or a side of the view,
    // heading further out, to count as lost: its blast could no longer reach
    // anything in view, and nothing out there throws it back.
    static constexpr float kLostMargin = tuning::kExplosionWorldRadius + 0.5f;

    Bomb();

    // --- set by the template --------------------------------------------------
    Clip explosionSfx;
    Clip hitSfx;
    Clip woosh;
    Clip wooHoo;
    Clip rubberSfx;

    // --- found at creation ----------------------------------------------------
    engine::Ref<engine::Rigidbody2D> bombRig;
    engine::Ref<engine::SpringJoint> bombSpring;
    engine::Ref<engine::Rigidbody2D> hookRig;
    engine::Ref<engine::CircleCollider> myCircleCollider2D;
    engine::Ref<engine::GameObject> maxDistancePoint;
    engine::Ref<engine::LineRenderer> leftHang;
    engine::Ref<engine::LineRenderer> rightHang;
    engine::Ref<engine::Animator> monsterAnim;
    engine::Ref<engine::GameObject> explosionsContainer;
    std::vector<engine::Ref<engine::CircleCollider>> explosionsPool;
    engine::Ref<engine::CircleCollider> lastSpawnedExplosion;
    engine::RandomGenerator randomExplosion;

    // --- state ------------------------------------------------------------------
    float maxDragDistance = 0.f;
    bool isPressed = false;
    bool launched = false;
    bool isDragged = false;  // the rubber sound has played (once per bomb)
    bool exploding = false;
    bool comebackToHook = false;
    bool bombOnGround = false;
    // From the right band's anchor towards the bomb: where the bands' free ends go.
    struct Ray {
        engine::Vec3 origin{};
        engine::Vec2 direction{};
    } leftToBomb;

    // --- operations ---------------------------------------------------------------
    engine::Sequence Release();
    engine::Sequence Explode();
    // Stops the spin and starts the explosion (for the bomb's animation).
    void TimeToExplode();
    bool IsExploding() const { return exploding; }
    // The ground has stopped the bomb: it halts and explodes at the next tick.
    void BombStopped();
    void SpawnExplosion();
    engine::Sequence StartAnimator();
    void LineRendererSetup();
    void LineRendererUpdate();
    // A launched bomb out of the view and heading away: it is spent at once,
    // without a blast, so the next bomb comes to the hook without waiting
    // for a spin that slows down out of sight.
    bool LeftThePlayArea() const;
    void Lost();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerDrag(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void PlaySfx(const Clip& clip, float volume);
    bool TimeRunsNormally() const;
    void FollowFinger();
    void ReturnToHook();
};

}  // namespace zb
