/*
 * Turns the world table into backdrop rows and reads the JSON record that describes a world's sky.
 * A caller picks a row with BackdropOfWorld and hands it to LoadSkyRecord, which reads the text
 * and passes it to ParseSkyRecord. The parser logs nothing itself: it fills one error and a list
 * of problems, and the loader writes both to the log. A fault in the backdrop or view size refuses
 * the whole record, while faults among the movers still leave a usable sky.
 */
#include "scenes/WorldBackdrops.h"

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "support/WorldTable.h"

namespace zb {

namespace {

// The rows of the world table as the sky builder reads them.
constexpr std::array<WorldBackdrop, kWorldCount> kWorldBackdrops = [] {
    std::array<WorldBackdrop, kWorldCount> rows{};
    // This runs in the compiler, so a table longer than kWorldCount stops the build instead of
    // writing past the rows.
    for (std::size_t i = 0; i < kWorlds.size(); ++i) {
        const WorldColour& c = kWorlds[i].background;
        rows[i] = {kWorlds[i].number, kWorlds[i].sky, {c.r, c.g, c.b, 1.f}};
    }
    return rows;
}();

// Far more than any sky has; a record asking for more is cut short.
constexpr std::size_t kMostMovers = 64;
// Pixels per second, and seconds: anything beyond is a broken record.
constexpr float kFastestDrift = 500.f;
constexpr float kLongestTwinkle = 60.f;

bool Finite(const nlohmann::json& value) { return value.is_number() && std::isfinite(value.get<double>()); }

std::optional<engine::Vec2> PairOf(const nlohmann::json& value) {
    // The size is tested before the elements are indexed, because indexing a const JSON array past
    // its end is undefined.
    if (!value.is_array() || value.size() != 2 || !Finite(value[0]) || !Finite(value[1])) return std::nullopt;
    return engine::Vec2{value[0].get<float>(), value[1].get<float>()};
}

// A number field that may be left out (then `fallback`), within [lo, hi].
std::optional<float> NumberIn(const nlohmann::json& entry, const char* key, float fallback, float lo, float hi) {
    // An absent field and a bad one must stay apart: absent gives the fallback, while a null, a
    // string or an out-of-range number gives no value. Both limits are inclusive, so a drift of
    // 500 passes and 500.5 does not.
    if (!entry.contains(key)) return fallback;
    if (!Finite(entry[key])) return std::nullopt;
    const float v = entry[key].get<float>();
    if (v < lo || v > hi) return std::nullopt;
    return v;
}

}  // namespace

const WorldBackdrop& BackdropOfWorld(int world) {
    for (const WorldBackdrop& row : kWorldBackdrops)
        if (row.world == world) return row;
    // Relies on the table listing world 1 first. The row returned carries its own number, not the
    // one asked for.
    return kWorldBackdrops[0];
}

std::optional<SkyRecord> ParseSkyRecord(const std::string& text, std::string& error,
                                        std::vector<std::string>& problems) {
    // The last argument turns exceptions off, so broken text comes back as a discarded value.
    const nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
    if (record.is_discarded() || !record.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    SkyRecord sky;
    if (!record.contains("backdrop") || !record["backdrop"].is_string() ||
        record["backdrop"].get<std::string>().empty()) {
        error = "no backdrop picture";
        return std::nullopt;
    }
    sky.backdrop = record["backdrop"].get<std::string>();
    const std::optional<engine::Vec2> view = record.contains("view") ? PairOf(record["view"]) : std::nullopt;
    if (!view || view->x < 1.f || view->y < 1.f) {
        error = "no view size";
        return std::nullopt;
    }
    sky.view = *view;
    if (!record.contains("movers")) return sky;
    if (!record["movers"].is_array()) {
        problems.push_back("'movers' is not a list; the sky stands still");
        return sky;
    }
    std::size_t index = 0;
    for (const nlohmann::json& entry : record["movers"]) {
        // The index counts skipped entries too, so the number in a message is the entry's place in
        // the list, from 0.
        const std::string which = "mover " + std::to_string(index++);
        // The limit counts movers kept, not entries read.
        if (sky.movers.size() == kMostMovers) {
            problems.push_back("more than " + std::to_string(kMostMovers) + " movers; the rest are left out");
            break;
        }
        if (!entry.is_object() || !entry.contains("art") || !entry["art"].is_string() ||
            entry["art"].get<std::string>().empty()) {
            problems.push_back(which + " names no picture; left out");
            continue;
        }
        const std::optional<engine::Vec2> position =
            entry.contains("position") ? PairOf(entry["position"]) : std::nullopt;
        const std::optional<float> drift = NumberIn(entry, "drift", 0.f, -kFastestDrift, kFastestDrift);
        const std::optional<float> twinkle = NumberIn(entry, "twinkle", 0.f, 0.f, kLongestTwinkle);
        const std::optional<float> phase = NumberIn(entry, "phase", 0.f, -1e6f, 1e6f);
        // A position has no fallback, so leaving it out drops the mover just as a malformed one
        // does.
        if (!position || !drift || !twinkle || !phase) {
            problems.push_back(which + " ('" + entry["art"].get<std::string>() +
                               "') has a bad position, drift, twinkle or phase; left out");
            continue;
        }
        sky.movers.push_back({entry["art"].get<std::string>(), *position, *drift, *twinkle, *phase});
    }
    return sky;
}

std::optional<SkyRecord> LoadSkyRecord(const engine::Resources& resources, const WorldBackdrop& look) {
    const std::string file = std::string("art/") + look.sky + ".json";
    const std::optional<std::string> text = resources.ReadText(file);
    if (!text) {
        engine::Log::Error("sky record " + file + " is not available: the view shows its plain colour");
        return std::nullopt;
    }
    std::string error;
    std::vector<std::string> problems;
    std::optional<SkyRecord> sky = ParseSkyRecord(*text, error, problems);
    // No return is needed here: problems are noted only once the backdrop and view have passed, so
    // a refused record has none to print.
    if (!sky)
        engine::Log::Error("sky record " + file + " cannot be read (" + error + "): the view shows its plain colour");
    for (const std::string& p : problems) engine::Log::Warning("sky record " + file + ": " + p);
    return sky;
}

}  // namespace zb
