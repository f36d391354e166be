#include "music.hpp"

#include <cmath>
#include <cstdint>
#include <vector>

#include "instruments.hpp"

namespace zb::soundgen {

namespace {

constexpr int kBeatsPerBar = 4;
constexpr double kLoopPeak = 0.891;  // -1 dBFS
// The menu music plays at 0.08 and the level music at 0.04 (half as loud),
// under the blasts: the level loop is squeezed harder so the two sound
// about as present in their scenes (about -24 and -27 dBFS RMS heard).
constexpr Compression kMenuCompression{
    .thresholdDb = -28.0, .ratio = 4.0, .attackSeconds = 0.001, .releaseSeconds = 0.1};
constexpr Compression kLevelCompression{
    .thresholdDb = -32.0, .ratio = 8.0, .attackSeconds = 0.001, .releaseSeconds = 0.08};

struct Note {
  double beat;   // onset, in beats from the start of the loop
  double beats;  // gate length
  double midi;
};

// A loop-length buffer that folds anything written past its end back onto
// its start.
class LoopCanvas {
 public:
  LoopCanvas(double bpm, int bars)
      : secondsPerBeat_(60.0 / bpm),
        samples_(samplesFor(secondsPerBeat_ * kBeatsPerBar * bars), 0.0) {}

  double secondsPerBeat() const { return secondsPerBeat_; }
  Buffer& samples() { return samples_; }

  void add(const Buffer& sound, double beat, double gain) {
    const std::size_t length = samples_.size();
    const std::size_t start = samplesFor(beat * secondsPerBeat_) % length;
    for (std::size_t i = 0; i < sound.size(); ++i)
      samples_[(start + i) % length] += gain * sound[i];
  }

