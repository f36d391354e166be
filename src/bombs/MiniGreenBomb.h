#pragma once
// One of the three small bombs a green bomb splits into when the player taps
// during its flight. It does not explode by itself: it flies on and either
// sticks where it touches opaque ground (or a solid "LevelImage" object), or
// is lost (heading down below the floor, or flying longer than its life
// time) and fades away. A stuck mini links itself, with a drawn line, to the
// purple minis around it and to the green ones already stuck; the chain
// itself (ChainMini) is the one every mini shares.
//
// Each mini tells the green power (SplitPower) once that it has stopped
// moving (stuck or lost); the power retires the green bomb after the third.

#include <vector>

#include "bombs/ChainMini.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {
class Collider;
class GameObject;
class Rigidbody2D;
class SpriteRenderer;
struct Collision;
}  // namespace engine

namespace zb {

class MiniGreenBomb : public ChainMini {
public:
    // Heading down below this local height (under the bombs' parent) a mini is lost.
    static constexpr float kLostBelowLocalY = 60.f;
    static constexpr float kFadeStep = 0.05f;

    // --- set by the template ---------------------------------------------------
    float lifeTime = 6.f;

    // --- state --------------------------------------------------------------------
    bool miniGreenBombInImage = false;
    std::vector<engine::Ref<engine::SpriteRenderer>> mySpritesRenderers;
    engine::Ref<engine::Rigidbody2D> myRigidbody;
    engine::Color tempColor{};
    engine::Ref<engine::GameObject> miniGreenBombLRClone;
    bool startedFadeOut = false;
    // The level has been told this mini stopped (it is told once).
    bool reportedStop = false;

    // --- operations ------------------------------------------------------------------
    // The ground's stop test found opaque pixels under the mini.
    void MiniGreenStopped();
    void StopMiniGBLifeTime();
    engine::Sequence MiniGBLifeTime();
    engine::Sequence FadeOutMiniGreenBomb();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    // Purple minis, and green ones already stuck.
    bool LinksTo(const engine::GameObject& neighbour) const override;
    engine::Ref<engine::GameObject>& LastLinkObject() override { return miniGreenBombLRClone; }

private:
    // Stops the body where it is and keeps it there (kinematic).
    void HoldStill();
    void Stick();
    void ReportStopped();
    void SetAlpha(float alpha);
    void StartFadeOut();

    engine::SequenceHandle lifeTimeSequence_;
    engine::SequenceHandle fadeSequence_;
};

}  // namespace zb
