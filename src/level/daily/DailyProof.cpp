#include "level/daily/DailyProof.h"

#include <fstream>

#include "engine/core/Log.h"
#include "level/autoplay/BranchingLevel.h"
#include "level/autoplay/PlayerModel.h"

namespace zb {

namespace {

constexpr int32_t kFullPercent = 100;
constexpr int32_t kWinPercent = 90;

bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

int32_t CountWins(const std::vector<ReplayOutcome>& outcomes, size_t from, int32_t trials) {
    int32_t wins = 0;
    for (int32_t t = 0; t < trials; ++t) wins += outcomes[from + static_cast<size_t>(t)].percent >= kWinPercent ? 1 : 0;
    return wins;
}

// Plays one candidate: the expert first, the player models only when the
// expert cleared it.
DailyFigures Rate(const DailyCandidate& candidate, const DailyLevelScene& scene, const AutoplaySettings& settings,
                  const DailyRules& rules, const std::filesystem::path& folder) {
    const nlohmann::json record = nlohmann::json::parse(candidate.record.dump());
    const int32_t world = candidate.world;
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
    if (!expert.playable || expert.shots.empty() || expert.percent < kFullPercent || expert.faults > 0) return figures;

    BranchingLevel branching(factory, settings.replay, world, kDailyLevelNumber, settings.parallel);
    const std::vector<PullCandidate> meant = MeantShots(expert.shots, expert.percentAfter, expert.bombs, branching.powers());
    const std::vector<PlayerModel> models{CasualPlayer(), NovicePlayer()};
    std::vector<std::vector<PullCandidate>> plans;
    for (const PlayerModel& model : models) {
        for (int32_t t = 0; t < rules.trials; ++t) {
            AimNoise noise(TrialSeed(settings.replay.seed, world, kDailyLevelNumber, model, t));
            plans.push_back(TrialShots(meant, model, noise));
        }
    }
    const std::vector<ReplayOutcome> outcomes = branching.TryPlans({}, plans);
    figures.faults += branching.faults();
    figures.trials = rules.trials;
    figures.casualWins = CountWins(outcomes, 0, rules.trials);
    figures.noviceWins = CountWins(outcomes, static_cast<size_t>(rules.trials), rules.trials);
    return figures;
}

}  // namespace

std::string DailyGroundAsset(const DailyDate& date) { return std::string(kDailyFolder) + "/" + date.Text() + ".png"; }

std::string DailyVerdict(const DailyFigures& f, const DailyRules& rules) {
    if (f.faults > 0) return "not every shot could be tried";
    if (f.expertPercent < kFullPercent) return "the expert ends at " + std::to_string(f.expertPercent) + " %";
    if (f.trials <= 0) return "not rated";
    // Whole wins against the band's ends, so no rounding decides.
    const int64_t casual = int64_t{f.casualWins} * 100, novice = int64_t{f.noviceWins} * 100;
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
    std::filesystem::create_directories(scratch, error);
    for (int32_t attempt = 0; attempt < rules.attempts; ++attempt) {
        DailyCandidate candidate = MakeDailyCandidate(DailySeed(date, attempt), ground);
        if (!WriteFile(scratch / (date.Text() + ".png"), candidate.picture)) {
            engine::Log::Error("daily level: cannot write a candidate's picture into " + scratch.string());
            return out;
        }
        DailyAttempt tried{attempt, Rate(candidate, scene, settings, rules, scratch), {}};
        const std::string verdict = DailyVerdict(tried.figures, rules);
        tried.verdict = verdict.empty() ? "proven" : verdict;
        if (onAttempt) onAttempt(tried);
        if (verdict.empty()) {
            out.proven = true;
            out.attempt = attempt;
            out.candidate = std::move(candidate);
            out.figures = tried.figures;
            return out;
        }
        out.rejected.push_back(std::move(tried));
    }
    engine::Log::Error("daily level: no candidate of " + date.Text() + " passed in " + std::to_string(rules.attempts) +
                       " attempts");
    return out;
}

}  // namespace zb
