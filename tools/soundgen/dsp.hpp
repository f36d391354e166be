// Signal-processing building blocks for the sound generator: a seeded
// random source, band-limited oscillators, filters, envelopes and buffer
// helpers. Everything is deterministic: no clocks, no global state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace zb::soundgen {

inline constexpr int kSampleRate = 22050;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

// Mono samples, nominal range [-1, 1].
using Buffer = std::vector<double>;

std::size_t samplesFor(double seconds);
double timeOf(std::size_t index);
double midiToHz(double note);
double lerp(double a, double b, double t);
// Exponential glide from `from` to `to` (both > 0) as t goes 0 -> 1.
double expGlide(double from, double to, double t);
double clamp01(double t);

// splitmix64: small, fast and identical on every platform.
class Random {
 public:
  explicit Random(std::uint64_t seed);
  std::uint64_t next();
  double uniform();  // [0, 1)
  double bipolar();  // [-1, 1)

 private:
  std::uint64_t state_;
};

// Phase accumulator in cycles, [0, 1).
class Phase {
 public:
  // Returns the current phase, then advances it by one sample at `hz`.
  double next(double hz);

 private:
  double phase_ = 0.0;
};

double sineAt(double phase);
double triangleAt(double phase);
// Band-limited (polyBLEP) waveforms; `increment` is hz / sample rate.
double sawAt(double phase, double increment);
double pulseAt(double phase, double increment, double width);

// Piecewise-linear curve over time, held flat beyond its end points.
class Curve {
 public:
  Curve(std::initializer_list<std::pair<double, double>> points);
  double at(double t) const;

 private:
  std::vector<std::pair<double, double>> points_;
};

// Topology-preserving state-variable filter: stable for any cutoff below
// Nyquist and cheap to retune every sample, which the sweeps need.
class StateVariableFilter {
 public:
  struct Outputs {
    double low;
    double band;  // normalised to unity gain at the centre frequency
    double high;
  };
  void tune(double cutoffHz, double q);
  Outputs process(double input);

 private:
  double k_ = 1.0;
  double a1_ = 0.0;
  double a2_ = 0.0;
  double a3_ = 0.0;
  double ic1_ = 0.0;
  double ic2_ = 0.0;
};

class OnePoleLowPass {
 public:
  void tune(double cutoffHz);
  double process(double input);

 private:
  double coefficient_ = 1.0;
  double state_ = 0.0;
};

// Linear attack, linear decay to `sustain`, held until `gate`, then linear
// release. Returns 0 before 0 and after gate + release.
double adsr(double t, double attack, double decay, double sustain, double gate, double release);
// exp(-t / tau) for t >= 0, 0 before.
double expDecay(double t, double tau);
// Raised-cosine rise from 0 at t=0 to 1 at t=length.
double smoothRise(double t, double length);

double peakOf(const Buffer& buffer);
double meanOf(const Buffer& buffer);
double rmsOf(const Buffer& buffer);
void scale(Buffer& buffer, double gain);
void normalizePeak(Buffer& buffer, double targetPeak);
// Adds `source` × gain into `target` starting at `offsetSeconds`; samples
// that fall beyond the end of `target` are dropped.
void mixInto(Buffer& target, const Buffer& source, double offsetSeconds, double gain);
void fadeIn(Buffer& buffer, double seconds);
void fadeOut(Buffer& buffer, double seconds);
// First-order DC blocker (about 15 Hz).
void blockDc(Buffer& buffer);

// Downward compressor: above `thresholdDb` (dBFS of a peak envelope with the
// given attack and release) the level rises only 1/`ratio` as fast, which
// lifts quiet parts against loud ones once the buffer is normalised again.
// With `looped` the envelope first runs once around the buffer, so the
// gain at the start continues the one at the end and a loop stays seamless.
struct Compression {
  double thresholdDb;
  double ratio;
  double attackSeconds = 0.003;
  double releaseSeconds = 0.15;
};
void compress(Buffer& buffer, const Compression& settings, bool looped);
double decibelsToGain(double decibels);
double gainToDecibels(double gain);

}  // namespace zb::soundgen
