// zb_artgen: draws the game's art and its level grounds.
//   zb_artgen --out ASSET_ROOT --levels LEVEL_FOLDER --font BOLD_TTF [--levels-only | --look-only]
#include <cstdio>
#include <string>

#include "Generator.h"

namespace {

// The text goes to stderr, so stdout carries nothing but the report of a run that got past its
// arguments.
void usage() {
    std::fprintf(
        stderr,
        "usage: zb_artgen --out ASSET_ROOT --levels LEVEL_FOLDER --font BOLD_TTF [--levels-only | --look-only]\n");
}

}  // namespace

// Exits with 2 for a bad command line, before anything is generated, with 1 when the report is not
// ok, and with 0 otherwise.
int main(int argc, char** argv) {
    artgen::GeneratorOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A value flag that stands last matches none of the value branches and ends in the usage
        // message, so no argument is read past the end.
        const bool hasValue = i + 1 < argc;
        if (arg == "--out" && hasValue) {
            options.assetRoot = argv[++i];
        } else if (arg == "--levels" && hasValue) {
            options.levelSources = argv[++i];
        } else if (arg == "--font" && hasValue) {
            options.fontFile = argv[++i];
        } else if (arg == "--levels-only") {
            // Each "only" flag switches the other half off; given together they switch off both.
            options.look = false;
        } else if (arg == "--look-only") {
            options.levels = false;
        } else {
            usage();
            return 2;
        }
    }
    // All three paths are required, even when one half is switched off.
    if (options.assetRoot.empty() || options.levelSources.empty() || options.fontFile.empty()) {
        usage();
        return 2;
    }
    const artgen::GeneratorReport report = artgen::generateArt(options);
    for (const std::string& p : report.problems) std::fprintf(stderr, "zb_artgen: warning: %s\n", p.c_str());
    for (const std::string& e : report.errors) std::fprintf(stderr, "zb_artgen: error: %s\n", e.c_str());
    for (const artgen::LevelSummary& l : report.levels)
        std::printf("zb_artgen: %-11s %3dx%-3d opaque %6ld px, %d bombs (average shots need %.1f)  %s\n",
                    l.name.c_str(), l.width, l.height, l.opaquePixels, l.bombs, l.bombsNeeded, l.note.c_str());
    std::printf("zb_artgen: wrote %zu files to %s\n", report.written.size(), options.assetRoot.string().c_str());
    return report.ok() ? 0 : 1;
}
