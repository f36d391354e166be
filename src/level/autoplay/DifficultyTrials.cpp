/*
 * Measures how hard a level is by comparing a searched expert solution with many noisy attempts at
 * the same shots, then prints the results as a table or as CSV. The expert's shots become the
 * intended shots, each player model blurs them once per trial, and all the trials are played as
 * whole plans from the first bomb. Only the resulting percentages are stored; win rates, spreads
 * and means are computed from them when a table is written.
 */
#include "level/autoplay/DifficultyTrials.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "level/autoplay/AutoplayReport.h"
#include "level/autoplay/BranchingLevel.h"
#include "state/ScoreThresholds.h"

namespace zb {

namespace {

std::string LevelName(const LevelReport& r) { return std::to_string(r.world) + "-" + std::to_string(r.level); }

int32_t SpareBombs(const LevelReport& r) {
    const int32_t toWin = r.shotsToWin();
    return toWin ? r.bombs - toWin : -1;
}

}  // namespace

int32_t ModelTrials::wins() const {
    int32_t n = 0;
    for (const int32_t p : percents) n += score::Wins(p) ? 1 : 0;
    return n;
}

// No trials gives 0 rather than a division by zero; the other averages keep the same rule.
double ModelTrials::winRate() const {
    return percents.empty() ? 0.0 : static_cast<double>(wins()) / static_cast<double>(percents.size());
}

double ModelTrials::winSpread() const {
    if (percents.empty()) return 0.0;
    const double p = winRate();
    // Standard error of a win rate over n independent trials: a rate of 0.8 over 100 trials gives
    // sqrt(0.16 / 100) = 0.04. It is 0 when all trials won or all lost, however few there were.
    return std::sqrt(p * (1.0 - p) / static_cast<double>(percents.size()));
}

double ModelTrials::meanPercent() const {
    if (percents.empty()) return 0.0;
    double sum = 0.0;
    for (const int32_t p : percents) sum += p;
    return sum / static_cast<double>(percents.size());
}

double ModelTrials::meanStars() const {
    if (percents.empty()) return 0.0;
    double sum = 0.0;
    // Stars are earned per trial and then averaged; taking the stars of the mean percentage would
    // differ, since stars come in steps.
    for (const int32_t p : percents) sum += StarsReached(p);
    return sum / static_cast<double>(percents.size());
}

LevelDifficulty MeasureDifficulty(const LevelSceneFactory& factory, const AutoplaySettings& settings, int32_t world,
                                  int32_t level, const std::vector<PlayerModel>& models, int32_t trials) {
    LevelDifficulty out;
    out.expert = AutoplayPlayer(factory, settings).Solve(world, level);
    out.faults = out.expert.faults;
    // Without expert shots there is nothing to blur, so players stays empty and the tables print
    // only the expert columns for this level.
    if (!out.expert.playable || out.expert.shots.empty()) return out;
    // Created after the early return because its constructor already starts a runtime and plays up
    // to the first bomb.
    BranchingLevel branching(factory, settings.replay, world, level, settings.parallel);
    const std::vector<PullCandidate> meant =
        MeantShots(out.expert.shots, out.expert.percentAfter, out.expert.bombs, branching.powers());
    std::vector<std::vector<PullCandidate>> plans;
    for (const PlayerModel& model : models) {
        for (int32_t t = 0; t < trials; ++t) {
            // A fresh noise source per trial, seeded from the run's seed, level, model and trial
            // number, so no random state carries over from one trial to the next.
            AimNoise noise(TrialSeed(settings.replay.seed, world, level, model, t));
            plans.push_back(TrialShots(meant, model, noise));
        }
    }
    const auto started = std::chrono::steady_clock::now();
    // Nothing is kept, so each plan starts at the first bomb. A plan that could not be tried still
    // gets an outcome, holding the state before its first shot, which keeps the outcomes in step
    // with the plans.
    const std::vector<ReplayOutcome> outcomes = branching.TryPlans({}, plans);
    out.trialSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Adds the failed trials to the faults of the expert search.
    out.faults += branching.faults();
    size_t next = 0;
    // Must walk models and trials in the order the plans were built: with 100 trials per model,
    // trial 5 of the second model is outcome 105.
    for (const PlayerModel& model : models) {
        ModelTrials m{model, {}};
        for (int32_t t = 0; t < trials; ++t) m.percents.push_back(outcomes[next++].percent);
        out.players.push_back(std::move(m));
    }
    return out;
}

std::string DifficultyTable(const std::vector<LevelDifficulty>& levels) {
    std::string out = "level  bombs  expert %  stars  spare";
    if (!levels.empty()) {
        for (const ModelTrials& m : levels.front().players) {
            char head[64];
            std::snprintf(head, sizeof head, "  %8s win  mean %%  stars", m.model.name.c_str());
            out += head;
        }
    }
    out += "\n";
    int faults = 0;
    int32_t expertStars = 0;
    std::vector<double> modelStars;
    for (const LevelDifficulty& d : levels) {
        faults += d.faults;
        expertStars += d.expert.stars();
        // Grows but never shrinks, so a level without trials adds nothing and keeps the sums so
        // far. Sums are matched by position, so the levels must share one order of models.
        modelStars.resize(std::max(modelStars.size(), d.players.size()), 0.0);
        for (size_t i = 0; i < d.players.size(); ++i) modelStars[i] += d.players[i].meanStars();
        const LevelReport& e = d.expert;
        char row[96];
        const int32_t spare = SpareBombs(e);
        std::snprintf(row, sizeof row, "%-5s  %5d  %8d  %5d  %5s", LevelName(e).c_str(), e.bombs, e.percent, e.stars(),
                      spare < 0 ? "-" : std::to_string(spare).c_str());
        out += row;
        for (const ModelTrials& m : d.players) {
            std::snprintf(row, sizeof row, "  %5.0f %% ±%3.0f  %6.1f  %5.2f", m.winRate() * 100.0,
                          m.winSpread() * 100.0, m.meanPercent(), m.meanStars());
            out += row;
        }
        out += "\n";
    }
    if (!levels.empty()) {
        // What a player collects over the whole world, for the next world's star requirement.
        char row[96];
        // Only stars are totalled; the blanks keep the widths of the level rows.
        std::snprintf(row, sizeof row, "%-5s  %5s  %8s  %5d  %5s", "stars", "", "", expertStars, "");
        out += row;
        for (const double stars : modelStars) {
            // The 12 blanks cover the win rate with its spread (5 + 4 + 3 characters), so the sum
            // lands under the stars column. Mean stars of 2.4 and 1.5 on two levels add up to 3.9.
            std::snprintf(row, sizeof row, "  %12s  %6s  %5.1f", "", "", stars);
            out += row;
        }
        out += "\n";
    }
    if (faults > 0) out += "FAULT: " + std::to_string(faults) + " trials or candidates could not be played\n";
    return out;
}

std::string DifficultyCsv(const std::vector<LevelDifficulty>& levels) {
    std::string out = "level,bombs,expert_percent,expert_stars,expert_spare";
    if (!levels.empty()) {
        for (const ModelTrials& m : levels.front().players) {
            // Names go in unquoted, so a comma in a model's name would split its column.
            out += "," + m.model.name + "_win_rate," + m.model.name + "_win_spread," + m.model.name + "_mean_percent," +
                   m.model.name + "_mean_stars";
        }
    }
    out += "\n";
    for (const LevelDifficulty& d : levels) {
        const LevelReport& e = d.expert;
        char row[160];
        std::snprintf(row, sizeof row, "%s,%d,%d,%d,%d", LevelName(e).c_str(), e.bombs, e.percent, e.stars(),
                      SpareBombs(e));
        out += row;
        for (const ModelTrials& m : d.players) {
            // Rates are fractions here, not percentages: 0.8125 stays 0.8125, where the table
            // shows 81 %. The order must match the four headings written per model.
            std::snprintf(row, sizeof row, ",%.4f,%.4f,%.2f,%.3f", m.winRate(), m.winSpread(), m.meanPercent(),
                          m.meanStars());
            out += row;
        }
        out += "\n";
    }
    return out;
}

}  // namespace zb
