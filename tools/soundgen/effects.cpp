/*
 * Synthesises short sound effects as buffers of samples. A recipe fills a fixed-length buffer
 * sample by sample from oscillators, filters and seeded noise, or mixes in finished notes from the
 * instrument functions at chosen start times, or does both. Oscillator phase, filter memory and
 * the random sequence live inside one call and carry over from sample to sample, so the loops must
 * run forward without gaps. Noise seeds are literals, which makes the order of random draws part
 * of the sound.
 */
#include "effects.hpp"

#include <cmath>
#include <vector>

#include "instruments.hpp"

namespace zb::soundgen {

namespace {

// Adds one note per (start, midi) pair, each made by `tone`.
template <typename Tone>
void addNotes(Buffer& target, const std::vector<std::pair<double, double>>& notes, double gain,
              Tone tone) {
  // Overlapping notes add up, so pairs with the same start form a chord. `gain` applies to each
  // note, hence makePerfect uses 0.5 for single notes but 0.3 for its four-note chord.
  for (const auto& [start, midi] : notes) mixInto(target, tone(midiToHz(midi)), start, gain);
}

// Triangle-like tone from its first three odd harmonics: no aliasing when
// the pitch sweeps high.
double softTriangle(double phase) {
  // Weights of 1/9 and 1/25 with alternating signs begin the triangle wave's Fourier series; the
  // peak at a quarter cycle is 1 + 1/9 + 1/25, about 1.15.
  return sineAt(phase) - sineAt(3.0 * phase) / 9.0 + sineAt(5.0 * phase) / 25.0;
}

// Times are in seconds. Each sweep is added to its floor and decays away, so a floor of 200 Hz
// with a sweep of 5000 Hz starts the cutoff at 5200 Hz and settles towards 200 Hz.
struct BlastShape {
  double seconds;
  double cutoffFloorHz;
  double cutoffSweepHz;
  double cutoffTau;
  double fastTau;
  double slowTau;
  double thumpFloorHz;
  double thumpSweepHz;
  double thumpTau;
  // Chance of a spark per sample at the onset, not per second, so the crackle count also depends
  // on the sample rate.
  double crackleDensity;
  std::uint64_t seed;
};

// Noise burst whose low-pass closes as it decays, a falling sine thump
// under it, a low rumble and a few crackles.
Buffer blast(const BlastShape& shape) {
  Buffer out(samplesFor(shape.seconds));
  Random random(shape.seed);
  StateVariableFilter roar;
  StateVariableFilter rumble;
  StateVariableFilter crackle;
  rumble.tune(140.0, 0.7);
  crackle.tune(1600.0, 2.0);
  Phase thump;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    // One draw feeds both roar and rumble; a second draw here would shift the later random values
    // and change the whole clip.
    const double noise = random.bipolar();
    roar.tune(shape.cutoffFloorHz + shape.cutoffSweepHz * expDecay(t, shape.cutoffTau), 0.7);
    const double body = roar.process(noise).low *
                        (0.75 * expDecay(t, shape.fastTau) + 0.25 * expDecay(t, shape.slowTau));
    const double low = 2.5 * rumble.process(noise).low * expDecay(t, shape.slowTau);
    // Pitch falls faster than loudness: with thumpTau 0.3 its time constant is 0.09 s, taking a 95
    // Hz start towards 35 Hz while the thump is still loud.
    const double f = shape.thumpFloorHz + shape.thumpSweepHz * expDecay(t, shape.thumpTau * 0.3);
    // Because f moves, the phase must be accumulated step by step; a sine computed from f * t
    // would bend the pitch wrongly.
    const double boom = 0.9 * sineAt(thump.next(f)) * expDecay(t, shape.thumpTau);
    // Debris crackle: sparse impulses that thin out and soften quickly.
    const double crackleLife = expDecay(t, shape.slowTau * 0.4);
    double spark = 0.0;
    // Both the chance and the strength of a spark shrink with crackleLife. The second draw happens
    // only on a hit, so changing the density also alters the noise that follows.
    if (random.uniform() < shape.crackleDensity * crackleLife) {
      spark = random.bipolar() * 6.0 * crackleLife;
    }
    // Runs on samples without a spark too: a spark lasts one sample, and the crackle heard is the
    // filter ringing on after it.
    const double crack = crackle.process(spark).band;
    out[i] = smoothRise(t, 0.003) * (body + low + boom) + 0.5 * crack;
  }
  return out;
}

}  // namespace

