#pragma once
// One replay of a level for the autoplay search: a fresh headless runtime
// with a fixed seed and its own empty data folder, the level scene built
// by the given factory, and a ShotPlayer pressing and pulling through the
// pointer until its shots are spent or the level ends. Nothing is drawn.
// With the same seed and shots two replays end identically, which is what
// lets the search replay from the start instead of copying a scene.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/core/Runtime.h"
#include "level/autoplay/PullCandidate.h"
#include "level/autoplay/ShotSearch.h"

namespace engine {
class Runtime;
}

namespace zb {

// Registers what the level scene needs, makes (world, level) the current
// level and asks for the level scene.
using LevelSceneFactory = std::function<void(engine::Runtime&, int32_t world, int32_t level)>;

struct ReplaySettings {
    uint64_t seed = 12345;
    std::filesystem::path assetRoot;  // empty: next to the executable
    // Real seconds of play a replay may last at most.
    float maxSeconds = 240.f;
};

// The runtime a replay plays in: headless, deterministic, seeded, without a
// display and without an audio device, logging only to memory, its data in
// `dataFolder`.
engine::RuntimeOptions ReplayRuntimeOptions(const ReplaySettings& settings, const std::filesystem::path& dataFolder);

class LevelReplayRunner {
public:
    LevelReplayRunner(LevelSceneFactory factory, ReplaySettings settings);

    ReplayOutcome Run(int32_t world, int32_t level, const std::vector<PullCandidate>& shots) const;

    // Frames stepped by every replay so far.
    uint64_t framesStepped() const { return frames_; }

private:
    LevelSceneFactory factory_;
    ReplaySettings settings_;
    mutable uint64_t frames_ = 0;
};

}  // namespace zb
