#include "catalogue.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "effects.hpp"
#include "music.hpp"

namespace zb::soundgen {

namespace {

// Clip fields of the game and the file each one uses:
//   mainBGM, gameBGM          music_menu, music_level
//   audioMenuButton           menu_button
//   woosh, wooHoo             woosh, woohoo
//   rubberSfx, hitSfx         rubber, hit
//   explosionSfx              explosion (bombs, home bombs, success icon),
//                             explosion_mini (mini green and purple bombs)
//   wowSfx, goodSfx           wow, good
//   perfectSfx, perfectSfx2   perfect, perfect_sparkle
//   starSfx                   star
//   keyPartSfx                key_part
//   keyFullSfx, keyFullSfx2   key_full, key_full_shimmer
//   keyGrowSfx, lockDownSfx   key_grow, lock_down
//   changesImagesSfx          roulette_tick
//   changesImagesFinalSfx     roulette_final
// The last seven are spares for panels and powers that have no clip field
// yet: success, failure, score_tick, power_green, power_purple, ghost,
// extra_bomb.
constexpr std::array<ClipRecipe, 28> kCatalogue{{
    {"music_menu", ClipKind::Loop, makeMenuMusic},
    {"music_level", ClipKind::Loop, makeLevelMusic},
    {"menu_button", ClipKind::OneShot, makeMenuButton},
    {"woosh", ClipKind::OneShot, makeWoosh},
    {"woohoo", ClipKind::OneShot, makeWooHoo},
    {"rubber", ClipKind::OneShot, makeRubber},
    {"hit", ClipKind::OneShot, makeHit},
    {"explosion", ClipKind::OneShot, makeExplosion},
    {"explosion_mini", ClipKind::OneShot, makeExplosionMini},
    {"wow", ClipKind::OneShot, makeWow},
    {"good", ClipKind::OneShot, makeGood},
    {"perfect", ClipKind::OneShot, makePerfect},
    {"perfect_sparkle", ClipKind::OneShot, makePerfectSparkle},
    {"star", ClipKind::OneShot, makeStar},
    {"key_part", ClipKind::OneShot, makeKeyPart},
    {"key_full", ClipKind::OneShot, makeKeyFull},
    {"key_full_shimmer", ClipKind::OneShot, makeKeyFullShimmer},
    {"key_grow", ClipKind::OneShot, makeKeyGrow},
    {"lock_down", ClipKind::OneShot, makeLockDown},
    {"roulette_tick", ClipKind::OneShot, makeRouletteTick},
    {"roulette_final", ClipKind::OneShot, makeRouletteFinal},
    {"success", ClipKind::OneShot, makeSuccess},
    {"failure", ClipKind::OneShot, makeFailure},
    {"score_tick", ClipKind::OneShot, makeScoreTick},
    {"power_green", ClipKind::OneShot, makePowerGreen},
    {"power_purple", ClipKind::OneShot, makePowerPurple},
    {"ghost", ClipKind::OneShot, makeGhost},
    {"extra_bomb", ClipKind::OneShot, makeExtraBomb},
}};

constexpr double kOneShotPeak = 0.891;  // -1 dBFS

}  // namespace

std::span<const ClipRecipe> clipCatalogue() { return kCatalogue; }

std::vector<std::int16_t> finishClip(Buffer raw, ClipKind kind) {
  if (kind == ClipKind::OneShot) {
    blockDc(raw);
    fadeIn(raw, 0.001);
    fadeOut(raw, 0.01);
    normalizePeak(raw, kOneShotPeak);
  }
  std::vector<std::int16_t> pcm(raw.size());
  std::transform(raw.begin(), raw.end(), pcm.begin(), [](double s) {
    return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767.0));
  });
  return pcm;
}

}  // namespace zb::soundgen