Buffer makeMenuButton() {
  Buffer out(samplesFor(0.08));
  Random random(0x636c69636bULL);
  StateVariableFilter air;
  air.tune(3000.0, 0.7);
  Phase phase;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    const double f = 700.0 + 900.0 * expDecay(t, 0.006);
    const double tone = sineAt(phase.next(f)) * expDecay(t, 0.018);
    const double snap = 0.6 * air.process(random.bipolar()).high * expDecay(t, 0.0015);
    const double body = 0.35 * std::sin(kTwoPi * 330.0 * t) * expDecay(t, 0.01);
    out[i] = tone + snap + body;
  }
  return out;
}

Buffer makeWoosh() {
  constexpr double kSeconds = 0.55;
  Buffer out(samplesFor(kSeconds));
  Random random(0x776f6f7368ULL);
  StateVariableFilter high;
  StateVariableFilter low;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    const double u = t / kSeconds;
    // The sweep rises for 40% of the clip and falls for the rest, both parts meeting at 2600 Hz so
    // there is no jump. The turn comes at 0.4 * 0.55 = 0.22 s, where amp peaks, so 0.4 and 0.22
    // must change together.
    const double centre =
        u < 0.4 ? expGlide(350.0, 2600.0, u / 0.4) : expGlide(2600.0, 450.0, (u - 0.4) / 0.6);
    high.tune(centre, 1.6);
    low.tune(centre * 0.5, 1.0);
    const double noise = random.bipolar();
    // Relies on smoothRise giving 0 for negative time, which holds the second factor at 1 until
    // 0.22 s. The fade then takes the remaining 0.33 s.
    const double amp = smoothRise(t, 0.22) * (1.0 - smoothRise(t - 0.22, kSeconds - 0.22));
    out[i] = amp * (high.process(noise).band + 0.6 * low.process(noise).band);
  }
  return out;
}

Buffer makeWooHoo() {
  // Curve points are {seconds, value} and run to 0.95, the length passed to voiceTone. The
  // amplitude dip near 0.35 s meets a breath peak of 0.9, which puts a puff of noise between the
  // two syllables.
  const VoiceShape shape{
      .pitchHz =
          {{0.0, 270.0}, {0.30, 430.0}, {0.38, 400.0}, {0.42, 420.0}, {0.60, 720.0}, {0.95, 590.0}},
      .amplitude = {{0.0, 0.0},
                    {0.04, 1.0},
                    {0.29, 1.0},
                    {0.35, 0.15},
                    {0.40, 0.35},
                    {0.46, 1.0},
                    {0.78, 0.9},
                    {0.95, 0.0}},
      .formant1 = {{0.0, 290.0}, {0.12, 380.0}, {0.36, 370.0}, {0.45, 390.0}, {0.95, 380.0}},
      .formant2 = {{0.0, 700.0}, {0.15, 980.0}, {0.36, 930.0}, {0.44, 900.0}, {0.95, 1000.0}},
      .formant3 = {{0.0, 2600.0}, {0.95, 2700.0}},
      .breath = {{0.0, 0.05}, {0.33, 0.1}, {0.37, 0.9}, {0.43, 0.8}, {0.47, 0.1}, {0.95, 0.05}},
      .vibratoHz = 6.0,
      .vibratoDepth = 0.015,
  };
  Buffer out = voiceTone(shape, 0.95, 0x776f6f31ULL);
  // A second singer with the same vowels and loudness but its own pitch, vibrato rate and noise.
  // Starts of 270 and 272 Hz beat about twice a second; an identical take would just be louder.
  VoiceShape second = shape;
  second.pitchHz = {{0.0, 272.0},  {0.30, 434.0}, {0.38, 403.0},
                    {0.42, 424.0}, {0.60, 726.0}, {0.95, 595.0}};
  second.vibratoHz = 6.4;
  mixInto(out, voiceTone(second, 0.95, 0x776f6f32ULL), 0.0, 0.7);
  return out;
}

