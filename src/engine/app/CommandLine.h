#pragma once
// Command-line options of the executable.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/PointerDevice.h"

namespace engine {

struct ScreenshotRequest {
    std::string path;
    std::optional<float> atSeconds;  // none: when the run ends
};

struct CommandLine {
    bool headless = false;  // --headless, or no display available
    bool help = false;
    bool version = false;
    bool verbose = false;                        // --verbose: informational log lines on stderr too
    std::optional<int> frames;                   // --frames N
    std::optional<float> seconds;                // --seconds S
    std::optional<uint64_t> seed;                // --seed N
    bool fixedFrames = false;                    // --fixed-frames: every frame 1/60 s of game time
    std::string dataDir;                         // --data-dir DIR
    std::string language;                        // --lang es|en
    std::string assetRoot;                       // --assets DIR
    std::vector<ScreenshotRequest> screenshots;  // --screenshot FILE [--at S]
    // Options the game adds (e.g. --level 1-3, --autoplay): name -> value ("" for flags).
    std::vector<std::pair<std::string, std::string>> extra;
    std::vector<std::string> errors;
    // --pointer mouse|touch: the pointer the texts speak of at start.
    PointerDevice pointer = PointerDevice::Mouse;

    std::optional<std::string> Extra(const std::string& name) const;
    bool HasExtra(const std::string& name) const { return Extra(name).has_value(); }

    // `flagsWithValue` names the game's options that take a value.
    static CommandLine Parse(int argc, const char* const* argv, const std::vector<std::string>& gameFlags,
                             const std::vector<std::string>& gameFlagsWithValue);
    // The usage text of the program called `programName`, the game's own
    // options (`gameUsage`) last.
    static std::string Usage(const std::string& programName, const std::string& gameUsage);
};

// True when a graphical display can be opened.
bool DisplayAvailable();

}  // namespace engine
