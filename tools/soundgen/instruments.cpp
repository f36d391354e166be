/*
 * Renders single notes, drum hits and sung tones, each into a new buffer. Bells and plucks sum or
 * modulate plain sines and cap their partials below a frequency limit, while the lead, bass, brass
 * and voice shape richer waveforms with filters. Where a tone takes a gate and a release, the
 * buffer is exactly their sum, so the envelope ends with it. Oscillators and filters start fresh
 * in each call, so notes do not affect one another.
 */
#include "instruments.hpp"

#include <algorithm>
#include <cmath>

namespace zb::soundgen {

namespace {

// Highest partial kept by the additive and FM voices.
constexpr double kPartialLimitHz = 0.45 * kSampleRate;

}  // namespace

Buffer bellTone(double hz, double seconds, double decay, double ratio, double brightness) {
  // Keep the FM sidebands (about index + 1 of them) below the partial limit.
  const double maxIndex = std::max(0.0, kPartialLimitHz / (ratio * hz) - 1.0);
  // `brightness` is a ceiling that high notes may not reach. Once ratio * hz passes half the
  // partial limit, maxIndex drops below 1; at the limit it is 0 and a plain sine remains.
  const double index0 = std::min(brightness, maxIndex);
  Buffer out(samplesFor(seconds));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    // Modulation dies in 0.4 of the ring time, so a bright strike mellows into a nearly pure sine
    // while still sounding.
    const double index = index0 * expDecay(t, decay * 0.4);
    const double modulator = std::sin(kTwoPi * hz * ratio * t);
    const double amp = smoothRise(t, 0.002) * expDecay(t, decay);
    out[i] = amp * std::sin(kTwoPi * hz * t + index * modulator);
  }
  return out;
}

Buffer pluckTone(double hz, double seconds, double decay, double brightness) {
  struct Partial {
    double hz;
    double amp;
    double tau;
  };
  std::vector<Partial> partials;
  double total = 0.0;
  // With brightness 0.5 the amplitudes run 1, 0.25, 0.083, and the third partial decays 2.2 times
  // faster than the first. `hz` must lie below the limit so that at least one partial exists and
  // `total` is not zero.
  for (int k = 1; k <= 24 && k * hz < kPartialLimitHz; ++k) {
    const double amp = std::pow(brightness, k - 1) / k;
    partials.push_back({k * hz, amp, decay / (1.0 + 0.6 * (k - 1))});
    total += amp;
  }
  Buffer out(samplesFor(seconds));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    double sum = 0.0;
    for (const Partial& p : partials)
      sum += p.amp * std::exp(-t / p.tau) * std::sin(kTwoPi * p.hz * t);
    // Dividing by the sum of amplitudes keeps the peak within 1 however many partials were kept,
    // so brightness changes the timbre without overloading.
    out[i] = smoothRise(t, 0.002) * sum / total;
  }
  return out;
}

Buffer leadTone(double hz, double gate, double release) {
  Buffer out(samplesFor(gate + release));
  Phase phase;
  StateVariableFilter filter;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    const double vibrato = 1.0 + 0.005 * smoothRise(t - 0.15, 0.2) * std::sin(kTwoPi * 5.5 * t);
    const double f = hz * vibrato;
    // Pulse and saw read the same phase, so they stay locked together and do not beat.
    const double p = phase.next(f);
    const double inc = f / kSampleRate;
    const double raw = 0.6 * pulseAt(p, inc, 0.5) + 0.4 * sawAt(p, inc);
    filter.tune(hz * (2.5 + 4.0 * expDecay(t, 0.08)), 0.8);
    out[i] = filter.process(raw).low * adsr(t, 0.01, 0.12, 0.75, gate, release);
  }
  return out;
}

Buffer bassTone(double hz, double gate, double release) {
  Buffer out(samplesFor(gate + release));
  Phase phase;
  OnePoleLowPass filter;
  filter.tune(hz * 4.0);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    const double p = phase.next(hz);
    const double raw = triangleAt(p) + 0.3 * filter.process(sawAt(p, hz / kSampleRate));
    out[i] = raw * adsr(t, 0.004, 0.2, 0.55, gate, release);
  }
  return out;
}

