#pragma once
// The day's level, proven and rated before anyone plays it. Candidates are
// made from the day's seeds in turn (attempt 0, 1, ...). The autoplay expert
// first plays a candidate with all the bombs on offer: a ground it cannot
// clear completely (100 %) is turned down; otherwise the level keeps the
// first of the bombs, as many as the expert fired, and the proof plays it:
// the expert must clear it again, and over seeded trials the casual
// player's win rate must fall in a band and the novice's must reach a floor.
// While it is too hard, it gets one bomb more (up to three more).
// The first candidate that passes is the day's level, and its figures travel
// with it. Every figure depends only on the date, the seeds and the rules:
// never on the number of copies, the machine's load or the wall clock.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "level/autoplay/AutoplayPlayer.h"
#include "level/daily/DailyLevelGenerator.h"
#include "level/daily/DailySeed.h"

namespace zb {

struct DailyRules {
    int32_t trials = 40;  // seeded trials per player model
    int32_t casualLowestPercent = 40;
    int32_t casualHighestPercent = 85;
    int32_t noviceLowestPercent = 15;
    int32_t attempts = 40;  // candidates tried before the day gives up
};

struct DailyFigures {
    int32_t bombs = 0;
    int32_t expertPercent = 0;
    int32_t expertShots = 0;  // shots the expert fired to clear it
    int32_t expertShotsToWin = 0;
    int32_t casualWins = 0;
    int32_t noviceWins = 0;
    int32_t trials = 0;
    int32_t faults = 0;

    int32_t casualPercent() const { return trials ? casualWins * 100 / trials : 0; }
    int32_t novicePercent() const { return trials ? noviceWins * 100 / trials : 0; }
};

struct DailyAttempt {
    int32_t attempt = 0;
    DailyFigures figures;
    std::string verdict;  // "proven" or why it was turned down
};

struct DailyLevel {
    DailyDate date;
    bool proven = false;
    int32_t attempt = 0;
    DailyCandidate candidate;
    DailyFigures figures;
    std::vector<DailyAttempt> rejected;  // the candidates before it, with their figures
};

// Opens a candidate's level scene: `folder` holds its picture (named as the
// record's "ground" says, under the mounted folder "Daily"), `world` is the
// world it is played in as level kDailyLevelNumber.
using DailyLevelScene = std::function<void(engine::Runtime&, const std::filesystem::path& folder,
                                           const nlohmann::json& record, int32_t world)>;

// The asset path a day's picture is named by in its record.
std::string DailyGroundAsset(const DailyDate& date);
// The folder the level's pictures are read from ("Daily", mounted).
inline constexpr const char* kDailyFolder = "Daily";

// Why `figures` fail the rules ("" when they pass).
std::string DailyVerdict(const DailyFigures& figures, const DailyRules& rules);

// Makes, proves and rates the day's level. `scratch` is a folder the
// candidates are written to while they are played.
DailyLevel MakeDailyLevel(const DailyDate& date, const DailyLevelScene& scene, const AutoplaySettings& settings,
                          const DailyRules& rules, const std::filesystem::path& scratch,
                          const std::function<void(const DailyAttempt&)>& onAttempt = {});

}  // namespace zb
