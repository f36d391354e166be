/*
 * Reads the promotion feed's JSON into plain structures and answers questions about them. The
 * readers nest like the document, from feed to entry to game, and signal a wrong type by throwing.
 * ReadGamesPromotion is the one place that catches, so a single bad field rejects the whole feed
 * and callers never see half of one. The remaining functions pick an entry, order its games and
 * examine store addresses without touching the JSON.
 */
#include "services/CrossPromotionFeed.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace zb {

namespace {

using nlohmann::json;

// Field of an object: absent or null reads as absent; any other type than a
// string is an error of the document.
std::optional<std::string> StringField(const json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end() || found->is_null()) return std::nullopt;
    if (!found->is_string()) throw std::invalid_argument(std::string("field '") + name + "' is not a string");
    return found->get<std::string>();
}

int32_t IntField(const json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end() || found->is_null()) return 0;
    // A number written with a fraction, even 2.0, is a floating-point value to the parser and is
    // refused here.
    if (!found->is_number_integer()) throw std::invalid_argument(std::string("field '") + name + "' is not an integer");
    // Large unsigned values are compared as unsigned, because reading them as int64_t could wrap
    // to a negative number and pass the range check. For example, 3000000000 exceeds 2147483647
    // and throws.
    if (found->is_number_unsigned()) {
        const auto value = found->get<uint64_t>();
        if (value > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            throw std::invalid_argument(std::string("field '") + name + "' is out of range");
        return static_cast<int32_t>(value);
    }
    const auto value = found->get<int64_t>();
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        throw std::invalid_argument(std::string("field '") + name + "' is out of range");
    return static_cast<int32_t>(value);
}

// The array of `name`: absent or null is an empty list.
const json* ArrayField(const json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end() || found->is_null()) return nullptr;
    if (!found->is_array()) throw std::invalid_argument(std::string("field '") + name + "' is not an array");
    // Points into the parsed document, so it must be used while that document is alive; ReadGame
    // and ReadEntry copy what they keep.
    return &*found;
}

// Needed before the field readers: find on a JSON value that is not an object just finds nothing,
// so a stray number would otherwise read as an empty game.
void RequireObject(const json& value, const char* what) {
    if (!value.is_object()) throw std::invalid_argument(std::string(what) + " is not an object");
}

GameData ReadGame(const json& object) {
    RequireObject(object, "a game");
    GameData game;
    game.packageName = StringField(object, "packageName");
    game.title = StringField(object, "title");
    game.androidMarketURL = StringField(object, "androidMarketURL");
    game.videoURL = StringField(object, "videoURL");
    game.imageURL = StringField(object, "imageURL");
    game.order = IntField(object, "order");
    game.frequency = IntField(object, "frequency");
    return game;
}

GamePromotion ReadEntry(const json& object) {
    RequireObject(object, "an entry");
    GamePromotion entry;
    entry.gameTarget = StringField(object, "gameTarget");
    entry.selectionCriteria = StringField(object, "selectionCriteria");
    if (const json* games = ArrayField(object, "games")) {
        for (const json& game : *games) entry.games.push_back(ReadGame(game));
    }
    return entry;
}

}  // namespace

std::optional<GamesPromotion> ReadGamesPromotion(std::string_view text, std::string* error) {
    try {
        // Depth is bounded by the parser's own recursion on nested input;
        // the callers cap the text's size.
        const json document = json::parse(text.begin(), text.end());
        RequireObject(document, "the feed");
        GamesPromotion feed;
        if (const json* entries = ArrayField(document, "gamesPromotion")) {
            for (const json& entry : *entries) feed.gamesPromotion.push_back(ReadEntry(entry));
        }
        return feed;
    } catch (const std::exception& failure) {
        if (error) *error = failure.what();
        return std::nullopt;
    }
}

// The first matching entry wins, and one without a gameTarget never matches. The result points
// into the feed and is valid only while the feed is neither changed nor destroyed.
const GamePromotion* EntryFor(const GamesPromotion& feed, std::string_view packageId) {
    for (const GamePromotion& entry : feed.gamesPromotion) {
        if (entry.gameTarget && *entry.gameTarget == packageId) return &entry;
    }
    return nullptr;
}

std::vector<GameData> SortedByOrder(std::vector<GameData> games) {
    // Stable, so games with equal order keep their place in the feed. A missing order reads as 0:
    // orders 2, missing, 1 come out as missing, 1, 2.
    std::stable_sort(games.begin(), games.end(),
                     [](const GameData& a, const GameData& b) { return a.order < b.order; });
    return games;
}

std::string GameNameOf(std::string_view storeUrl) {
    // Takes what follows the last dot, so "com.maker.balls" gives "balls"; text without a dot is
    // returned whole.
    const size_t dot = storeUrl.rfind('.');
    return std::string(dot == std::string_view::npos ? storeUrl : storeUrl.substr(dot + 1));
}

bool IsAllowedStoreUrl(std::string_view url, const std::vector<std::string>& allowedHosts) {
    constexpr std::string_view kScheme = "https://";
    if (!url.starts_with(kScheme)) return false;
    for (const char c : url) {
        // Control characters and spaces have no place in an address handed to the opener.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    }
    std::string_view rest = url.substr(kScheme.size());
    const size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    // Text before an '@' is user information, not the host, and some openers treat a backslash as
    // a slash. Either could make the host compared here differ from the one opened.
    if (authority.find('@') != std::string_view::npos || authority.find('\\') != std::string_view::npos) return false;
    std::string_view host = authority;
    // Splits off a port: "shop.example:443" is compared as "shop.example", while a colon followed
    // by nothing or by anything but digits is refused.
    if (const size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        const std::string_view port = authority.substr(colon + 1);
        if (port.empty() || !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
    }
    if (host.empty()) return false;
    return std::any_of(allowedHosts.begin(), allowedHosts.end(), [host](const std::string& allowed) {
        if (allowed.size() != host.size()) return false;
        return std::equal(host.begin(), host.end(), allowed.begin(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    });
}

}  // namespace zb
