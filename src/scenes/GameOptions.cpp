/*
 * Turns the parsed command line into one GameOptions record and decides whether it can be run.
 * ReadGameOptions fills the fields, then asks RefusedCombination about options that clash and,
 * when that has no complaint, RefusedValues about the values of the chosen command. An empty
 * optional field means either not given or not readable, so the checks go back to the raw text in
 * the command line to tell the two apart. The flag lists and the usage text are kept by hand
 * beside the reading code, so a new option has to be added in each of them.
 */
#include "scenes/GameOptions.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace zb {

std::vector<std::string> GameFlags() { return {"--demo", "--autoplay", "--reward-demo", "--verify-tapes"}; }
// Each name here is looked up below together with its value, while those in GameFlags are asked
// only for their presence; an option belongs in one list or the other.
std::vector<std::string> GameFlagsWithValue() {
    return {"--level",  "--level-selection", "--autoplay-world", "--difficulty-world", "--trials", "--csv",
            "--copies", "--web-server",      "--web-ca",         "--record",           "--replay", "--ground-left",
            "--daily-level", "--days",           "--out"};
}
std::string GameUsage() {
    return "  --demo                the headless demo (level 1-6, or the one given with --level): the\n"
           "                        autoplay player solves it and it writes screenshots\n"
           "  --level W-L           opens the level scene on level L of world W\n"
           "  --level-selection W   opens the level selection: on its worlds (W 0) or on the levels of world W\n"
           "  --autoplay            with --level W-L: the autoplay player solves the level (and, with a\n"
           "                        display, plays it in a window)\n"
           "  --autoplay-world W    the autoplay player solves every level of world W and prints a table\n"
           "  --difficulty-world W  per level of world W: the expert's best result and the win rates of a\n"
           "                        casual player and a novice over seeded trials (--trials N, default\n"
           "                        100; --csv FILE also writes the figures for the chart)\n"
           "  --daily-level DATE    makes, proves and rates the daily level of DATE (YYYY-MM-DD or today);\n"
           "                        --out FILE writes its document, --days N makes N days in a row\n"
           "                        (--csv FILE: their figures)\n"
           "  --copies N            the autoplay tries N candidates at once (default: one per\n"
           "                        processor, at most 8); the results do not depend on it\n"
           "  --record FILE         with --level W-L: plays the level and writes a replay of it to FILE\n"
           "                        (with --autoplay: the autoplay player's solution)\n"
           "  --replay FILE         plays a recorded replay back to the same result\n"
           "  --ground-left FILE    with --replay: writes what is left of the ground at the end to a PNG\n"
           "  --reward-demo         taps the extra-bomb button, watches the advertisement and gets the\n"
           "                        bomb (screenshots in out/demo; --level W-L picks the level)\n"
           "  --verify-tapes        a verifier of the online leaderboard: replays each tape file named on\n"
           "                        standard input headless and writes what it reached as a JSON line\n"
           "  --web-server URL      asks another maker's server (https://host:port), e.g. a local zb_maker_server\n"
           "  --web-ca FILE         with --web-server: the certificate file to trust for it\n";
}

