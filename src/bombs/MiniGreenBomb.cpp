#include "bombs/MiniGreenBomb.h"

#include "bombs/BombKind.h"
#include "bombs/BombPowerBehaviour.h"
#include "bombs/LevelLink.h"
#include "bombs/SceneTags.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace zb {

void MiniGreenBomb::Awake() {
    ChainMini::Awake();
    myRigidbody.Reset(GetComponent<engine::Rigidbody2D>());
    mySpritesRenderers.clear();
    for (engine::SpriteRenderer* renderer : gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        mySpritesRenderers.emplace_back(renderer);
    }
}

// The handle is kept so that sticking can cancel the countdown; otherwise a stuck mini would fade
// away.
void MiniGreenBomb::Start() { lifeTimeSequence_ = StartSequence(MiniGBLifeTime()); }

engine::Sequence MiniGreenBomb::MiniGBLifeTime() {
    co_await engine::Wait::Seconds(lifeTime);
    ReportStopped();
    StartFadeOut();
}

void MiniGreenBomb::Update() {
    if (!myRigidbody || startedFadeOut) return;
    // Both conditions are needed: a mini below the limit but still rising may come back. The
    // height is local, so it is relative to the parent and not to the world.
    if (myRigidbody->velocity().y < 0.f && transform().localPosition().y < kLostBelowLocalY) {
        startedFadeOut = true;
        ReportStopped();
        StartFadeOut();
    }
}

// The power that released the minis counts those still moving: each one is counted off
// once, however it stopped (lost, then stuck, or its life time over while
// already fading), so the green shot ends exactly once.
void MiniGreenBomb::ReportStopped() {
    if (reportedStop) return;
    reportedStop = true;
    const LevelLink* level = LevelLink::Current();
    if (BombPowerBehaviour* power = level ? level->PowerOf(KindOfBomb(gameObject().name())) : nullptr)
        power->MiniStopped();
}

void MiniGreenBomb::StartFadeOut() {
    // The life time can run out while a lost mini is already fading. A second sequence would take
    // off two steps a frame and overwrite the handle of the first.
    if (fadeSequence_.IsRunning()) return;
    fadeSequence_ = StartSequence(FadeOutMiniGreenBomb());
}

void MiniGreenBomb::SetAlpha(float alpha) {
    for (const auto& ref : mySpritesRenderers) {
        if (engine::SpriteRenderer* renderer = ref.Get()) renderer->SetAlpha(alpha);
    }
}

// Takes one fixed step off each renderer per frame, so the length depends on the frame count:
// about 1 / kFadeStep frames from full alpha. The first renderer alone decides when it ends, and
// with no renderer the object is switched off at once.
engine::Sequence MiniGreenBomb::FadeOutMiniGreenBomb() {
    for (;;) {
        engine::SpriteRenderer* first = mySpritesRenderers.empty() ? nullptr : mySpritesRenderers.front().Get();
        if (!first || first->color().a <= 0.f) break;
        for (const auto& ref : mySpritesRenderers) {
            if (engine::SpriteRenderer* renderer = ref.Get()) {
                tempColor = renderer->color();
                tempColor.a -= kFadeStep;
                renderer->SetColor(tempColor);
            }
        }
        co_await engine::Wait::EndOfFrame();
    }
    // From here on ExplodeDelay turns the mini away, as it is no longer active.
    gameObject().SetActive(false);
}

// ---------------------------------------------------------------- sticking

void MiniGreenBomb::OnCollisionEnter(const engine::Collision& collision) {
    // A mini that already sticks ignores further contacts, so its links are not built a second
    // time.
    if (miniGreenBombInImage || !collision.gameObject) return;
    const int levelImage = runtime().System<engine::PhysicsWorld>().layers().NameToLayer(layers::kLevelImage);
    // A negative index means the layer is not known by that name; nothing can then count as a
    // level image.
    if (levelImage < 0 || collision.gameObject->layer() != levelImage) return;
    // Held where it touched: a level-image object is solid and bouncy, the
    // mini would otherwise rebound or slide off it.
    HoldStill();
    Stick();
}

void MiniGreenBomb::MiniGreenStopped() {
    // Held where it touched: the ground is a trigger, under gravity the
    // mini would sink through it.
    HoldStill();
    Stick();
}

void MiniGreenBomb::HoldStill() {
    if (!myRigidbody) return;
    myRigidbody->SetVelocity({0.f, 0.f});
    myRigidbody->SetAngularVelocity(0.f);
    // Zeroing the speeds alone would not hold it, as gravity would start it moving again. A
    // kinematic body is not moved by forces.
    myRigidbody->SetBodyType(engine::BodyType::Kinematic);
}

void MiniGreenBomb::Stick() {
    // Set before the neighbours are searched, because a green mini that sticks later reads this
    // flag to decide whether it may link here.
    miniGreenBombInImage = true;
    StopMiniGBLifeTime();
    ReportStopped();
    CheckConnections();
}

// Ends the life time and any fade (a chain delay already running is kept:
// a mini set off in flight still explodes where it sticks), full alpha again.
void MiniGreenBomb::StopMiniGBLifeTime() {
    StopSequence(lifeTimeSequence_);
    StopSequence(fadeSequence_);
    // A mini caught halfway through its fade would otherwise stay half transparent while stuck.
    SetAlpha(1.f);
}

// ---------------------------------------------------------------- links

bool MiniGreenBomb::LinksTo(const engine::GameObject& neighbour) const {
    const auto* green = neighbour.GetComponent<MiniGreenBomb>();
    return KindOfBomb(neighbour.name()) == BombKind::Purple || (green && green->miniGreenBombInImage);
}

}  // namespace zb
