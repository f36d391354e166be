/*
 * Plays hitSfx quietly whenever a collision begins, whatever was hit, if a sound manager exists.
 */
#include "frontend/LevelSelectionBomb.h"

#include "support/SoundManager.h"

namespace zb {

void LevelSelectionBomb::OnCollisionEnter(const engine::Collision& collision) {
    (void)collision;
    if (SoundManager* sound = SoundManager::soundManager()) sound->playSfx(hitSfx, kHitVolume);
}

}  // namespace zb
