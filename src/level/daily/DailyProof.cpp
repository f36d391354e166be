/*
 * Searches for the day's level by making candidates and letting simulated players try them.
 * MakeDailyLevel takes the candidates in attempt order, sizes each with the expert alone, then
 * offers a growing number of bombs until DailyVerdict finds nothing to object to. Rate plays the
 * level and DailyFigures carries its results to the verdict, where an empty text means accepted. A
 * candidate's picture has to be in the scratch folder before Rate runs, because the scene is
 * handed that folder along with the record.
 */
#include "level/daily/DailyProof.h"

#include <algorithm>
#include <fstream>

#include "engine/core/Log.h"
#include "level/autoplay/BranchingLevel.h"
#include "level/autoplay/PlayerModel.h"
#include "state/ScoreThresholds.h"

namespace zb {

namespace {

constexpr int32_t kFullPercent = 100;
// The fewest bombs a daily level gives, and the most beyond the shots the
// expert needs to clear it.
constexpr int32_t kFewestBombs = 3;
constexpr int32_t kMostSpareBombs = 3;

bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    // Truncating matters because all candidates of a date share one file name. A failed open needs
    // no check of its own: the stream stays failed, write does nothing and the result is false.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

int32_t CountWins(const std::vector<ReplayOutcome>& outcomes, size_t from, int32_t trials) {
    int32_t wins = 0;
    // Outcomes lie model after model: with 40 trials the casual player's are 0..39 and the
    // novice's 40..79. The range must exist, as it is not checked.
    for (int32_t t = 0; t < trials; ++t) wins += score::Wins(outcomes[from + static_cast<size_t>(t)].percent) ? 1 : 0;
    return wins;
}

// Plays one candidate: the expert first, the player models only when asked
// and the expert cleared it.
DailyFigures Rate(const DailyCandidate& candidate, const DailyLevelScene& scene, const AutoplaySettings& settings,
                  const DailyRules& rules, const std::filesystem::path& folder, bool rateModels) {
    // Goes through text to turn the generator's ordered_json into the plain json the scene takes.
    const nlohmann::json record = nlohmann::json::parse(candidate.record.dump());
    const int32_t world = candidate.world;
    // Holds `scene` by reference but the folder and record by value, so the factory must not
    // outlive the scene. The level number is ignored, since the record already says what to build.
    const LevelSceneFactory factory = [&scene, folder, record](engine::Runtime& runtime, int32_t w, int32_t) {
        scene(runtime, folder, record, w);
    };
    DailyFigures figures;
    const LevelReport expert = AutoplayPlayer(factory, settings).Solve(world, kDailyLevelNumber);
    figures.bombs = expert.bombs;
    figures.expertPercent = expert.percent;
    figures.expertShots = static_cast<int32_t>(expert.shots.size());
    figures.expertShotsToWin = expert.shotsToWin();
    figures.faults = expert.faults;
    // The models' plans are derived from the expert's shots, so without a full clear free of
    // faults there is nothing to derive them from.
    if (!rateModels || !expert.playable || expert.shots.empty() || expert.percent < kFullPercent || expert.faults > 0) {
        return figures;
    }

    BranchingLevel branching(factory, settings.replay, world, kDailyLevelNumber, settings.parallel);
    const std::vector<PullCandidate> meant =
        MeantShots(expert.shots, expert.percentAfter, expert.bombs, branching.powers());
    // This order fixes the layout of plans and outcomes that the two CountWins calls below read.
    const std::vector<PlayerModel> models{CasualPlayer(), NovicePlayer()};
    std::vector<std::vector<PullCandidate>> plans;
    for (const PlayerModel& model : models) {
        for (int32_t t = 0; t < rules.trials; ++t) {
            // A fresh noise per trial keeps one trial's aim independent of the others. The bomb
            // count is not part of the seed, so trial t has the same seed at every count.
            AimNoise noise(TrialSeed(settings.replay.seed, world, kDailyLevelNumber, model, t));
            plans.push_back(TrialShots(meant, model, noise));
        }
    }
    const std::vector<ReplayOutcome> outcomes = branching.TryPlans({}, plans);
    // Added to the faults so that DailyVerdict turns the level down before it looks at any wins.
    figures.faults += branching.faults();
    figures.trials = rules.trials;
    figures.casualWins = CountWins(outcomes, 0, rules.trials);
    figures.noviceWins = CountWins(outcomes, static_cast<size_t>(rules.trials), rules.trials);
    return figures;
}

}  // namespace

// The file name must stay the one MakeDailyLevel writes into the scratch folder.
std::string DailyGroundAsset(const DailyDate& date) { return std::string(kDailyFolder) + "/" + date.Text() + ".png"; }

std::string DailyVerdict(const DailyFigures& f, const DailyRules& rules) {
    // Faults come first, as they make the other figures unreliable.
    if (f.faults > 0) return "not every shot could be tried";
    if (f.expertPercent < kFullPercent) return "the expert ends at " + std::to_string(f.expertPercent) + " %";
    if (f.trials <= 0) return "not rated";
    // Whole wins against the band's ends, so no rounding decides.
    const int64_t casual = int64_t{f.casualWins} * 100, novice = int64_t{f.noviceWins} * 100;
    // Both ends of the band belong to it: 26 wins of 40 give 2600, which passes a bound of 65 from
    // either side. The novice has no upper bound.
    if (casual < int64_t{rules.casualLowestPercent} * f.trials) return "too hard for the casual player";
    if (casual > int64_t{rules.casualHighestPercent} * f.trials) return "too easy for the casual player";
    if (novice < int64_t{rules.noviceLowestPercent} * f.trials) return "too hard for the novice";
    return "";
}

DailyLevel MakeDailyLevel(const DailyDate& date, const DailyLevelScene& scene, const AutoplaySettings& settings,
                          const DailyRules& rules, const std::filesystem::path& scratch,
                          const std::function<void(const DailyAttempt&)>& onAttempt) {
    DailyLevel out;
    out.date = date;
    const std::string ground = DailyGroundAsset(date);
    std::error_code error;
    // The error code keeps this from throwing; a folder that cannot be used shows when the picture
    // is written.
    std::filesystem::create_directories(scratch, error);
    auto turnDown = [&](DailyAttempt tried) {
        if (onAttempt) onAttempt(tried);
        // Moved only after the callback has seen it.
        out.rejected.push_back(std::move(tried));
    };
    for (int32_t attempt = 0; attempt < rules.attempts; ++attempt) {
        DailyCandidate candidate = MakeDailyCandidate(DailySeed(date, attempt), ground);
        if (!WriteFile(scratch / (date.Text() + ".png"), candidate.picture)) {
            engine::Log::Error("daily level: cannot write a candidate's picture into " + scratch.string());
            // Ends the whole search, since the next candidate would go to the same path.
            return out;
        }
        // Sizing: with every bomb the generator offers, how many shots the
        // expert takes to clear the ground; a ground it cannot clear is out.
        const DailyFigures sized = Rate(candidate, scene, settings, rules, scratch, /*rateModels=*/false);
        if (sized.expertPercent < kFullPercent || sized.faults > 0) {
            turnDown({attempt, sized, DailyVerdict(sized, rules)});
            continue;
        }
        // Then the level gets those bombs and, while the casual player
        // finds it too hard, one more at a time.
        const nlohmann::ordered_json allBombs = candidate.record["levelBombs"];
        const int32_t offered = static_cast<int32_t>(allBombs.size());
        // An expert who needs 2 shots starts the level at 3 bombs, one who needs 5 at 5. Rate
        // solves each count afresh, because the sizing run had all the bombs to plan with.
        for (int32_t bombs = std::clamp(sized.expertShots, kFewestBombs, offered); bombs <= offered; ++bombs) {
            DailyCandidate sizedCandidate = candidate;
            // Cuts from the front to keep the launch order, on a copy so the next count starts
            // from the full record.
            sizedCandidate.record["levelBombs"] = nlohmann::ordered_json(allBombs.begin(), allBombs.begin() + bombs);
            const DailyFigures figures = Rate(sizedCandidate, scene, settings, rules, scratch, /*rateModels=*/true);
            const std::string verdict = DailyVerdict(figures, rules);
            if (verdict.empty()) {
                DailyAttempt proven{attempt, figures, "proven"};
                if (onAttempt) onAttempt(proven);
                out.proven = true;
                out.attempt = attempt;
                out.candidate = std::move(sizedCandidate);
                out.figures = figures;
                return out;
            }
            // One attempt can therefore appear several times in `rejected`, once per bomb count.
            turnDown({attempt, figures, verdict});
            // More bombs only make it easier still.
            if (figures.expertPercent >= kFullPercent && figures.faults == 0 &&
                int64_t{figures.casualWins} * 100 > int64_t{rules.casualHighestPercent} * figures.trials) {
                // Leaves only the bomb counts; the search goes on with the next attempt.
                break;
            }
            // Tested after rating, so 5 shots allow 5, 6, 7 and 8 bombs.
            if (bombs - sized.expertShots >= kMostSpareBombs) break;
        }
    }
    engine::Log::Error("daily level: no candidate of " + date.Text() + " passed in " + std::to_string(rules.attempts) +
                       " attempts");
    return out;
}

}  // namespace zb
