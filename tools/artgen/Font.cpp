/*
 * Renders text with SDL_ttf and keeps only the alpha channel as coverage. open starts the font
 * engine and passes ownership to a Handle, whose destructor undoes both steps. render crops the
 * result of renderLine, which loses the shared baseline, so text assembled letter by letter needs
 * renderLine together with advance.
 */
#include "Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>

namespace artgen {

struct Font::Handle {
    TTF_Font* font = nullptr;  // owned; closed in ~Handle
    ~Handle() {
        // The font has to be closed before TTF_Quit, which may shut the engine down. SDL_ttf
        // counts its initialisations, so other open fonts keep working.
        if (font) TTF_CloseFont(font);
        TTF_Quit();  // balances the TTF_Init in open()
    }
};

Font::Font(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
// Defined here because unique_ptr needs the complete Handle type to destroy it, and the header
// only declares it.
Font::~Font() = default;

std::unique_ptr<Font> Font::open(const std::filesystem::path& file, int pixelSize, std::string& error) {
    if (TTF_Init() != 0) {
        error = std::string("font engine failed: ") + TTF_GetError();
        return nullptr;
    }
    // Made before the font is opened, so that a failed open still runs ~Handle and balances
    // TTF_Init.
    auto handle = std::make_unique<Handle>();
    handle->font = TTF_OpenFont(file.string().c_str(), pixelSize);
    if (!handle->font) {
        error = "cannot open font " + file.string() + ": " + TTF_GetError();
        return nullptr;
    }
    TTF_SetFontHinting(handle->font, TTF_HINTING_LIGHT);
    return std::unique_ptr<Font>(new Font(std::move(handle)));
}

Mask Font::renderLine(const std::string& text) const {
    if (text.empty()) return {};
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(handle_->font, text.c_str(), white);
    if (!rendered) return {};
    // Converting gives a known layout of 32 bits per pixel with alpha in the top byte, which the
    // shift by 24 below depends on.
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> argb(
        SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0), &SDL_FreeSurface);
    SDL_FreeSurface(rendered);
    if (!argb) return {};
    Mask full(argb->w, argb->h);
    for (int y = 0; y < argb->h; ++y) {
        // Rows are stepped by pitch in bytes, because a surface may pad its rows beyond w * 4.
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) full.set(x, y, static_cast<float>(row[x] >> 24) / 255.0f);
    }
    return full;
}

int Font::advance(const std::string& text) const {
    int w = 0;
    int h = 0;
    if (text.empty() || TTF_SizeUTF8(handle_->font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

Mask Font::render(const std::string& text) const {
    const Mask full = renderLine(text);
    const Box inked = full.coveredBounds(0.0f);
    if (inked.empty()) return {};
    Mask cropped(static_cast<int>(inked.width()), static_cast<int>(inked.height()));
    // The negative offset moves the first inked column and row to 0: ink starting at x = 3 is
    // placed with -3.
    cropped.unite(full, -static_cast<int>(inked.x0), -static_cast<int>(inked.y0));
    return cropped;
}

}  // namespace artgen