 private:
  double secondsPerBeat_;
  Buffer samples_;
};

// Feedback echo computed around the loop: a few passes let the echoes of
// the last bars reach the first ones exactly as they do during playback.
void addLoopedEcho(Buffer& buffer, std::size_t delay, double feedback, double mix) {
  const std::size_t length = buffer.size();
  Buffer echoes(length, 0.0);
  OnePoleLowPass darken;
  darken.tune(3500.0);
  for (int pass = 0; pass < 3; ++pass) {
    for (std::size_t i = 0; i < length; ++i) {
      const std::size_t from = (i + length - delay % length) % length;
      echoes[i] = darken.process(buffer[from] + feedback * echoes[from]);
    }
  }
  for (std::size_t i = 0; i < length; ++i) buffer[i] += mix * echoes[i];
}

void addSum(Buffer& target, const Buffer& stem, double gain) {
  for (std::size_t i = 0; i < target.size() && i < stem.size(); ++i) target[i] += gain * stem[i];
}

// Removes the loop's mean (exact zero DC without a filter that would need a
// start-up), evens out its dynamics (`compression`) and sets the peak. The
// game plays music at a few percent of full volume, so a loop is mastered
// dense: its average level, not its peak, is what is heard under the effects.
Buffer finishLoop(Buffer mix, const Compression& compression) {
  const double mean = meanOf(mix);
  for (double& s : mix) s -= mean;
  compress(mix, compression, true);
  normalizePeak(mix, kLoopPeak);
  return mix;
}

// Repeats a one-bar pattern of (beat in bar, gate, interval) on each bar's
// root.
std::vector<Note> onRoots(const std::vector<double>& roots, const std::vector<Note>& pattern) {
  std::vector<Note> notes;
  for (std::size_t bar = 0; bar < roots.size(); ++bar) {
    for (const Note& step : pattern) {
      notes.push_back({static_cast<double>(bar * kBeatsPerBar) + step.beat, step.beats,
                       roots[bar] + step.midi});
    }
  }
  return notes;
}

std::vector<Note> melodyFrom(const std::vector<std::vector<Note>>& bars) {
  std::vector<Note> notes;
  for (std::size_t bar = 0; bar < bars.size(); ++bar) {
    for (const Note& n : bars[bar]) {
      notes.push_back({static_cast<double>(bar * kBeatsPerBar) + n.beat, n.beats, n.midi});
    }
  }
  return notes;
}

}  // namespace

Buffer makeMenuMusic() {
  constexpr double kBpm = 120.0;
  constexpr int kBars = 8;
  // C  G  Am F  C  G  F  G
  const std::vector<double> roots = {48, 43, 45, 41, 48, 43, 41, 43};
  const std::vector<std::vector<double>> chords = {
      {60, 64, 67, 72}, {59, 62, 67, 71}, {57, 60, 64, 69}, {57, 60, 65, 69},
      {60, 64, 67, 72}, {59, 62, 67, 71}, {57, 60, 65, 69}, {59, 62, 67, 71}};
  const std::vector<Note> melody = melodyFrom({
      {{0, 1, 76}, {1, 1, 79}, {2, 1, 84}, {3, 1, 79}},
      {{0, 1.5, 83}, {1.5, 0.5, 81}, {2, 1, 79}, {3, 1, 74}},
      {{0, 1, 84}, {1, 0.5, 83}, {1.5, 0.5, 81}, {2, 1, 76}, {3, 1, 81}},
      {{0, 1, 81}, {1, 0.5, 79}, {1.5, 0.5, 77}, {2, 2, 72}},
      {{0, 0.5, 76}, {0.5, 0.5, 79}, {1, 1, 84}, {2, 1.5, 88}, {3.5, 0.5, 86}},
      {{0, 1, 86}, {1, 1, 83}, {2, 1, 79}, {3, 1, 83}},
      {{0, 1.5, 84}, {1.5, 0.5, 81}, {2, 1, 77}, {3, 1, 81}},
      {{0, 1, 83}, {1, 0.5, 81}, {1.5, 0.5, 79}, {2, 1, 77}, {3, 1, 74}},
  });

  LoopCanvas lead(kBpm, kBars);
  LoopCanvas arps(kBpm, kBars);
  LoopCanvas bass(kBpm, kBars);
  LoopCanvas drums(kBpm, kBars);
  const double spb = lead.secondsPerBeat();

  for (const Note& n : melody) {
    lead.add(leadTone(midiToHz(n.midi), n.beats * spb * 0.9, 0.12), n.beat, 1.0);
  }
  addLoopedEcho(lead.samples(), samplesFor(0.75 * spb), 0.3, 0.3);

  const std::vector<int> arpOrder = {0, 1, 2, 3, 2, 1, 2, 3};
  for (std::size_t bar = 0; bar < chords.size(); ++bar) {
    for (std::size_t step = 0; step < arpOrder.size(); ++step) {
      const double midi = chords[bar][static_cast<std::size_t>(arpOrder[step])];
      const double accent = step % 2 == 0 ? 1.0 : 0.75;
      arps.add(pluckTone(midiToHz(midi), 0.6, 0.25, 0.45),
               static_cast<double>(bar * kBeatsPerBar) + 0.5 * static_cast<double>(step), accent);
    }
  }

  const std::vector<Note> bassPattern = {{0, 0.45, 0}, {1, 0.45, 12}, {1.5, 0.45, 0},
                                         {2, 0.45, 7}, {3, 0.45, 12}, {3.5, 0.45, 7}};
  for (const Note& n : onRoots(roots, bassPattern)) {
    bass.add(bassTone(midiToHz(n.midi), n.beats * spb, 0.05), n.beat, 1.0);
  }

  const Buffer kick = kickDrum();
  for (int beat = 0; beat < kBars * kBeatsPerBar; ++beat) {
    const int inBar = beat % kBeatsPerBar;
    if (inBar == 0 || inBar == 2) drums.add(kick, beat, 1.0);
    if (inBar == 1 || inBar == 3) drums.add(snareDrum(0x736e0000ULL + beat), beat, 0.55);
    drums.add(hiHat(0x68610000ULL + 2 * beat, false), beat, 0.25);
    drums.add(hiHat(0x68610001ULL + 2 * beat, false), beat + 0.5, 0.4);
  }

  Buffer mix(lead.samples().size(), 0.0);
  addSum(mix, lead.samples(), 0.33);
  addSum(mix, arps.samples(), 0.22);
  addSum(mix, bass.samples(), 0.42);
  addSum(mix, drums.samples(), 0.5);
  return finishLoop(std::move(mix), kMenuCompression);
}

Buffer makeLevelMusic() {
  constexpr double kBpm = 125.0;
  constexpr int kBars = 8;
  // G  Em C  D  G  Em C  D
  const std::vector<double> roots = {43, 40, 48, 50, 43, 40, 48, 50};
  const std::vector<std::vector<double>> chords = {{59, 62, 67}, {59, 64, 67}, {60, 64, 67},
                                                   {57, 62, 66}, {59, 62, 67}, {59, 64, 67},
                                                   {60, 64, 67}, {57, 62, 66}};
  const std::vector<Note> riff = {{0, 0.5, 79}, {0.5, 0.5, 74}, {1, 0.5, 71},  {1.5, 0.5, 74},
                                  {2, 1, 79},   {3, 0.5, 81},   {3.5, 0.5, 83}};
  const std::vector<Note> melody = melodyFrom({
      riff,
      {{0, 1, 83}, {1, 0.5, 81}, {1.5, 0.5, 79}, {2, 1, 76}, {3, 1, 79}},
      {{0, 0.5, 76}, {0.5, 0.5, 79}, {1, 1, 84}, {2, 0.5, 83}, {2.5, 0.5, 81}, {3, 1, 79}},
      {{0, 1.5, 78}, {1.5, 0.5, 76}, {2, 1.5, 74}},
      riff,
      {{0, 1, 83}, {1, 0.5, 86}, {1.5, 0.5, 83}, {2, 1, 79}, {3, 1, 76}},
      {{0, 1, 84}, {1, 0.5, 83}, {1.5, 0.5, 81}, {2, 0.5, 79}, {2.5, 0.5, 76}, {3, 1, 79}},
      {{0, 1, 81}, {1, 1, 78}, {2, 1, 74}, {3, 0.5, 76}, {3.5, 0.5, 78}},
  });

  LoopCanvas lead(kBpm, kBars);
  LoopCanvas stabs(kBpm, kBars);
  LoopCanvas bass(kBpm, kBars);
  LoopCanvas drums(kBpm, kBars);
  const double spb = lead.secondsPerBeat();

  for (const Note& n : melody) {
    const double hz = midiToHz(n.midi);
    const double ring = n.beats * spb + 0.25;
    lead.add(pluckTone(hz, ring, 0.3, 0.55), n.beat, 0.8);
    lead.add(bellTone(hz, ring, 0.2, 2.0, 0.8), n.beat, 0.3);
  }
  addLoopedEcho(lead.samples(), samplesFor(0.75 * spb), 0.25, 0.25);

  // Off-beat chord stabs.
  for (std::size_t bar = 0; bar < chords.size(); ++bar) {
    for (int beat = 0; beat < kBeatsPerBar; ++beat) {
      for (const double midi : chords[bar]) {
        Buffer stab = pluckTone(midiToHz(midi), 0.22, 0.12, 0.5);
        fadeOut(stab, 0.03);
        stabs.add(stab, static_cast<double>(bar * kBeatsPerBar + beat) + 0.5, 1.0);
      }
    }
  }

  const std::vector<Note> bassPattern = {{0, 0.4, 0}, {0.5, 0.4, 0}, {1, 0.4, 12}, {1.5, 0.4, 0},
                                         {2, 0.4, 0}, {2.5, 0.4, 0}, {3, 0.4, 12}, {3.5, 0.4, 7}};
  for (const Note& n : onRoots(roots, bassPattern)) {
    bass.add(bassTone(midiToHz(n.midi), n.beats * spb, 0.04), n.beat, 1.0);
  }

  const Buffer kick = kickDrum();
  const int totalBeats = kBars * kBeatsPerBar;
  for (int beat = 0; beat < totalBeats; ++beat) {
    const int inBar = beat % kBeatsPerBar;
    drums.add(kick, beat, 0.9);
    if (inBar == 1 || inBar == 3) drums.add(snareDrum(0x736e1000ULL + beat), beat, 0.55);
    drums.add(hiHat(0x68611000ULL + 2 * beat, false), beat, 0.25);
    drums.add(hiHat(0x68611001ULL + 2 * beat, inBar == 2), beat + 0.5, inBar == 2 ? 0.3 : 0.4);
  }
  // A short snare fill that leads back into the first bar.
  for (const double beat : {totalBeats - 0.5, totalBeats - 0.25}) {
    drums.add(snareDrum(0x66696c6cULL + static_cast<std::uint64_t>(beat * 4.0)), beat, 0.35);
  }

  Buffer mix(lead.samples().size(), 0.0);
  addSum(mix, lead.samples(), 0.4);
  addSum(mix, stabs.samples(), 0.12);
  addSum(mix, bass.samples(), 0.42);
  addSum(mix, drums.samples(), 0.5);
  return finishLoop(std::move(mix), kLevelCompression);
}

}  // namespace zb::soundgen
