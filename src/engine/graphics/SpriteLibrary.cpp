/*
 * Finds pictures and sprites by name through two caches, reading a file only when a name is new.
 * Both public getters go through Load, which checks the name before it becomes part of a path and
 * remembers failures. Nothing is ever dropped from the caches, so pictures stay in memory as long
 * as the library does.
 */
#include "engine/graphics/SpriteLibrary.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

bool SpriteLibrary::IsValidName(std::string_view name) {
    if (name.empty()) return false;
    std::size_t start = 0;
    // `<=` gives a trailing slash one more round: for "a/" `start` reaches 2, the size, and the
    // empty last part is refused. Without a trailing slash, `start` ends at size + 1.
    while (start <= name.size()) {
        const std::size_t slash = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (const char c : part) {
            // std::isalnum is undefined for negative values, which a plain char may hold.
            const auto u = static_cast<unsigned char>(c);
            if (!std::isalnum(u) && c != '_' && c != '-' && c != '.') return false;
        }
        start = slash + 1;
    }
    return true;
}

std::shared_ptr<Image> SpriteLibrary::Load(std::string_view name) {
    if (const auto it = images_.find(name); it != images_.end()) return it->second;
    // A failed name is not tried again, so a file added later is not picked up by this library.
    if (failed_.contains(name)) return nullptr;
    if (!IsValidName(name)) {
        failed_.emplace(name);
        Log::Error("art name '" + std::string(name) + "' is not a plain relative name; nothing is loaded");
        return nullptr;
    }
    std::string error;
    std::optional<Image> loaded =
        Image::OpenPicture(runtime_.resources().PathOf("art/" + std::string(name) + ".png"), &error);
    if (!loaded) {
        failed_.emplace(name);
        Log::Error("art '" + std::string(name) + "' is not available: " + error);
        return nullptr;
    }
    auto image = std::make_shared<Image>(std::move(*loaded));
    images_.emplace(std::string(name), image);
    return image;
}

std::shared_ptr<const Image> SpriteLibrary::GetImage(std::string_view name) { return Load(name); }

std::shared_ptr<const Sprite> SpriteLibrary::Get(std::string_view name, float pixelsPerUnit, Vec2 pivot) {
    // The scale and pivot must match exactly to share a sprite; sprites that differ only in these
    // still share one image.
    const auto key = std::make_tuple(std::string(name), pixelsPerUnit, pivot.x, pivot.y);
    if (const auto it = sprites_.find(key); it != sprites_.end()) return it->second;
    std::shared_ptr<Image> image = Load(name);
    if (!image) return nullptr;
    const Rect whole{0.f, 0.f, static_cast<float>(image->Width()), static_cast<float>(image->Height())};
    std::shared_ptr<Sprite> sprite = Sprite::Create(std::move(image), whole, pivot, pixelsPerUnit);
    // Named before it is stored, since callers only get it as const.
    sprite->SetName(std::string(name));
    sprites_.emplace(key, sprite);
    return sprite;
}

}  // namespace engine
