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
// Mastering: the volume the game plays each clip at (the perfect sound's
// 1.5 is clamped to 1) and how loud it should be heard.
constexpr std::array<ClipRecipe, 28> kCatalogue{{
    {"music_menu", ClipKind::Loop, makeMenuMusic},
    {"music_level", ClipKind::Loop, makeLevelMusic},
    {"menu_button", ClipKind::OneShot, makeMenuButton, {0.7, -10.0}},
    {"woosh", ClipKind::OneShot, makeWoosh, {1.0, -10.0}},
    {"woohoo", ClipKind::OneShot, makeWooHoo, {1.0, -9.0}},
    {"rubber", ClipKind::OneShot, makeRubber, {0.3, -12.0}},
    {"hit", ClipKind::OneShot, makeHit, {0.5, -12.0}},
    {"explosion", ClipKind::OneShot, makeExplosion, {0.2, -3.0, true}},
    {"explosion_mini", ClipKind::OneShot, makeExplosionMini, {0.2, -5.0, true}},
    {"wow", ClipKind::OneShot, makeWow, {1.0, -6.0}},
    {"good", ClipKind::OneShot, makeGood, {0.5, -8.0}},
    {"perfect", ClipKind::OneShot, makePerfect, {1.0, -5.0}},
    {"perfect_sparkle", ClipKind::OneShot, makePerfectSparkle, {0.6, -10.0}},
    {"star", ClipKind::OneShot, makeStar, {0.4, -9.0}},
    {"key_part", ClipKind::OneShot, makeKeyPart, {0.6, -8.0}},
    {"key_full", ClipKind::OneShot, makeKeyFull, {0.6, -6.0}},
    {"key_full_shimmer", ClipKind::OneShot, makeKeyFullShimmer, {0.3, -12.0}},
    {"key_grow", ClipKind::OneShot, makeKeyGrow, {0.7, -9.0}},
    {"lock_down", ClipKind::OneShot, makeLockDown, {0.7, -9.0}},
    {"roulette_tick", ClipKind::OneShot, makeRouletteTick, {0.7, -14.0}},
    {"roulette_final", ClipKind::OneShot, makeRouletteFinal, {1.0, -8.0}},
    {"success", ClipKind::OneShot, makeSuccess},
    {"failure", ClipKind::OneShot, makeFailure},
    {"score_tick", ClipKind::OneShot, makeScoreTick},
    {"power_green", ClipKind::OneShot, makePowerGreen, {0.6, -10.0}},
    {"power_purple", ClipKind::OneShot, makePowerPurple, {0.6, -10.0}},
    {"ghost", ClipKind::OneShot, makeGhost},
    {"extra_bomb", ClipKind::OneShot, makeExtraBomb},
}};

constexpr double kMaxPeakDb = -1.0;
// Gentle and quick: the blasts keep their punch and gain body.
constexpr Compression kDenseCompression{
    .thresholdDb = -20.0, .ratio = 3.0, .attackSeconds = 0.002, .releaseSeconds = 0.12};

}  // namespace

std::span<const ClipRecipe> clipCatalogue() { return kCatalogue; }

double filePeakDb(const Mastering& mastering) {
  const double volumeDb = gainToDecibels(std::clamp(mastering.playVolume, 1e-3, 1.0));
  return std::min(kMaxPeakDb, mastering.heardPeakDb - volumeDb - kMixGainDb);
}

std::vector<std::int16_t> finishClip(Buffer raw, const ClipRecipe& recipe) {
  if (recipe.kind == ClipKind::OneShot) {
    blockDc(raw);
    if (recipe.mastering.dense) compress(raw, kDenseCompression, false);
    fadeIn(raw, 0.001);
    fadeOut(raw, 0.01);
    normalizePeak(raw, decibelsToGain(filePeakDb(recipe.mastering)));
  }
  std::vector<std::int16_t> pcm(raw.size());
  std::transform(raw.begin(), raw.end(), pcm.begin(), [](double s) {
    return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767.0));
  });
  return pcm;
}

}  // namespace zb::soundgen
