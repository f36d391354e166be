#pragma once
// A level's difficulty as measured numbers: the expert's best result (the
// search) and, for each noisy player model, how often it wins over many
// seeded trials. Each trial plays the expert's plan with the model's aim
// noise, in a copy of the level taken when its first bomb hangs on the hook;
// the figures depend only on the level, the seeds and the settings.

#include <cstdint>
#include <string>
#include <vector>

#include "level/autoplay/AutoplayPlayer.h"
#include "level/autoplay/AutoplayReport.h"
#include "level/autoplay/PlayerModel.h"

namespace zb {

struct ModelTrials {
    PlayerModel model;
    std::vector<int32_t> percents;  // the destroyed percentage each trial ended on
    int32_t wins() const;
    double winRate() const;    // 0..1
    double winSpread() const;  // the win rate's standard error, 0..1
    double meanPercent() const;
    // The stars the trials earned on average (0 to 3): the world cards'
    // star requirements are set from the casual player's.
    double meanStars() const;
};

struct LevelDifficulty {
    LevelReport expert;
    std::vector<ModelTrials> players;
    int32_t faults = 0;         // trials that could not be played (logged as errors)
    double trialSeconds = 0.0;  // real time the noisy trials took (for the rate only)
};

LevelDifficulty MeasureDifficulty(const LevelSceneFactory& factory, const AutoplaySettings& settings, int32_t world,
                                  int32_t level, const std::vector<PlayerModel>& models, int32_t trials);

// One row per level: the expert's best %, stars and spare bombs, then each
// model's win rate with its spread, its mean percentage and its mean stars;
// a last row sums the stars over the world.
std::string DifficultyTable(const std::vector<LevelDifficulty>& levels);
// The same figures as comma-separated values, for the chart.
std::string DifficultyCsv(const std::vector<LevelDifficulty>& levels);

}  // namespace zb
