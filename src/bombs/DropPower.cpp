/*
 * Turns a press into a dropped mini: a guard checks the bomb, then the release step runs. Both
 * rely on miniPBLaunched, which is the count held against the limit and the index of the next mark
 * to hide.
 */
#include "bombs/DropPower.h"

#include "bombs/Bomb.h"
#include "bombs/MiniRelease.h"
#include "engine/core/GameObject.h"
#include "support/SoundManager.h"

namespace zb {

namespace {
constexpr float kPowerVolume = 0.6f;
}  // namespace

void DropPower::OnPlayAreaPress(Bomb& bomb) {
    // With 3 marks, counts 0, 1 and 2 pass and a fourth tap does nothing.
    if (!bomb.exploding && bomb.transform().localPosition().y > kPurpleDropAboveLocalY &&
        miniPBLaunched < FactsOf(kind()).marks) {
        OnPointerDownPurpleBomb(bomb);
    }
}

void DropPower::OnPointerDownPurpleBomb(Bomb& bomb) {
    engine::GameObject* made =
        ReleaseMiniAt(bomb, miniPurpleBombPrefab, "no mini purple bomb template: the purple power drops nothing");
    // A failed release returns before the count moves, so it costs no mark.
    if (!made) return;
    miniPurpleBombClone.Reset(made);

    engine::GameObject* picture = bomb.gameObject().GetChild(0);
    purpleBombAnimator.Reset(picture);
    if (picture && picture->childCount() > 0) {
        engine::GameObject* marks = picture->GetChild(picture->childCount() - 1);
        if (engine::GameObject* mark = marks->GetChild(static_cast<size_t>(miniPBLaunched))) mark->SetActive(false);
    }
    miniPBLaunched += 1;
    SoundManager::PlaySfx(purplePowerSfx, kPowerVolume);
}

}  // namespace zb
