#pragma once
// The game's command-line options, read once into one record with typed
// fields that the ways of running (the game in a window, the autoplay, the
// demos, replays, the daily level) receive. The engine's own options (the
// display, frames, seed, folders) stay in the engine's record inside it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/CommandLine.h"
#include "state/DailyDate.h"
#include "scenes/LevelArgument.h"

namespace zb {

// Every field has an initializer, so a record made for one command with
// designated initializers (`GameOptions{.app = cl}`) is complete.
struct GameOptions {
    engine::CommandLine app{};  // the engine's options, and the game's as they were given

    bool demo = false;         // --demo
    bool autoplay = false;     // --autoplay
    bool rewardDemo = false;   // --reward-demo
    bool verifyTapes = false;  // --verify-tapes

    std::optional<LevelArgument> level{};      // --level W-L
    std::optional<int32_t> levelSelection{};   // --level-selection W (0: the worlds panel)
    std::optional<int32_t> autoplayWorld{};    // --autoplay-world W
    std::optional<int32_t> difficultyWorld{};  // --difficulty-world W
    std::optional<DailyDate> dailyLevel{};     // --daily-level DATE ("today": the local calendar's)
    // Counts; each command that reads one has its own default.
    std::optional<int32_t> trials{};  // --trials N
    std::optional<int32_t> copies{};  // --copies N
    std::optional<int32_t> days{};    // --days N
    // Files.
    std::optional<std::string> csv{};         // --csv FILE
    std::optional<std::string> out{};         // --out FILE
    std::optional<std::string> record{};      // --record FILE
    std::optional<std::string> replay{};      // --replay FILE
    std::optional<std::string> groundLeft{};  // --ground-left FILE
    // The maker's server to ask instead of the configured one, and the
    // certificate file to trust for it (made absolute; "" for none).
    std::optional<std::string> webServer{};  // --web-server URL
    std::string webCa{};                     // --web-ca FILE
};

std::vector<std::string> GameFlags();
std::vector<std::string> GameFlagsWithValue();
std::string GameUsage();

// Reads the game's options from `cl` into `options`. Returns why the command
// line cannot be run as asked ("" when it can): a value an option cannot
// take, or options that the chosen way of running would otherwise have to
// ignore (a headless run that would never end, for one, when
// `displayAvailable` is false or --headless is given).
std::string ReadGameOptions(const engine::CommandLine& cl, bool displayAvailable, GameOptions& options);

}  // namespace zb