Buffer brassTone(double hz, double gate, double release) {
  Buffer out(samplesFor(gate + release));
  Phase phaseA;
  Phase phaseB;
  StateVariableFilter filter;
  // Cutoff as a multiple of the pitch, so the filter opens alike on low and high notes; at 440 Hz
  // it goes from 528 to 2640 Hz, then back to 1760 Hz.
  const Curve opening{{0.0, 1.2}, {0.05, 6.0}, {0.25, 4.0}};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    const double vibrato = 1.0 + 0.006 * smoothRise(t - 0.2, 0.25) * std::sin(kTwoPi * 5.0 * t);
    const double fa = hz * vibrato * 1.0035;
    const double fb = hz * vibrato * 0.9965;
    const double raw =
        0.5 * (sawAt(phaseA.next(fa), fa / kSampleRate) + sawAt(phaseB.next(fb), fb / kSampleRate));
    filter.tune(hz * opening.at(t), 1.2);
    out[i] = filter.process(raw).low * adsr(t, 0.03, 0.15, 0.8, gate, release);
  }
  return out;
}

Buffer kickDrum() {
  Buffer out(samplesFor(0.35));
  Phase phase;
  Random random(0x6b69636bULL);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    const double f = 48.0 + 120.0 * expDecay(t, 0.035);
    const double body = sineAt(phase.next(f)) * expDecay(t, 0.16);
    const double click = 0.25 * random.bipolar() * expDecay(t, 0.002) * smoothRise(t, 0.0005);
    out[i] = body + click;
  }
  // The body's 0.16 s decay has not died out by 0.35 s, so the tail is faded to avoid a click.
  fadeOut(out, 0.05);
  return out;
}

Buffer snareDrum(std::uint64_t seed) {
  Buffer out(samplesFor(0.28));
  Random random(seed);
  StateVariableFilter body;
  StateVariableFilter sizzle;
  body.tune(1800.0, 0.7);
  sizzle.tune(4000.0, 0.7);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    const double noise = random.bipolar();
    const double rattle = 0.7 * body.process(noise).band * expDecay(t, 0.07) +
                          0.35 * sizzle.process(noise).high * expDecay(t, 0.04);
    const double tone = 0.45 * std::sin(kTwoPi * 185.0 * t) * expDecay(t, 0.05);
    out[i] = smoothRise(t, 0.001) * (rattle + tone);
  }
  fadeOut(out, 0.04);
  return out;
}

Buffer hiHat(std::uint64_t seed, bool open) {
  Buffer out(samplesFor(open ? 0.35 : 0.08));
  Random random(seed);
  StateVariableFilter filter;
  filter.tune(7000.0, 0.7);
  const double tau = open ? 0.09 : 0.018;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    out[i] = smoothRise(t, 0.0005) * filter.process(random.bipolar()).high * expDecay(t, tau);
  }
  fadeOut(out, 0.02);
  return out;
}

Buffer voiceTone(const VoiceShape& shape, double seconds, std::uint64_t seed) {
  Buffer out(samplesFor(seconds));
  Random random(seed);
  Phase phase;
  StateVariableFilter formants[3];
  constexpr double kBandwidths[3] = {90.0, 110.0, 150.0};
  constexpr double kGains[3] = {1.0, 0.55, 0.25};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    const double f0 =
        shape.pitchHz.at(t) * (1.0 + shape.vibratoDepth * std::sin(kTwoPi * shape.vibratoHz * t));
    const double voiced = sawAt(phase.next(f0), f0 / kSampleRate);
    const double breath = clamp01(shape.breath.at(t));
    // Crossfades saw into noise: breath 0.9 gives 0.1 of saw and 1.35 of noise. Noise is drawn
    // even at breath 0, so the curve does not shift the random sequence.
    const double source = (1.0 - breath) * voiced + breath * 1.5 * random.bipolar();
    const double centres[3] = {shape.formant1.at(t), shape.formant2.at(t), shape.formant3.at(t)};
    double sum = 0.0;
    for (int f = 0; f < 3; ++f) {
      // Q is centre over bandwidth, which keeps the bandwidth in Hz steady as a formant moves: 900
      // Hz over 90 Hz gives 10, 450 Hz gives 5.
      formants[f].tune(centres[f], centres[f] / kBandwidths[f]);
      sum += kGains[f] * formants[f].process(source).band;
    }
    out[i] = sum * shape.amplitude.at(t);
  }
  return out;
}

}  // namespace zb::soundgen