namespace {

// "0" to "99": the world whose levels the level selection opens on (0: none).
std::optional<int32_t> LevelSelectionWorld(const std::string& text) {
    // At most two digits reach stoi, so it can neither throw nor overflow: "07" gives 7, while
    // "100", "-1" and an empty text give nothing.
    if (text.empty() || text.size() > 2 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return std::stoi(text);
}

// Why the options cannot be run together ("" when they can): options that
// the chosen way of running would otherwise have to ignore, and the values
// of --level and --level-selection, which every way of running reads.
std::string RefusedCombination(const engine::CommandLine& cl, const GameOptions& o, bool displayAvailable) {
    // Goes by whether the world and date options were given, not by whether their values could be
    // read, so --demo with --autoplay-world x is refused as a clash before the x is looked at.
    const bool autoplay = o.autoplay || cl.HasExtra("--autoplay-world") || cl.HasExtra("--difficulty-world") ||
                          cl.HasExtra("--daily-level");
    if (o.demo) {
        if (autoplay) return "--demo cannot be combined with --autoplay, --autoplay-world or --difficulty-world";
        // The demo times its own run, takes its own screenshots and plays in
        // a scratch data folder.
        const std::pair<const char*, bool> ownOptions[] = {
            {"--frames", cl.frames.has_value()},
            {"--seconds", cl.seconds.has_value()},
            {"--screenshot", !cl.screenshots.empty()},
            {"--data-dir", !cl.dataDir.empty()},
        };
        // The message names the first option given in the order of the table, not in the order
        // typed.
        for (const auto& [option, given] : ownOptions) {
            if (given) return std::string("--demo runs and captures on its own: ") + option + " cannot be used with it";
        }
    }
    const std::optional<std::string> level = cl.Extra("--level");
    if (level && !o.level) return "--level wants WORLD-LEVEL (for example 1-3), not '" + *level + "'";
    if (cl.HasExtra("--autoplay-world") && level) return "--autoplay-world plays a whole world: drop --level";
    if (cl.HasExtra("--difficulty-world") && level) return "--difficulty-world measures a whole world: drop --level";
    // Asks for the option itself rather than o.webCa, which also stays empty when the value given
    // is an empty text.
    if (cl.HasExtra("--web-ca") && !o.webServer) return "--web-ca names the certificate of the --web-server; give both";
    if (const std::optional<std::string> world = cl.Extra("--level-selection")) {
        // Tests whether there is a value, not whether it is nonzero: world 0 is accepted and means
        // the worlds panel.
        if (!o.levelSelection)
            return "--level-selection wants a world number (0 for the worlds panel), not '" + *world + "'";
        if (level || autoplay || o.demo)
            return "--level-selection opens a scene of its own: drop --level, --autoplay and --demo";
    }
    // A machine without a display is treated as headless even when --headless was not given.
    const bool headless = cl.headless || !displayAvailable;
    // The autoplay, the difficulty table, the demos and a replay end on their own.
    const bool endsOnItsOwn = autoplay || o.demo || o.replay || o.rewardDemo || o.verifyTapes;
    // For example, --level 1-3 --headless is refused because nothing would stop it, and passes
    // once --frames 600 is added. A plain --record is not among the runs that end on their own, so
    // headless it needs a limit too.
    if (headless && !endsOnItsOwn && !cl.frames && !cl.seconds) {
        return displayAvailable ? "--headless needs --frames N or --seconds S (or --demo for the headless demo)"
                                : "there is no display: give --frames N or --seconds S to run headless, or --demo for "
                                  "the headless demo";
    }
    return {};
}

// A count given with `name`, or `fallback` when it is not given; nothing
// when the value given is not a positive whole number.
std::optional<int32_t> CountOr(const engine::CommandLine& cl, const char* name, int32_t fallback) {
    // Not given and not readable stay apart here: with a fallback of 40, no --trials gives 40,
    // --trials 7 gives 7 and --trials x gives nothing, which the caller turns into a refusal.
    const std::optional<std::string> text = cl.Extra(name);
    return text ? PositiveNumber(*text) : std::optional<int32_t>(fallback);
}

// The values of the command the options choose (in the order the game
// picks its way of running), which only that command reads.
std::string RefusedValues(const engine::CommandLine& cl, GameOptions& o) {
    // Kept as text because o.copies alone cannot show whether a count was left out or could not be
    // read. The branches below follow the order of RunGame, and only the first one that matches is
    // checked.
    const std::optional<std::string> copies = cl.Extra("--copies");
    if (const std::optional<std::string> world = cl.Extra("--autoplay-world")) {
        if (!o.autoplayWorld) return "--autoplay-world wants a world number, not '" + *world + "'";
    } else if (cl.HasExtra("--difficulty-world")) {
        // The trials are filled in here rather than in ReadGameOptions because the default depends
        // on the command: 100 for this table, 40 for a daily level.
        o.trials = CountOr(cl, "--trials", 100);
        if (!o.difficultyWorld || !o.trials) return "--difficulty-world wants a world number and --trials a count";
    } else if (const std::optional<std::string> date = cl.Extra("--daily-level")) {
        // Only the exact word "today" reads the local calendar; other text has to parse as a date.
        o.dailyLevel = *date == "today" ? LocalToday() : ParseDailyDate(*date);
        o.days = CountOr(cl, "--days", 1);
        o.trials = CountOr(cl, "--trials", 40);
        // Replaces the count ReadGameOptions read, so a daily level has 8 copies when none are
        // asked for, where the other commands leave the field empty.
        o.copies = CountOr(cl, "--copies", 8);
        if (!o.dailyLevel || !o.days || !o.trials || !o.copies)
            return "--daily-level wants a date (YYYY-MM-DD or today), --days, --trials and --copies counts";
        // The copies were already checked with the rest above, so the check at the end is not
        // needed.
        return {};
    } else if (!o.autoplay && !o.replay && o.record && !o.level) {
        // Reached only for a plain recording: with --autoplay or --replay, RunGame picks that
        // command before it looks at --record.
        return "--record needs --level WORLD-LEVEL (for example --level 1-3)";
    }
    // The autoplay's search (solving a level or a world, measuring one, the
    // demo) runs this many copies at once.
    if (copies && !o.copies) return "--copies wants a count, not '" + *copies + "'";
    return {};
}

}  // namespace

// Builds a fresh record and moves it into `options` even when the run is refused, so whatever
// `options` held is lost and the caller must look at the returned text before running anything.
std::string ReadGameOptions(const engine::CommandLine& cl, bool displayAvailable, GameOptions& options) {
    GameOptions o;
    o.app = cl;
    o.demo = cl.HasExtra("--demo");
    o.autoplay = cl.HasExtra("--autoplay");
    o.rewardDemo = cl.HasExtra("--reward-demo");
    o.verifyTapes = cl.HasExtra("--verify-tapes");
    // No --copies and --copies 0 both come out empty here; RefusedValues later refuses only the
    // second.
    const auto number = [&cl](const char* name) {
        const std::optional<std::string> text = cl.Extra(name);
        return text ? PositiveNumber(*text) : std::nullopt;
    };
    if (const std::optional<std::string> level = cl.Extra("--level")) o.level = ParseLevelArgument(*level);
    if (const std::optional<std::string> world = cl.Extra("--level-selection"))
        o.levelSelection = LevelSelectionWorld(*world);
    o.autoplayWorld = number("--autoplay-world");
    o.difficultyWorld = number("--difficulty-world");
    o.copies = number("--copies");
    o.csv = cl.Extra("--csv");
    o.out = cl.Extra("--out");
    o.record = cl.Extra("--record");
    o.replay = cl.Extra("--replay");
    o.groundLeft = cl.Extra("--ground-left");
    o.webServer = cl.Extra("--web-server");
    // Resolved against the current folder now, so a later change of folder does not alter which
    // file is meant.
    if (const std::optional<std::string> ca = cl.Extra("--web-ca"); ca && !ca->empty())
        o.webCa = std::filesystem::absolute(*ca).string();

    // The order matters: RefusedValues also writes defaults for trials, days and copies into `o`,
    // so it must run before the move, and after a refused combination those defaults are not
    // filled in.
    std::string refused = RefusedCombination(cl, o, displayAvailable);
    if (refused.empty()) refused = RefusedValues(cl, o);
    options = std::move(o);
    return refused;
}

}  // namespace zb
