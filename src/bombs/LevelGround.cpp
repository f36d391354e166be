#include "bombs/LevelGround.h"

#include "bombs/GroundPixels.h"
#include "engine/core/Resources.h"
#include "engine/graphics/PictureFile.h"

namespace zb {

bool CheckLevelGroundFile(const LevelContent& content, const engine::Resources& resources, std::string& error) {
    std::string checkError;
    if (!engine::CheckPictureFile(resources.PathOf(content.ground), engine::ActivePictureLimits(), &checkError)) {
        error = "ground picture \"" + content.ground + "\" cannot be loaded (" + checkError + ")";
        return false;
    }
    return true;
}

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
