#pragma once
// The pictures that ship with the game, as sprites: "art/<name>.png" under
// the asset root, loaded on first use and shared from then on. Each picture
// is read once; each (name, scale, pivot) sprite is made once.
//
// Names come from content, so only plain relative names are accepted:
// letters, digits, '_', '-', '.' and '/' between parts, with no empty, "."
// or ".." part. Other names, and pictures that are missing or broken, get
// one error log line each and no sprite.
//
// The pictures are shared by everything that uses them: copy one (Image::
// Copy) before writing into it.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Sprite.h"

namespace engine {

class Runtime;

class SpriteLibrary : public EngineSystem {
public:
    // The game's art is drawn at 50 pixels per world unit.
    static constexpr float kDefaultPixelsPerUnit = 50.f;

    explicit SpriteLibrary(Runtime& runtime) : runtime_(runtime) {}

    // The whole picture as a sprite; null when it cannot be had.
    std::shared_ptr<const Sprite> Get(std::string_view name, float pixelsPerUnit = kDefaultPixelsPerUnit,
                                      Vec2 pivot = {0.5f, 0.5f});
    // The picture itself; null when it cannot be had.
    std::shared_ptr<const Image> GetImage(std::string_view name);

    static bool IsValidName(std::string_view name);

private:
    std::shared_ptr<Image> Load(std::string_view name);

    Runtime& runtime_;
    std::map<std::string, std::shared_ptr<Image>, std::less<>> images_;
    std::map<std::tuple<std::string, float, float, float>, std::shared_ptr<const Sprite>> sprites_;
    std::set<std::string, std::less<>> failed_;
};

}  // namespace engine
