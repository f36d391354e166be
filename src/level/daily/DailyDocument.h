#pragma once
// The day's level as one JSON document: the date, the world it is played
// in, the candidate it came from, its figures, the level record and the
// ground picture (PNG, base64). The maker's server serves it as it is, and
// the game keeps it in its data folder; the same date gives the same bytes
// whichever of them made it.
//
//   { "date": "2027-01-04", "attempt": 0, "world": 2, "idea": "a hill, an arch",
//     "figures": { "bombs": 7, "expertPercent": 100, "expertShots": 5,
//                  "expertShotsToWin": 4, "trials": 40, "casualWins": 26,
//                  "noviceWins": 13 },
//     "level": { ...the level record... }, "picture": "iVBORw0..." }

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "level/daily/DailyProof.h"

namespace zb {

struct DailyDocument {
    DailyDate date;
    int32_t attempt = 0;
    int32_t world = 1;
    std::string idea;
    DailyFigures figures;
    nlohmann::json level;
    std::vector<uint8_t> picture;
};

// The largest picture a document may carry.
inline constexpr size_t kDailyPictureMaxBytes = 768 * 1024;

// The document's text of a proven level (nothing for an unproven one).
std::optional<std::string> DailyDocumentText(const DailyLevel& level);

// Reads a document; anything malformed (a field missing or of the wrong
// type, a date other than `expected` when given, a record whose ground is
// not the day's picture, a picture that is not PNG or too large) is refused
// with the reason in `error`.
std::optional<DailyDocument> ParseDailyDocument(const std::string& text, const std::optional<DailyDate>& expected,
                                                std::string& error);

// How the figures read as a difficulty, 1 (easy) to 5 (hard), from the
// casual and novice players' win rates.
int32_t DailyDifficulty(const DailyFigures& figures);

}  // namespace zb
