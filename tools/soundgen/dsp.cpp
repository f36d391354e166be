/*
 * Implements the arithmetic behind the generated sounds, on mono buffers of doubles at a fixed
 * sample rate. Oscillators are plain functions of a phase, which a Phase object advances sample by
 * sample; envelopes and curves are functions of time in seconds. The filters, Phase and Random
 * carry state from call to call, so each voice needs its own object and must feed it samples in
 * order. The buffer helpers work in place on a finished buffer, and their order matters:
 * compression changes the peak, so normalising belongs after it.
 */
#include "dsp.hpp"

#include <algorithm>
#include <cmath>

namespace zb::soundgen {

// Rounds to the nearest sample, so 0.001 s gives 22. Negative times count as 0.
std::size_t samplesFor(double seconds) {
  return static_cast<std::size_t>(std::llround(std::max(0.0, seconds) * kSampleRate));
}

double timeOf(std::size_t index) { return static_cast<double>(index) / kSampleRate; }

// Note 69 is 440 Hz and each 12 notes double it, so 81 gives 880 Hz. Fractional notes work too.
double midiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

double lerp(double a, double b, double t) { return a + (b - a) * t; }

// Equal steps of t multiply by equal ratios, so pitch moves evenly: from 100 to 400, t = 0.5 gives
// 200.
double expGlide(double from, double to, double t) { return from * std::pow(to / from, t); }

double clamp01(double t) { return std::clamp(t, 0.0, 1.0); }

Random::Random(std::uint64_t seed) : state_(seed) {}

std::uint64_t Random::next() {
  // The step is odd, so the counter passes through all 64-bit values before repeating, and any
  // seed will do, 0 included.
  state_ += 0x9E3779B97F4A7C15ULL;
  std::uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, so the result cannot round up to 1.
double Random::uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

double Random::bipolar() { return 2.0 * uniform() - 1.0; }

double Phase::next(double hz) {
  const double current = phase_;
  phase_ += hz / kSampleRate;
  // Wrapping each time keeps the phase small, so precision does not fade over long sounds.
  phase_ -= std::floor(phase_);
  return current;
}

double sineAt(double phase) { return std::sin(kTwoPi * phase); }

double triangleAt(double phase) { return 1.0 - 4.0 * std::abs(phase - 0.5); }

namespace {

// Polynomial correction of a unit step at phase 0 (polyBLEP).
double polyBlep(double t, double dt) {
  // t is the distance from the step in cycles and dt one sample's advance, so only the samples
  // next to the step are changed. With dt = 0.1, t = 0.05 gives -0.25 and t = 0.95 gives 0.25.
  if (dt <= 0.0) return 0.0;
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

// The increment has to match the frequency that advances the phase. At phase 0 the correction
// turns -1 into 0, the middle of the jump.
double sawAt(double phase, double increment) {
  return 2.0 * phase - 1.0 - polyBlep(phase, increment);
}

double pulseAt(double phase, double increment, double width) {
  // Moves the falling edge, at phase = width, to phase 0, so the same correction serves both
  // edges.
  double shifted = phase + (1.0 - width);
  shifted -= std::floor(shifted);
  const double naive = phase < width ? 1.0 : -1.0;
  // Centre the waveform so narrow pulses carry no DC.
  return naive + polyBlep(phase, increment) - polyBlep(shifted, increment) - (2.0 * width - 1.0);
}

Curve::Curve(std::initializer_list<std::pair<double, double>> points) : points_(points) {}

// Points must be in ascending time. Two at the same time form a step: that exact time gives the
// earlier value, anything later starts from the second.
double Curve::at(double t) const {
  if (points_.empty()) return 0.0;
  if (t <= points_.front().first) return points_.front().second;
  for (std::size_t i = 1; i < points_.size(); ++i) {
    const auto& [t1, v1] = points_[i];
    if (t <= t1) {
      const auto& [t0, v0] = points_[i - 1];
      return t1 > t0 ? lerp(v0, v1, (t - t0) / (t1 - t0)) : v1;
    }
  }
  return points_.back().second;
}

// Leaves the filter's memory alone, so a sweep can retune in mid-sound. The upper clamp keeps the
// tangent finite, and the floor on q avoids a division by zero.
void StateVariableFilter::tune(double cutoffHz, double q) {
  const double cutoff = std::clamp(cutoffHz, 10.0, 0.45 * kSampleRate);
  const double g = std::tan(kPi * cutoff / kSampleRate);
  k_ = 1.0 / std::max(q, 0.05);
  a1_ = 1.0 / (1.0 + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

StateVariableFilter::Outputs StateVariableFilter::process(double input) {
  const double v3 = input - ic2_;
  const double v1 = a1_ * ic1_ + a2_ * v3;
  const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  // The two memories are updated only after v1 and v2 are computed from their old values. The
  // three outputs always add up to the input.
  ic1_ = 2.0 * v1 - ic1_;
  ic2_ = 2.0 * v2 - ic2_;
  return {v2, k_ * v1, input - k_ * v1 - v2};
}

void OnePoleLowPass::tune(double cutoffHz) {
  const double cutoff = std::clamp(cutoffHz, 1.0, 0.45 * kSampleRate);
  // The coefficient is the share of the remaining distance covered per sample. Before tune it is
  // 1, which passes the input through.
  coefficient_ = 1.0 - std::exp(-kTwoPi * cutoff / kSampleRate);
}

double OnePoleLowPass::process(double input) {
  state_ += coefficient_ * (input - state_);
  return state_;
}

namespace {

// Divides by attack and decay, so adsr raises both to a small minimum first.
double attackDecaySustain(double t, double attack, double decay, double sustain) {
  if (t < attack) return t / attack;
  if (t < attack + decay) return 1.0 - (1.0 - sustain) * (t - attack) / decay;
  return sustain;
}

}  // namespace

double adsr(double t, double attack, double decay, double sustain, double gate, double release) {
  if (t < 0.0) return 0.0;
  attack = std::max(attack, 1e-4);
  decay = std::max(decay, 1e-4);
  if (t < gate) return attackDecaySustain(t, attack, decay, sustain);
  // Release starts from the level reached at the gate, so a short note does not jump. With attack
  // 0.1, gate 0.05 and release 0.2, the gate level is 0.5 and t = 0.15 gives 0.25.
  const double atGate = attackDecaySustain(gate, attack, decay, sustain);
  if (release <= 0.0) return 0.0;
  return atGate * std::max(0.0, 1.0 - (t - gate) / release);
}

double expDecay(double t, double tau) { return t < 0.0 ? 0.0 : std::exp(-t / tau); }

double smoothRise(double t, double length) {
  // These two tests also cover a zero length, which therefore never reaches the division.
  if (t <= 0.0) return 0.0;
  if (t >= length) return 1.0;
  return 0.5 - 0.5 * std::cos(kPi * t / length);
}

double peakOf(const Buffer& buffer) {
  double peak = 0.0;
  for (const double s : buffer) peak = std::max(peak, std::abs(s));
  return peak;
}

double meanOf(const Buffer& buffer) {
  if (buffer.empty()) return 0.0;
  double sum = 0.0;
  for (const double s : buffer) sum += s;
  return sum / static_cast<double>(buffer.size());
}

double rmsOf(const Buffer& buffer) {
  if (buffer.empty()) return 0.0;
  double sum = 0.0;
  for (const double s : buffer) sum += s * s;
  return std::sqrt(sum / static_cast<double>(buffer.size()));
}

void scale(Buffer& buffer, double gain) {
  for (double& s : buffer) s *= gain;
}

void normalizePeak(Buffer& buffer, double targetPeak) {
  const double peak = peakOf(buffer);
  // Silence is left as it is, since it has no peak to scale.
  if (peak > 0.0) scale(buffer, targetPeak / peak);
}

void mixInto(Buffer& target, const Buffer& source, double offsetSeconds, double gain) {
  const std::size_t offset = samplesFor(offsetSeconds);
  for (std::size_t i = 0; i < source.size() && offset + i < target.size(); ++i) {
    target[offset + i] += gain * source[i];
  }
}

// The first sample becomes 0. A buffer shorter than the fade ends before reaching full gain.
void fadeIn(Buffer& buffer, double seconds) {
  const std::size_t n = std::min(buffer.size(), samplesFor(seconds));
  for (std::size_t i = 0; i < n; ++i) buffer[i] *= smoothRise(timeOf(i), seconds);
}

void fadeOut(Buffer& buffer, double seconds) {
  const std::size_t n = std::min(buffer.size(), samplesFor(seconds));
  for (std::size_t i = 0; i < n; ++i) {
    // The last sample lands exactly on zero.
    buffer[buffer.size() - 1 - i] *= smoothRise(timeOf(i), seconds);
  }
}

void blockDc(Buffer& buffer) {
  // About 0.9957: a constant input passes at first and then decays towards zero.
  const double r = 1.0 - kTwoPi * 15.0 / kSampleRate;
  double previousIn = 0.0;
  double previousOut = 0.0;
  for (double& s : buffer) {
    const double out = s - previousIn + r * previousOut;
    previousIn = s;
    previousOut = out;
    s = out;
  }
}

double decibelsToGain(double decibels) { return std::pow(10.0, decibels / 20.0); }

// The floor turns silence into -240 dB rather than minus infinity.
double gainToDecibels(double gain) { return 20.0 * std::log10(std::max(gain, 1e-12)); }

void compress(Buffer& buffer, const Compression& settings, bool looped) {
  if (buffer.empty() || settings.ratio <= 1.0) return;
  const double attack = std::exp(-1.0 / (settings.attackSeconds * kSampleRate));
  const double release = std::exp(-1.0 / (settings.releaseSeconds * kSampleRate));
  // The share of the excess to remove. At ratio 3 and threshold -20 dB, an envelope of -8 dB is 12
  // over, so the gain drops by 8 dB.
  const double slope = 1.0 - 1.0 / settings.ratio;
  // The envelope looks a few attack times ahead, so it has risen by the time
  // a sharp onset (a drum hit) arrives and the peaks are caught too.
  const std::size_t n = buffer.size();
  const std::size_t ahead = samplesFor(3.0 * settings.attackSeconds);
  const auto upcoming = [&](std::size_t i) {
    const std::size_t j = i + ahead;
    if (j < n) return buffer[j];
    return looped ? buffer[j % n] : 0.0;
  };
  double envelope = 0.0;
  const auto follow = [&](double sample) {
    const double level = std::abs(sample);
    const double coefficient = level > envelope ? attack : release;
    envelope = level + coefficient * (envelope - level);
  };
  if (looped) {
    for (std::size_t i = 0; i < n; ++i) follow(upcoming(i));
  }
  // Written to a separate buffer because a loop's look-ahead wraps to the start, which must still
  // hold uncompressed samples.
  Buffer out(n);
  for (std::size_t i = 0; i < n; ++i) {
    follow(upcoming(i));
    const double over = gainToDecibels(envelope) - settings.thresholdDb;
    out[i] = over > 0.0 ? buffer[i] * decibelsToGain(-over * slope) : buffer[i];
  }
  buffer = std::move(out);
}

}  // namespace zb::soundgen