Buffer makeRubber() {
  Buffer out(samplesFor(0.5));
  Phase phase;
  StateVariableFilter twang;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    const double f =
        expGlide(140.0, 420.0, clamp01(t / 0.42)) * (1.0 + 0.04 * std::sin(kTwoPi * 11.0 * t));
    // The cutoff follows three times the pitch, so the resonance stays on the third harmonic
    // throughout the glide.
    twang.tune(f * 3.0, 5.0);
    const double raw = sawAt(phase.next(f), f / kSampleRate);
    const double creak = 0.65 + 0.35 * std::sin(kTwoPi * 38.0 * t);
    // Gate 0.38 plus release 0.12 equals the 0.5 s buffer, so the release finishes where the clip
    // ends.
    out[i] = twang.process(raw).low * creak * adsr(t, 0.03, 0.1, 0.85, 0.38, 0.12);
  }
  return out;
}

// Also mixed into makeLockDown and makePowerPurple, so a change here alters those clips too.
Buffer makeHit() {
  Buffer out(samplesFor(0.22));
  Random random(0x686974ULL);
  StateVariableFilter dull;
  dull.tune(900.0, 0.7);
  Phase phase;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    const double f = 55.0 + 110.0 * expDecay(t, 0.025);
    const double body = sineAt(phase.next(f)) * expDecay(t, 0.06);
    const double tock = 0.35 * std::sin(kTwoPi * 420.0 * t) * expDecay(t, 0.012);
    const double scuff = 0.5 * dull.process(random.bipolar()).low * expDecay(t, 0.015);
    out[i] = smoothRise(t, 0.001) * (body + tock + scuff);
  }
  return out;
}

Buffer makeExplosion() {
  return blast({.seconds = 1.8,
                .cutoffFloorHz = 200.0,
                .cutoffSweepHz = 5000.0,
                .cutoffTau = 0.18,
                .fastTau = 0.35,
                .slowTau = 0.9,
                .thumpFloorHz = 35.0,
                .thumpSweepHz = 60.0,
                .thumpTau = 0.3,
                .crackleDensity = 0.004,
                .seed = 0x626f6f6dULL});
}

Buffer makeExplosionMini() {
  return blast({.seconds = 0.7,
                .cutoffFloorHz = 300.0,
                .cutoffSweepHz = 6000.0,
                .cutoffTau = 0.08,
                .fastTau = 0.12,
                .slowTau = 0.3,
                .thumpFloorHz = 60.0,
                .thumpSweepHz = 80.0,
                .thumpTau = 0.12,
                .crackleDensity = 0.003,
                .seed = 0x706f70ULL});
}

// The formants shape the vowel: the first opens from 300 to 820 Hz and closes to 350 Hz, and the
// second follows the same arch.
Buffer makeWow() {
  const VoiceShape shape{
      .pitchHz = {{0.0, 210.0}, {0.25, 330.0}, {0.45, 320.0}, {0.8, 230.0}},
      .amplitude = {{0.0, 0.0}, {0.05, 1.0}, {0.55, 0.95}, {0.8, 0.0}},
      .formant1 = {{0.0, 300.0}, {0.22, 820.0}, {0.45, 800.0}, {0.7, 380.0}, {0.8, 350.0}},
      .formant2 = {{0.0, 650.0}, {0.22, 1250.0}, {0.45, 1200.0}, {0.7, 750.0}, {0.8, 700.0}},
      .formant3 = {{0.0, 2400.0}, {0.8, 2500.0}},
      .breath = {{0.0, 0.05}, {0.8, 0.05}},
      .vibratoHz = 5.5,
      .vibratoDepth = 0.012,
  };
  Buffer out = voiceTone(shape, 0.8, 0x776f7731ULL);
  VoiceShape second = shape;
  second.pitchHz = {{0.0, 211.5}, {0.25, 332.0}, {0.45, 322.0}, {0.8, 231.5}};
  second.vibratoHz = 5.9;
  mixInto(out, voiceTone(second, 0.8, 0x776f7732ULL), 0.0, 0.7);
  return out;
}

