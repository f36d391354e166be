#include "bombs/LevelGround.h"

#include "bombs/GroundPixels.h"
#include "engine/core/Resources.h"

namespace zb {

std::shared_ptr<const engine::Image> LoadLevelGround(const LevelContent& content, const engine::Resources& resources,
                                                     std::string& error) {
    std::string loadError;
    std::optional<engine::Image> picture = engine::Image::LoadPng(resources.PathOf(content.ground), &loadError);
    if (!picture) {
        error = "ground picture \"" + content.ground + "\" cannot be loaded (" + loadError + ")";
        return nullptr;
    }
    if (CountOpaquePixels(*picture) == 0) {
        error = "ground picture \"" + content.ground + "\" has no opaque pixel";
        return nullptr;
    }
    return std::make_shared<const engine::Image>(std::move(*picture));
}

}  // namespace zb
