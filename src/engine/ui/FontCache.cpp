#include "engine/ui/FontCache.h"

#include <SDL2/SDL_ttf.h>

#include "engine/core/Log.h"

namespace engine::ui {

FontCache::FontCache(std::filesystem::path assetRoot) : root_(std::move(assetRoot)) {
    ready_ = TTF_Init() == 0;  // counted: every Init is matched by a Quit
    if (!ready_) Log::Error(std::string("fonts unavailable: ") + TTF_GetError());
}

FontCache::~FontCache() {
    for (auto& [key, font] : fonts_) {
        if (font) TTF_CloseFont(font);
    }
    if (ready_) TTF_Quit();
}

TTF_Font* FontCache::Get(const std::string& relativePath, int pointSize) {
    if (!ready_ || pointSize <= 0) return nullptr;
    const auto key = std::make_pair(relativePath, pointSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const std::filesystem::path file = root_ / relativePath;
    TTF_Font* font = TTF_OpenFont(file.string().c_str(), pointSize);
    if (!font) Log::Error("font '" + file.string() + "' could not be opened: " + TTF_GetError());
    fonts_.emplace(key, font);
    return font;
}

}  // namespace engine::ui