Buffer makeGood() {
  Buffer out(samplesFor(0.8));
  const auto chime = [](double hz) { return bellTone(hz, 0.7, 0.25, 2.0, 1.5); };
  const auto mallet = [](double hz) { return pluckTone(hz, 0.6, 0.2, 0.4); };
  addNotes(out, {{0.0, 79.0}, {0.1, 84.0}}, 0.6, chime);
  addNotes(out, {{0.0, 67.0}, {0.1, 72.0}}, 0.4, mallet);
  return out;
}

Buffer makePerfect() {
  Buffer out(samplesFor(1.7));
  const auto stab = [](double hz) { return brassTone(hz, 0.1, 0.06); };
  const auto held = [](double hz) { return brassTone(hz, 1.0, 0.3); };
  // A stab lasts 0.1 + 0.06 = 0.16 s but the next starts after 0.12 s, so they overlap slightly
  // and sound connected.
  addNotes(out, {{0.0, 72.0}, {0.12, 76.0}, {0.24, 79.0}}, 0.5, stab);
  addNotes(out, {{0.36, 72.0}, {0.36, 76.0}, {0.36, 79.0}, {0.36, 84.0}}, 0.3, held);
  mixInto(out, kickDrum(), 0.36, 0.6);
  return out;
}

Buffer makePerfectSparkle() {
  Buffer out(samplesFor(1.3));
  const std::vector<double> run = {84.0,  86.0, 88.0, 91.0, 93.0, 96.0, 98.0,
                                   100.0, 98.0, 96.0, 93.0, 96.0, 100.0};
  for (std::size_t i = 0; i < run.size(); ++i) {
    mixInto(out, bellTone(midiToHz(run[i]), 0.6, 0.2, 2.0, 1.0), 0.045 * static_cast<double>(i),
            0.35);
  }
  Random random(0x737061726bULL);
  StateVariableFilter air;
  air.tune(6000.0, 0.7);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    const double amp = smoothRise(t, 0.3) * (1.0 - smoothRise(t - 0.3, 0.9));
    out[i] += 0.15 * amp * air.process(random.bipolar()).high;
  }
  return out;
}

Buffer makeStar() {
  Buffer out(samplesFor(0.9));
  mixInto(out, bellTone(midiToHz(88.0), 0.9, 0.3, 2.0, 2.0), 0.0, 0.6);
  mixInto(out, bellTone(midiToHz(95.0), 0.8, 0.22, 2.0, 1.0), 0.05, 0.3);
  Phase phase;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    const double f = expGlide(1800.0, 3600.0, clamp01(t / 0.08));
    out[i] += 0.2 * sineAt(phase.next(f)) * smoothRise(t, 0.003) * expDecay(t, 0.05);
  }
  return out;
}

Buffer makeKeyPart() {
  Buffer out(samplesFor(0.8));
  addNotes(out, {{0.0, 81.0}, {0.07, 85.0}, {0.14, 88.0}}, 0.45,
           [](double hz) { return bellTone(hz, 0.66, 0.25, 3.5, 1.2); });
  return out;
}

