#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace artgen {

struct GeneratorOptions {
    std::filesystem::path assetRoot;     // receives art/... and Levels/...
    std::filesystem::path levelSources;  // folder of W-LL.txt descriptions
    std::filesystem::path fontFile;      // bold TrueType font for lettering
    bool levels = true;                  // ground pictures and level records
    bool look = true;                    // everything under art/
};

struct LevelSummary {
    std::string name;  // "Level-1-7"
    int width = 0;
    int height = 0;
    long opaquePixels = 0;
    int bombs = 0;
    // Bombs that clear 90 % with average shots: a blast carves about a 45
    // pixel disc and a shot uses about 60 % of it.
    double bombsNeeded = 0.0;
    std::string note;
};

struct GeneratorReport {
    std::vector<std::string> written;   // paths relative to the asset root
    std::vector<std::string> problems;  // content problems; output still written
    std::vector<std::string> errors;    // files that could not be written
    std::vector<LevelSummary> levels;
    bool ok() const { return errors.empty(); }
};

// Draws everything the options ask for. The output depends only on the
// sources: fixed seeds, no clock, no threads, so two runs give the same bytes.
GeneratorReport generateArt(const GeneratorOptions& options);

}  // namespace artgen
