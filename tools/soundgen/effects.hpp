// One-shot sound effects. Each function returns the raw mix; the catalogue
// finishes it (DC removal, edge fades, peak level).
#pragma once

#include "dsp.hpp"

namespace zb::soundgen {

Buffer makeMenuButton();   // crisp interface click
Buffer makeWoosh();        // filtered-noise sweep for bomb moves and launches
Buffer makeWooHoo();       // happy two-syllable cheer with pitch glides
Buffer makeRubber();       // rubber band stretching as the bomb is pulled
Buffer makeHit();          // soft thud of a bomb bumping into something
Buffer makeExplosion();    // bomb blast: noise burst, closing low-pass, thump
Buffer makeExplosionMini();// small blast of the mini bombs
Buffer makeWow();          // "wow" praise voice
Buffer makeGood();         // "good" praise chime
Buffer makePerfect();      // "perfect" brass fanfare
Buffer makePerfectSparkle();  // glitter layered over the fanfare
Buffer makeStar();         // a star lighting up
Buffer makeKeyPart();      // a key fragment lighting up
Buffer makeKeyFull();      // a whole key assembled
Buffer makeKeyFullShimmer();  // soft shimmer layered under the whole key
Buffer makeKeyGrow();      // the key growing before a lock opens
Buffer makeLockDown();     // the lock snapping open and dropping
Buffer makeRouletteTick(); // one step of the image roulette
Buffer makeRouletteFinal();// the roulette stopping on its result
Buffer makeSuccess();      // level won jingle
Buffer makeFailure();      // level lost "wah-wah"
Buffer makeScoreTick();    // one tick of a counting score
Buffer makePowerGreen();   // green bomb splitting into three
Buffer makePowerPurple();  // purple bomb dropping a mini bomb
Buffer makeGhost();        // ghost bomb steering
Buffer makeExtraBomb();    // extra bomb picked up

}  // namespace zb::soundgen