Buffer makeKeyFull() {
  Buffer out(samplesFor(1.8));
  const std::vector<double> harp = {74.0, 76.0, 78.0, 81.0, 83.0, 86.0, 88.0, 90.0, 93.0};
  for (std::size_t i = 0; i < harp.size(); ++i) {
    // The ninth pluck starts at 8 * 0.035 = 0.28 s, so the run is complete before the bell chord
    // enters at 0.4 s.
    mixInto(out, pluckTone(midiToHz(harp[i]), 0.8, 0.3, 0.5), 0.035 * static_cast<double>(i), 0.35);
  }
  addNotes(out, {{0.4, 86.0}, {0.4, 90.0}, {0.4, 93.0}, {0.4, 98.0}}, 0.25,
           [](double hz) { return bellTone(hz, 1.4, 0.5, 2.0, 1.2); });
  return out;
}

Buffer makeKeyFullShimmer() {
  constexpr double kSeconds = 1.4;
  Buffer out(samplesFor(kSeconds));
  Random random(0x7368696dULL);
  StateVariableFilter band;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    band.tune(expGlide(2000.0, 6000.0, t / kSeconds), 3.0);
    const double tremolo = 0.75 + 0.25 * std::sin(kTwoPi * 14.0 * t);
    const double amp = smoothRise(t, 0.4) * (1.0 - smoothRise(t - 0.5, kSeconds - 0.5));
    const double tones = 0.15 * (std::sin(kTwoPi * 2637.0 * t) + std::sin(kTwoPi * 3136.0 * t));
    out[i] = amp * tremolo * (band.process(random.bipolar()).band + tones);
  }
  return out;
}

Buffer makeKeyGrow() {
  constexpr double kSeconds = 2.5;
  Buffer out(samplesFor(kSeconds));
  Phase a;
  Phase b;
  Phase tremoloPhase;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    const double f = expGlide(220.0, 880.0, clamp01(t / 2.3));
    const double tremolo = 0.7 + 0.3 * sineAt(tremoloPhase.next(lerp(5.0, 18.0, t / kSeconds)));
    // Two copies 0.8% apart beat at about 1.8 Hz on 220 Hz and 7 Hz on 880 Hz, so the shimmer
    // quickens with the climb.
    const double tone = softTriangle(a.next(f * 1.004)) + softTriangle(b.next(f * 0.996));
    const double amp = smoothRise(t, 2.0) * (1.0 - smoothRise(t - 2.2, 0.3));
    out[i] = 0.4 * amp * tremolo * tone;
  }
  // Sparkles above the riser, denser as it climbs.
  Random random(0x67726f77ULL);
  const std::vector<double> pentatonic = {0.0, 2.0, 4.0, 7.0, 9.0};
  for (double t = 0.1; t < 2.2; t += 0.09) {
    // The chance of keeping a sparkle grows from about 0.28 at t = 0.1 to 0.84 near t = 2.17. A
    // skipped step uses one random draw, a kept one two.
    if (random.uniform() > 0.25 + 0.6 * t / 2.2) continue;
    // Turns the riser's frequency into a MIDI note: 220 Hz gives 57 and 880 Hz gives 81. The glide
    // must match f above for the sparkles to follow it.
    const double base = 12.0 * std::log2(expGlide(220.0, 880.0, t / 2.3) / 440.0) + 69.0;
    // Rounds up to a whole semitone, goes up an octave and adds a random scale step: a base of
    // 68.3 becomes 69, then 81 to 90. Indexing relies on uniform() staying below 1, which keeps
    // the truncated index within 0 to 4.
    const double note =
        std::ceil(base) + 12.0 + pentatonic[static_cast<std::size_t>(random.uniform() * 5.0)];
    mixInto(out, bellTone(midiToHz(note), 0.3, 0.08, 2.0, 1.0), t, 0.12 + 0.1 * t / 2.2);
  }
  return out;
}

