// Feeds arbitrary text to the level file reader's JSON path: the text is
// parsed as the level loader parses a level file, and an object is read as a
// level record. Nothing may crash or hang; a record that is accepted must name
// pictures that stay inside the asset root, a ground and at least one bomb.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "bombs/LevelContent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json fields = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (fields.is_discarded() || !fields.is_object()) return 0;
    std::string error;
    const std::optional<zb::LevelContent> content = zb::ParseLevelContent(fields, error);
    if (!content) {
        if (error.empty()) {
            std::fprintf(stderr, "a refused record gives no reason\n");
            std::abort();
        }
        return 0;
    }
    if (!zb::IsAssetPath(content->ground) || content->levelBombs.empty()) {
        std::fprintf(stderr, "an accepted record has an unsafe ground path or no bomb\n");
        std::abort();
    }
    for (const zb::LevelDecoration& decoration : content->decorations) {
        if (!zb::IsAssetPath(decoration.image)) {
            std::fprintf(stderr, "an accepted record names a decoration outside the assets\n");
            std::abort();
        }
    }
    return 0;
}
