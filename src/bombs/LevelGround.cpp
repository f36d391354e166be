/*
 * Checks and decodes the ground picture a level names, turning failures into messages that quote
 * its path. The check leaves the pixels alone, while loading decodes them and also demands an
 * opaque one. The overload taking a runtime puts a one-picture cache, held as a system of that
 * runtime, in front of the plain loader.
 */
#include "bombs/LevelGround.h"

#include <filesystem>

#include "bombs/GroundPixels.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/PictureFile.h"

namespace zb {

namespace {

// The ground picture of the level opened last, decoded once.
class LastLevelGround : public engine::EngineSystem {
public:
    explicit LastLevelGround(engine::Runtime&) {}
    std::filesystem::path path;
    // Null until a first load succeeds. It is shared as const because several holders may have the
    // same pixels.
    std::shared_ptr<const engine::Image> picture;
};

}  // namespace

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
    // The header cannot reveal this, so a picture that passed CheckLevelGroundFile can still be
    // refused here.
    if (CountOpaquePixels(*picture) == 0) {
        error = "ground picture \"" + content.ground + "\" has no opaque pixel";
        return nullptr;
    }
    return std::make_shared<const engine::Image>(std::move(*picture));
}

std::shared_ptr<const engine::Image> LoadLevelGround(const LevelContent& content, engine::Runtime& runtime,
                                                     std::string& error) {
    LastLevelGround& last = runtime.System<LastLevelGround>();
    const std::filesystem::path path = runtime.resources().PathOf(content.ground);
    // The path alone decides a hit, so a file changed on disk is not read again until another
    // ground has been loaded in between.
    if (last.picture && last.path == path) return last.picture;
    std::shared_ptr<const engine::Image> picture = LoadLevelGround(content, runtime.resources(), error);
    // A failed load leaves the previous picture and its path in place, still matching each other.
    if (picture) {
        last.path = path;
        last.picture = picture;
    }
    return picture;
}

}  // namespace zb
