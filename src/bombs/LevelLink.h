#pragma once
// What the bombs, the extra bomb, the mini bombs and the ground tell the
// level they are played in, and the little they ask of it. The level's
// controller implements it and registers itself when it wakes; the bombs
// reach it through LevelLink::Current(), which is nullptr when the running
// scene has no level (the home screen's playground, a test's bare scene).
// The link lives here, below the level, so that the bombs never name it.

#include <cstdint>

#include "bombs/BombKind.h"
#include "engine/core/Object.h"

namespace engine {
class Component;
class GameObject;
class LineRenderer;
struct Template;
class Transform;
}  // namespace engine

namespace zb {

class Bomb;
class BombPowerBehaviour;

class LevelLink {
public:
    // The level of the running scene, or nullptr; absent again once the
    // component that registered it has been destroyed.
    static LevelLink* Current();

    // --- the launcher's rubber bands ------------------------------------------
    virtual engine::LineRenderer* GetRightHang() const = 0;
    virtual engine::LineRenderer* GetLeftHang() const = 0;
    virtual void DisableHangs() = 0;

    // --- a bomb on the hook and in flight -------------------------------------
    // The hooked bomb is pressed (its aiming arrow shows) or let go.
    virtual void ShowArrow(Bomb& bomb) = 0;
    virtual void HideArrow() = 0;
    // The hooked bomb has left the hook (false) or a bomb has settled on it.
    virtual void IsBombOnTheHook(bool value) = 0;
    // A bomb has been spent: the queue advances, or the level ends.
    virtual void RemoveBomb(engine::GameObject& bomb) = 0;

    // --- what the powers release ------------------------------------------------
    // The parent of every bomb and mini bomb of the level.
    virtual engine::GameObject* BombsParent() const = 0;
    // The pool of mini explosions: every circle collider under it.
    virtual engine::GameObject* MiniExplosionsContainer() const = 0;
    // The power of the bombs of `kind`, or nullptr for a kind without one.
    virtual BombPowerBehaviour* PowerOf(BombKind kind) const = 0;

    // --- the extra bomb -----------------------------------------------------------
    virtual void SetExtraBombCaptured(bool value) = 0;
    virtual void AddExtraBombs(const engine::Template& prefabExtraBomb, int32_t numExtraBombs,
                               engine::Transform& transformExraBomb) = 0;

    // --- the ground's pixel counts -----------------------------------------------
    virtual void SetNumOriginalPixels(int32_t maxPixels) = 0;
    virtual void SetTargetSliderValue(int32_t remainPixels) = 0;
    // The destroyed percentage as the level last worked it out.
    virtual int32_t GetTargetSliderValue() const = 0;

protected:
    LevelLink() = default;
    ~LevelLink() = default;
    LevelLink(const LevelLink&) = delete;
    LevelLink& operator=(const LevelLink&) = delete;

    // Makes `link` the current level for as long as `owner` lives.
    static void Register(engine::Component& owner, LevelLink& link);
};

}  // namespace zb
