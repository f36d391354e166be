/*
 * Opens fonts on demand and caches them by path, size and outline, failures included. Each use
 * stamps an entry with the current generation; Trim closes open fonts with older stamps when too
 * many are open, then starts a new generation.
 */
#include "engine/ui/FontCache.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine::ui {

FontCache::FontCache(std::filesystem::path assetRoot) : root_(std::move(assetRoot)) {
    ready_ = TTF_Init() == 0;  // counted: every Init is matched by a Quit
    if (!ready_) Log::Error(std::string("fonts unavailable: ") + TTF_GetError());
}

FontCache::~FontCache() {
    // Fonts must be closed before TTF_Quit shuts the library down.
    for (auto& [key, entry] : fonts_) {
        if (entry.font) TTF_CloseFont(entry.font);
    }
    if (ready_) TTF_Quit();
}

TTF_Font* FontCache::Get(const std::string& relativePath, int pointSize, int outline) {
    if (!ready_ || pointSize <= 0) return nullptr;
    // Negative outlines share the plain font's key.
    outline = std::max(0, outline);
    const auto key = std::make_tuple(relativePath, pointSize, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        it->second.lastUse = generation_;
        return it->second.font;
    }
    // An outlined font is its plain font opened again: the outline is a
    // setting of the open font. A file that failed is not tried again.
    if (outline > 0 && !Get(relativePath, pointSize)) {
        fonts_.emplace(key, Entry{nullptr, generation_});
        return nullptr;
    }
    const std::filesystem::path file = root_ / relativePath;
    TTF_Font* font = TTF_OpenFont(file.string().c_str(), pointSize);
    if (!font) Log::Error("font '" + file.string() + "' could not be opened: " + TTF_GetError());
    if (font && outline > 0) TTF_SetFontOutline(font, outline);
    fonts_.emplace(key, Entry{font, generation_});
    return font;
}

size_t FontCache::openFonts() const {
    size_t open = 0;
    for (const auto& [key, entry] : fonts_) open += entry.font != nullptr;
    return open;
}

void FontCache::Trim() {
    if (openFonts() > kMaxOpenFonts) {
        std::erase_if(fonts_, [this](const auto& item) {
            const Entry& entry = item.second;
            // Failed entries stay so they are not retried. Fonts used in this generation stay even
            // above the limit: with 50 open and 10 just used, 40 are closed.
            if (!entry.font || entry.lastUse >= generation_) return false;
            TTF_CloseFont(entry.font);
            return true;
        });
    }
    ++generation_;
}

}  // namespace engine::ui
