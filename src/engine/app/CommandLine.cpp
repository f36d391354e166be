/*
 * Turns the program's arguments into a CommandLine in one pass from left to right. Problems do not
 * stop the pass: each adds a message to errors and parsing goes on, so one run can report several
 * mistakes. Options the game names itself end up as pairs in extra, where Extra looks them up. The
 * usage text and the check for a display stand apart from the parsing.
 */
#include "engine/app/CommandLine.h"

#include <algorithm>
#include <cstdlib>

namespace engine {

// The first match wins, so a repeated option answers with its earliest value. A flag without a
// value answers with an empty string, which is distinct from nullopt for an option that was not
// given.
std::optional<std::string> CommandLine::Extra(const std::string& name) const {
    for (const auto& [k, v] : extra) {
        if (k == name) return v;
    }
    return std::nullopt;
}

namespace {
// Accepts the text only if the whole of it is a number: "12" passes, while "12x" and an empty
// string give nullopt. The integer branch also refuses negatives; the floating-point branch lets
// them through, so a caller that minds the sign has to check it.
template <typename T> std::optional<T> ParseNumber(const std::string& s) {
    char* end = nullptr;
    // The conversion functions set errno on a range error but do not clear it on success, so an
    // old error would otherwise reject a good number.
    errno = 0;
    if constexpr (std::is_floating_point_v<T>) {
        const double v = std::strtod(s.c_str(), &end);
        if (errno || end == s.c_str() || *end) return std::nullopt;
        return static_cast<T>(v);
    } else {
        const long long v = std::strtoll(s.c_str(), &end, 10);
        if (errno || end == s.c_str() || *end || v < 0) return std::nullopt;
        return static_cast<T>(v);
    }
}
}  // namespace

CommandLine CommandLine::Parse(int argc, const char* const* argv, const std::vector<std::string>& gameFlags,
                               const std::vector<std::string>& gameFlagsWithValue) {
    CommandLine cl;
    auto contains = [](const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    };
    // Starts at 1 because argv[0] is by convention the program's name.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read it as an option.
        // It is taken whatever it looks like: in "--frames --headless" the second word is the
        // value, fails as a number, and headless stays unset.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) {
                cl.errors.push_back(a + " needs a value");
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--version") {
            cl.version = true;
        } else if (a == "--verbose") {
            cl.verbose = true;
        } else if (a == "--fixed-frames") {
            cl.fixedFrames = true;
        } else if (a == "--frames") {
            if (auto v = value()) {
                cl.frames = ParseNumber<int>(*v);
                if (!cl.frames) cl.errors.push_back("--frames takes a whole number");
            }
        } else if (a == "--seconds") {
            if (auto v = value()) {
                cl.seconds = ParseNumber<float>(*v);
                // A negative number is reported here but stays in seconds, unlike text that does
                // not parse, which leaves it empty.
                if (!cl.seconds || *cl.seconds < 0) cl.errors.push_back("--seconds takes a positive number");
            }
        } else if (a == "--seed") {
            if (auto v = value()) {
                cl.seed = ParseNumber<uint64_t>(*v);
                if (!cl.seed) cl.errors.push_back("--seed takes a whole number");
            }
        } else if (a == "--data-dir") {
            if (auto v = value()) cl.dataDir = *v;
        } else if (a == "--assets") {
            if (auto v = value()) cl.assetRoot = *v;
        } else if (a == "--lang") {
            if (auto v = value()) {
                if (*v != "es" && *v != "en") cl.errors.push_back("--lang takes es or en");
                // Stored even when the check above has complained, so errors has to be looked at
                // before the language is used.
                cl.language = *v;
            }
        } else if (a == "--pointer") {
            if (auto v = value()) {
                if (const auto device = PointerDeviceNamed(*v)) {
                    cl.pointer = *device;
                } else {
                    cl.errors.push_back("--pointer takes mouse or touch");
                }
            }
        } else if (a == "--screenshot") {
            // Starts without a time, which RunApp takes as a picture at the end of the run; a
            // following --at fills it in.
            if (auto v = value()) cl.screenshots.push_back({*v, std::nullopt});
        } else if (a == "--at") {
            if (auto v = value()) {
                const auto at = ParseNumber<float>(*v);
                // The time belongs to the latest screenshot and can be set once. "--screenshot
                // a.png --at 2 --at 3" keeps 2 and reports the second --at.
                if (!at || cl.screenshots.empty() || cl.screenshots.back().atSeconds) {
                    cl.errors.push_back("--at S follows a --screenshot FILE");
                } else {
                    cl.screenshots.back().atSeconds = *at;
                }
            }
        } else if (contains(gameFlags, a)) {
            // The game's names are compared after the built-in ones, so a game flag spelled like a
            // built-in option never gets here.
            cl.extra.emplace_back(a, "");
        } else if (contains(gameFlagsWithValue, a)) {
            if (auto v = value()) cl.extra.emplace_back(a, *v);
        } else {
            cl.errors.push_back("unknown option " + a);
        }
    }
    return cl;
}

std::string CommandLine::Usage(const std::string& programName, const std::string& gameUsage) {
    // The game's text is appended as it stands, so it has to bring its own indentation and line
    // ends.
    return "usage: " + programName +
           " [options]\n"
           "  --headless            run without a window (also when no display exists)\n"
           "  --frames N            stop after N frames\n"
           "  --seconds S           stop after S seconds of game time\n"
           "  --seed N              seed every random source\n"
           "  --data-dir DIR        keep the save file and logs in DIR\n"
           "  --lang es|en          display language\n"
           "  --pointer mouse|touch the pointer the texts speak of at start (default mouse)\n"
           "  --assets DIR          asset root (default: assets next to the executable)\n"
           "  --screenshot FILE     write a PNG of the frame (at the end, or --at S seconds)\n"
           "  --at S                time of the preceding --screenshot\n"
           "  --verbose             every log line on the terminal, not only warnings and errors\n"
           "  --fixed-frames        in a window too, every frame is 1/60 s of game time (slow motion\n"
           "                        when drawing is slower), so play is the same as headless\n"
           "  --help, --version\n" +
           gameUsage;
}

bool DisplayAvailable() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#endif
    // Only the environment is read and no connection is tried. A variable that is set but empty
    // counts as absent; with neither one filled, OptionsFrom chooses a headless run.
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

}  // namespace engine
