#pragma once
// The day's level in the game's runtime: its picture's folder mounted as
// "Daily", its record registered as the level template of (world, level
// kDailyLevelNumber), and the level scene opened on it.

#include <cstdint>
#include <filesystem>

#include <nlohmann/json.hpp>

namespace engine {
class Runtime;
}

namespace zb {

// Registers the daily level with a runtime whose game is registered; the
// game state, when there is one, takes it into its levels.
void PlaceDailyLevel(engine::Runtime& runtime, const std::filesystem::path& folder, const nlohmann::json& record,
                     int32_t world);

// The candidates' scene for DailyProof: registers the game, places the
// level and opens it, in a fresh runtime (a replay's or a copy's).
void OpenDailyLevel(engine::Runtime& runtime, const std::filesystem::path& folder, const nlohmann::json& record,
                    int32_t world);

}  // namespace zb
