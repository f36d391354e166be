/*
 * Turns finished level results into text: one line for a single level, or an aligned table for
 * several. Stars, wins and shots to win are worked out on each call from the stored percentages
 * through the score thresholds, so they can't drift from the numbers printed beside them. The
 * table also adds up wins and faults over its levels.
 */
#include "level/autoplay/AutoplayReport.h"

#include <cstdio>

#include "state/ScoreThresholds.h"

namespace zb {

namespace {

std::string LevelName(const LevelReport& r) { return std::to_string(r.world) + "-" + std::to_string(r.level); }

std::string StarText(int32_t stars) {
    std::string out;
    // Pads to three characters so the column keeps its width: 2 stars give "**.", 0 give "...".
    for (int32_t i = 0; i < 3; ++i) out += i < stars ? '*' : '.';
    return out;
}

// One letter per shot for the power it used: s split (green), d drops
// (purple), g steering (ghost), . none.
std::string PowerLetters(const std::vector<PullCandidate>& shots) {
    std::string letters;
    for (const PullCandidate& shot : shots) {
        // There is no default case: a new BombPower needs a letter here and in the legend of
        // WorldTable, or its shots would add nothing and the letters would no longer match the
        // shot numbers.
        switch (PowerPlayed(shot.power)) {
            case BombPower::None: letters += '.'; break;
            case BombPower::Split: letters += 's'; break;
            case BombPower::Drop: letters += 'd'; break;
            case BombPower::Steer: letters += 'g'; break;
        }
    }
    return letters.empty() ? "-" : letters;
}

}  // namespace

int32_t StarsReached(int32_t percent) { return score::StarsReached(percent); }

// An unplayable level earns no stars, whatever its percent holds.
int32_t LevelReport::stars() const { return playable ? StarsReached(percent) : 0; }
bool LevelReport::won() const { return playable && score::Wins(percent); }

int32_t LevelReport::shotsToWin() const {
    // Shots count from 1, which leaves 0 free to mean never: if the second entry is the first to
    // win, the result is 2.
    for (size_t i = 0; i < percentAfter.size(); ++i) {
        if (score::Wins(percentAfter[i])) return static_cast<int32_t>(i + 1);
    }
    return 0;
}

std::string Summary(const LevelReport& r) {
    if (!r.playable) return LevelName(r) + ": could not be played";
    const int32_t s = r.stars();
    // Shots beyond the level's own bombs were thrown with bombs won during play
    // (a floating extra bomb); saying "4 of 3 bombs" would read as a miscount.
    const auto shots = static_cast<int32_t>(r.shots.size());
    // With 3 bombs, 2 shots read "2 of 3 bombs" and 5 shots read "5 shots, 3 bombs + 2 won".
    const std::string thrown = shots <= r.bombs ? std::to_string(shots) + " of " + std::to_string(r.bombs) + " bombs"
                                                : std::to_string(shots) + " shots, " + std::to_string(r.bombs) +
                                                      " bombs + " + std::to_string(shots - r.bombs) + " won";
    std::string out = LevelName(r) + ": " + std::to_string(r.percent) + " % with " + thrown + ", " +
                      std::to_string(s) + (s == 1 ? " star" : " stars");
    if (r.faults > 0) out += " (FAULT: " + std::to_string(r.faults) + " candidates could not be tried)";
    return out;
}

std::string WorldTable(const std::vector<LevelReport>& reports) {
    std::string out = "level  bombs  shots  to 90  spare  best %  stars  powers\n";
    char row[128];
    int won = 0;
    int faults = 0;
    for (const LevelReport& r : reports) {
        if (r.won()) ++won;
        // Added before the playable check, so the faults of unplayable levels count too.
        faults += r.faults;
        if (!r.playable) {
            std::snprintf(row, sizeof row, "%-5s  %5d  %5s  %5s  %5s  %6s  %s\n", LevelName(r).c_str(), r.bombs, "-",
                          "-", "-", "-", "not playable");
        } else {
            const int32_t toWin = r.shotsToWin();
            const std::string toWinText = toWin ? std::to_string(toWin) : "-";
            // Winning with the third of 4 bombs leaves 1 spare. The number is negative when the
            // win needed bombs gained during play: 3 bombs and a win on shot 4 give -1.
            const std::string spareText = toWin ? std::to_string(r.bombs - toWin) : "-";
            std::snprintf(row, sizeof row, "%-5s  %5d  %5zu  %5s  %5s  %6d  %-5s  %s\n", LevelName(r).c_str(), r.bombs,
                          r.shots.size(), toWinText.c_str(), spareText.c_str(), r.percent, StarText(r.stars()).c_str(),
                          PowerLetters(r.shots).c_str());
        }
        out += row;
    }
    std::snprintf(row, sizeof row, "won %d of %zu levels\n", won, reports.size());
    out += row;
    out += "powers, one letter per shot: s split (green), d drops (purple), g steering (ghost), . none\n";
    if (faults > 0) {
        std::snprintf(row, sizeof row, "FAULT: %d candidates could not be tried\n", faults);
        out += row;
    }
    return out;
}

}  // namespace zb
