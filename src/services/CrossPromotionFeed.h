#pragma once
// The promotion feed: which of the maker's games each of the maker's games
// advertises. A JSON document read by field name; fields not named here are
// ignored, a missing or null string reads as absent and a missing number as 0.
//
//   std::optional<GamesPromotion> feed = ReadGamesPromotion(text, &error);

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zb {

struct GameData {
    std::optional<std::string> packageName;
    std::optional<std::string> title;
    std::optional<std::string> androidMarketURL;  // the store page opened on a click
    std::optional<std::string> videoURL;          // empty or absent: an image promotion
    std::optional<std::string> imageURL;          // a packaged picture's name, not an address
    int32_t order = 0;
    int32_t frequency = 0;
};

struct GamePromotion {
    std::optional<std::string> gameTarget;  // the package of the game showing these
    std::optional<std::string> selectionCriteria;
    std::vector<GameData> games;
};

struct GamesPromotion {
    std::vector<GamePromotion> gamesPromotion;
};

// The feed in `text`, or nullopt with the reader's message in `error` when
// the text is not such a document (not JSON, a field of the wrong type).
std::optional<GamesPromotion> ReadGamesPromotion(std::string_view text, std::string* error);

// The games of the first entry whose target is exactly `packageId` (none
// when no entry is), with that entry's selection criteria.
const GamePromotion* EntryFor(const GamesPromotion& feed, std::string_view packageId);

// `games` sorted by `order`, ascending; equal orders keep their feed order.
std::vector<GameData> SortedByOrder(std::vector<GameData> games);

// The last piece of a store address split at every '.', the game's name in
// analytics ("https://store/details?id=org.maker.Racer" gives "Racer").
std::string GameNameOf(std::string_view storeUrl);

// Whether a store address may be opened: https, with a host (no user part,
// port allowed) that is exactly one of `allowedHosts`.
bool IsAllowedStoreUrl(std::string_view url, const std::vector<std::string>& allowedHosts);

}  // namespace zb