Buffer makeLockDown() {
  Buffer out(samplesFor(0.8));
  // Builds one metallic strike: partials that are not whole multiples of baseHz do not fuse into a
  // clear note, and the higher ones are quieter and die sooner.
  const auto clack = [](double baseHz, std::uint64_t seed) {
    Buffer hit(samplesFor(0.5));
    Random random(seed);
    StateVariableFilter snap;
    snap.tune(2500.0, 2.0);
    constexpr double kRatios[4] = {1.0, 2.41, 3.93, 5.37};
    constexpr double kAmps[4] = {1.0, 0.6, 0.4, 0.25};
    constexpr double kTaus[4] = {0.25, 0.15, 0.1, 0.07};
    for (std::size_t i = 0; i < hit.size(); ++i) {
      const double t = timeOf(i);
      double ring = 0.0;
      for (int p = 0; p < 4; ++p) {
        ring += kAmps[p] * std::sin(kTwoPi * baseHz * kRatios[p] * t) * expDecay(t, kTaus[p]);
      }
      const double click = 1.5 * snap.process(random.bipolar()).band * expDecay(t, 0.006);
      hit[i] = smoothRise(t, 0.0005) * (0.25 * ring + click);
    }
    return hit;
  };
  mixInto(out, clack(620.0, 0x6c6f636b31ULL), 0.0, 1.0);
  mixInto(out, makeHit(), 0.05, 0.8);
  mixInto(out, clack(880.0, 0x6c6f636b32ULL), 0.12, 0.6);
  return out;
}

Buffer makeRouletteTick() {
  Buffer out(samplesFor(0.05));
  Random random(0x7469636bULL);
  StateVariableFilter snap;
  snap.tune(3000.0, 3.0);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    const double click = snap.process(random.bipolar()).band * expDecay(t, 0.003);
    const double tone = 0.6 * std::sin(kTwoPi * 1600.0 * t) * expDecay(t, 0.008);
    out[i] = smoothRise(t, 0.0005) * (click + tone);
  }
  return out;
}

Buffer makeRouletteFinal() {
  Buffer out(samplesFor(1.1));
  const auto chime = [](double hz) { return bellTone(hz, 0.95, 0.4, 2.0, 1.5); };
  addNotes(out, {{0.0, 84.0}, {0.12, 88.0}, {0.12, 91.0}, {0.12, 96.0}}, 0.35, chime);
  addNotes(out, {{0.12, 72.0}, {0.12, 76.0}, {0.12, 79.0}}, 0.3,
           [](double hz) { return pluckTone(hz, 0.95, 0.35, 0.5); });
  return out;
}

Buffer makeSuccess() {
  Buffer out(samplesFor(1.6));
  const auto mallet = [](double hz) { return pluckTone(hz, 0.5, 0.2, 0.5); };
  const auto chime = [](double hz) { return bellTone(hz, 0.5, 0.18, 2.0, 1.0); };
  const std::vector<std::pair<double, double>> melody = {
      {0.0, 79.0}, {0.11, 84.0}, {0.22, 88.0}, {0.33, 91.0}};
  addNotes(out, melody, 0.45, mallet);
  addNotes(out, melody, 0.2, chime);
  addNotes(out, {{0.46, 84.0}, {0.46, 88.0}, {0.46, 91.0}}, 0.3,
           [](double hz) { return pluckTone(hz, 1.1, 0.45, 0.5); });
  addNotes(out, {{0.46, 48.0}}, 0.5, [](double hz) { return bassTone(hz, 0.6, 0.4); });
  return out;
}

