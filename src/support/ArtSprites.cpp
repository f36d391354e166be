/*
 * Loads packaged pictures on demand and hands out sprites made of them, through a library that
 * belongs to the runtime. A request looks for a finished sprite first, then for the picture, and
 * reads the file last. Both caches hold shared pointers, so what was loaded stays in memory as
 * long as the library does.
 */
#include "support/ArtSprites.h"

#include <map>
#include <set>
#include <utility>

#include "engine/core/EngineSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Sprite.h"
#include "support/GameLanguage.h"

namespace zb {

namespace {

class ArtLibrary : public engine::EngineSystem {
public:
    explicit ArtLibrary(engine::Runtime& runtime) : runtime_(runtime) {}

    std::shared_ptr<engine::Sprite> Get(const std::string& name, float pixelsPerUnit) {
        // The scale is part of the key: one name asked for at 100 and at 50 pixels per unit gives
        // two sprites over a single image.
        const auto key = std::make_pair(name, pixelsPerUnit);
        if (auto found = sprites_.find(key); found != sprites_.end()) return found->second;
        std::shared_ptr<engine::Image> image = Picture(name);
        if (!image) return nullptr;
        auto sprite = engine::Sprite::Create(image, pixelsPerUnit);
        sprite->SetName(name);
        // Later callers with the same key get this very object, so a change made to it shows for
        // all of them.
        sprites_.emplace(key, sprite);
        return sprite;
    }

private:
    std::shared_ptr<engine::Image> Picture(const std::string& name) {
        if (auto found = images_.find(name); found != images_.end()) return found->second;
        std::string error;
        std::optional<engine::Image> loaded =
            engine::Image::OpenPicture(runtime_.resources().PathOf("art/" + name + ".png"), &error);
        if (!loaded) {
            // insert yields true for a new name, which limits the log to one line per name. The
            // failure itself is not cached, so the next request tries the file again.
            if (reported_.insert(name).second) engine::Log::Error("art '" + name + "' is not available: " + error);
            return nullptr;
        }
        auto image = std::make_shared<engine::Image>(std::move(*loaded));
        images_.emplace(name, image);
        return image;
    }

    engine::Runtime& runtime_;
    std::map<std::string, std::shared_ptr<engine::Image>> images_;
    std::map<std::pair<std::string, float>, std::shared_ptr<engine::Sprite>> sprites_;
    std::set<std::string> reported_;
};

}  // namespace

std::shared_ptr<engine::Sprite> ArtSprite(engine::Runtime& runtime, const std::string& name, float pixelsPerUnit) {
    return runtime.System<ArtLibrary>().Get(name, pixelsPerUnit);
}

std::string ArtInGameLanguage(const std::string& name) { return name + (GameInEnglish() ? "_en" : "_es"); }

}  // namespace zb
