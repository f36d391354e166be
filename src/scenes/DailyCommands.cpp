/*
 * Makes the daily levels for a run of consecutive dates, printing every candidate tried and each
 * day's outcome, with a CSV table and a level document on request. Each day gets its own scratch
 * folder, and the maker is given OpenDailyLevel to start its candidates. Output files are written
 * under a partial name and then renamed into place. A separate entry makes one day's level without
 * printing.
 */
#include "scenes/DailyCommands.h"

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <fstream>

#include "engine/core/Assert.h"
#include "level/autoplay/ScratchFolder.h"
#include "level/daily/DailyDocument.h"
#include "scenes/DailyLevelScene.h"

namespace zb {

namespace {

// The seed of the expert's search and of the noisy players' trials.
constexpr uint64_t kDailyProofSeed = 20270104;

std::string FiguresLine(const DailyFigures& f) {
    char line[160];
    std::snprintf(line, sizeof line, "%d bombs, expert %d %% in %d shots (90 %% in %d), casual %d %%, novice %d %%",
                  f.bombs, f.expertPercent, f.expertShots, f.expertShotsToWin, f.casualPercent(), f.novicePercent());
    return line;
}

bool WriteText(const std::filesystem::path& path, const std::string& text) {
    // Its own partial file: two makers of the same day never write into one.
    const std::filesystem::path partial = path.string() + "." + std::to_string(::getpid()) + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing here brings out write errors such as a full disk while the target file is still
        // untouched.
        if (!out.flush()) return false;
    }
    std::error_code error;
    // The block above has closed the stream by now. Renaming swaps in the finished file as a
    // whole, so a reader does not meet half a document under the final name.
    std::filesystem::rename(partial, path, error);
    return !error;
}

}  // namespace

AutoplaySettings DailySettings(const std::filesystem::path& assetRoot, int copies) {
    AutoplaySettings settings;
    // Fixed rather than taken from the options, so that a date's figures do not change with the
    // caller's seed.
    settings.replay.seed = kDailyProofSeed;
    settings.replay.assetRoot = assetRoot;
    settings.parallel = copies;
    return settings;
}

DailyLevel MakeDailyLevelHere(const DailyDate& date, const AutoplaySettings& settings, const DailyRules& rules) {
    // A named object, so the folder lives until the maker has returned.
    const ScratchFolder scratch;
    return MakeDailyLevel(date, OpenDailyLevel, settings, rules, scratch.path() / "candidate");
}

int RunDailyLevel(const GameOptions& options) {
    const std::optional<DailyDate>& first = options.dailyLevel;
    const std::optional<int32_t>& days = options.days;
    const std::optional<int32_t>& trials = options.trials;
    const std::optional<int32_t>& copies = options.copies;
    ZB_ASSERT(first && days && trials && copies, "the daily level without its date or its counts", 2);
    DailyRules rules;
    rules.trials = *trials;
    const AutoplaySettings settings = DailySettings(options.app.assetRoot, *copies);
    const std::optional<std::string>& outFile = options.out;
    std::string csv =
        "date,attempt,world,bombs,expert_percent,expert_shots,expert_shots_to_win,casual_win,novice_win,"
        "difficulty,seconds\n";
    bool allProven = true;
    DailyDate date = *first;
    // The date moves on in the loop header, so a day left by continue still advances it.
    for (int32_t d = 0; d < *days; ++d, date = date.Next()) {
        const auto start = std::chrono::steady_clock::now();
        const ScratchFolder scratch;
        const DailyLevel level = MakeDailyLevel(
            date, OpenDailyLevel, settings, rules, scratch.path() / "candidate", [&](const DailyAttempt& a) {
                std::printf("  %s attempt %d: %s: %s\n", date.Text().c_str(), a.attempt, FiguresLine(a.figures).c_str(),
                            a.verdict.c_str());
                std::fflush(stdout);
            });
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // An unproven day gets no CSV row and does not stop the days after it, but it makes the
        // final status 1.
        if (!level.proven) {
            allProven = false;
            std::printf("%s: no proven level\n", date.Text().c_str());
            continue;
        }
        const DailyFigures& f = level.figures;
        std::printf("%s: world %d, %s; %s; difficulty %d of 5; %.1f s\n", date.Text().c_str(), level.candidate.world,
                    level.candidate.idea.c_str(), FiguresLine(f).c_str(), DailyDifficulty(f), seconds);
        std::fflush(stdout);
        char row[200];
        // The CSV holds win rates as fractions, finer than the printed whole percentages: 27 wins
        // in 40 trials are 0.6750 here and 67 % on the screen, where the division truncates.
        std::snprintf(row, sizeof row, "%s,%d,%d,%d,%d,%d,%d,%.4f,%.4f,%d,%.1f\n", date.Text().c_str(), level.attempt,
                      level.candidate.world, f.bombs, f.expertPercent, f.expertShots, f.expertShotsToWin,
                      f.trials ? static_cast<double>(f.casualWins) / f.trials : 0.0,
                      f.trials ? static_cast<double>(f.noviceWins) / f.trials : 0.0, DailyDifficulty(f), seconds);
        csv += row;
        // The document is written only for a single day, since several days would overwrite one
        // another under the same path.
        if (outFile && *days == 1) {
            if (!WriteText(*outFile, *DailyDocumentText(level))) {
                std::fprintf(stderr, "zimblebombs: cannot write '%s'\n", outFile->c_str());
                return 1;
            }
        }
    }
    // Written once, after the last day, so a run stopped midway leaves an earlier table as it was.
    if (const std::optional<std::string>& csvFile = options.csv) {
        if (!WriteText(*csvFile, csv)) {
            std::fprintf(stderr, "zimblebombs: cannot write '%s'\n", csvFile->c_str());
            return 1;
        }
    }
    return allProven ? 0 : 1;
}

}  // namespace zb