Buffer makeFailure() {
  Buffer out(samplesFor(1.8));
  // Gate plus release is 0.32 s, equal to the spacing, so each note ends as the next begins. The
  // sagging note follows at 3 * 0.32 = 0.96 s and its 0.84 s reach the 1.8 s end.
  addNotes(out, {{0.0, 67.0}, {0.32, 66.0}, {0.64, 65.0}}, 0.5,
           [](double hz) { return brassTone(hz, 0.26, 0.06); });
  // The last note sags and wobbles.
  Buffer last(samplesFor(0.84));
  Phase phase;
  StateVariableFilter filter;
  for (std::size_t i = 0; i < last.size(); ++i) {
    const double t = timeOf(i);
    // Sags to 94% of the pitch, just over a semitone, while the 6 Hz wobble fades in between 0.1
    // and 0.3 s.
    const double f = midiToHz(64.0) * expGlide(1.0, 0.94, clamp01(t / 0.8)) *
                     (1.0 + 0.02 * smoothRise(t - 0.1, 0.2) * std::sin(kTwoPi * 6.0 * t));
    filter.tune(f * (2.0 + 1.5 * (0.5 + 0.5 * std::sin(kTwoPi * 3.0 * t))), 2.0);
    const double raw = sawAt(phase.next(f), f / kSampleRate);
    last[i] = filter.process(raw).low * adsr(t, 0.03, 0.1, 0.85, 0.64, 0.2);
  }
  mixInto(out, last, 0.96, 0.5);
  return out;
}

Buffer makeScoreTick() {
  Buffer out(samplesFor(0.04));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    const double tone = std::sin(kTwoPi * 2200.0 * t) + 0.3 * std::sin(kTwoPi * 4400.0 * t);
    out[i] = smoothRise(t, 0.001) * tone * expDecay(t, 0.008);
  }
  return out;
}

Buffer makePowerGreen() {
  Buffer out(samplesFor(0.45));
  for (int pop = 0; pop < 3; ++pop) {
    // Pops end their glides at 1000, 1250 and 1562.5 Hz. They start 0.08 s apart but last 0.2 s,
    // so their tails overlap.
    const double lift = std::pow(1.25, pop);
    Buffer blip(samplesFor(0.2));
    Phase phase;
    for (std::size_t i = 0; i < blip.size(); ++i) {
      const double t = timeOf(i);
      const double f = lift * expGlide(300.0, 1000.0, clamp01(t / 0.06));
      blip[i] = sineAt(phase.next(f)) * smoothRise(t, 0.002) * expDecay(t, 0.03);
    }
    mixInto(out, blip, 0.08 * pop, 0.8);
  }
  return out;
}

Buffer makePowerPurple() {
  Buffer out(samplesFor(0.5));
  Phase phase;
  StateVariableFilter filter;
  filter.tune(2500.0, 0.8);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    const double f = expGlide(1400.0, 250.0, clamp01(t / 0.35));
    const double raw = pulseAt(phase.next(f), f / kSampleRate, 0.35);
    out[i] = filter.process(raw).low * adsr(t, 0.005, 0.05, 0.7, 0.32, 0.15);
  }
  mixInto(out, makeHit(), 0.3, 0.4);
  return out;
}

Buffer makeGhost() {
  const VoiceShape shape{
      .pitchHz = {{0.0, 300.0}, {0.5, 420.0}, {1.3, 260.0}},
      .amplitude = {{0.0, 0.0}, {0.25, 1.0}, {0.9, 0.8}, {1.3, 0.0}},
      .formant1 = {{0.0, 320.0}, {1.3, 300.0}},
      .formant2 = {{0.0, 800.0}, {1.3, 750.0}},
      .formant3 = {{0.0, 2300.0}, {1.3, 2300.0}},
      .breath = {{0.0, 0.35}, {1.3, 0.45}},
      .vibratoHz = 4.5,
      .vibratoDepth = 0.05,
  };
  return voiceTone(shape, 1.3, 0x67686f7374ULL);
}

Buffer makeExtraBomb() {
  Buffer out(samplesFor(0.7));
  // Five notes 0.06 s apart; the bell comes at 0.3 s, where a sixth would fall, and rings to the
  // end of the buffer.
  addNotes(out, {{0.0, 72.0}, {0.06, 76.0}, {0.12, 79.0}, {0.18, 84.0}, {0.24, 88.0}}, 0.35,
           [](double hz) { return leadTone(hz, 0.06, 0.05); });
  mixInto(out, bellTone(midiToHz(96.0), 0.4, 0.15, 2.0, 1.0), 0.3, 0.3);
  return out;
}

}  // namespace zb::soundgen
