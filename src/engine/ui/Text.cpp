#include "engine/ui/Text.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/FrameRehearsal.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/LineBreaking.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextOutline.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

// The text as last drawn into textures, white, to be tinted when drawn: the
// letters, and their outline when the object has one.
struct Text::Rendered {
    SDL_Texture* fill = nullptr;     // owned
    SDL_Texture* outline = nullptr;  // owned; none without an outline
    int width = 0;                   // of the letters, in device pixels
    int height = 0;
    int wrapWidth = -1;     // in device pixels
    int pixelSize = 0;      // the font size it was drawn at, in device pixels
    int outlinePixels = 0;  // how far the outline reaches beyond the letters
    ~Rendered() {
        NoteTexturesChanged();
        if (fill) SDL_DestroyTexture(fill);
        if (outline) SDL_DestroyTexture(outline);
    }
};

namespace {

int WidthOf(TTF_Font* font, std::string_view piece) {
    const std::string text(piece);
    int w = 0, h = 0;
    return TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 ? w : 0;
}

std::vector<std::string> LinesOf(TTF_Font* font, const std::string& text, int wrapWidth) {
    return BreakLines(text, wrapWidth, [font](std::string_view piece) { return WidthOf(font, piece); });
}

int BlockHeight(TTF_Font* font, size_t lines) {
    return lines == 0 ? 0 : static_cast<int>(lines - 1) * TTF_FontLineSkip(font) + TTF_FontHeight(font);
}

// Copies the coverage of white letters into `target` at (x, y), keeping the
// stronger of the two where pictures overlap (an outline's margin reaches
// into the next line's).
void MergeCoverage(SDL_Surface* letters, SDL_Surface* target, int x, int y) {
    SDL_Surface* source = letters->format->format == SDL_PIXELFORMAT_ARGB8888
                              ? letters
                              : SDL_ConvertSurfaceFormat(letters, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!source) return;
    SDL_LockSurface(source);
    SDL_LockSurface(target);
    for (int row = 0; row < source->h; ++row) {
        const int ty = y + row;
        if (ty < 0 || ty >= target->h) continue;
        const auto* from =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(source->pixels) + row * source->pitch);
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + ty * target->pitch);
        for (int col = 0; col < source->w; ++col) {
            const int tx = x + col;
            if (tx < 0 || tx >= target->w) continue;
            const Uint32 alpha = std::max(from[col] >> 24, to[tx] >> 24);
            to[tx] = (alpha << 24) | 0x00FFFFFFu;
        }
    }
    SDL_UnlockSurface(target);
    SDL_UnlockSurface(source);
    if (source != letters) SDL_FreeSurface(source);
}

// The lines in white, each placed across the block by `alignX` (0 left, 1
// right), measured with `plain` and drawn with `glyphs`: the plain font or
// its outlined twin, whose pictures reach `grow` pixels further on every
// side. Nullptr when there is nothing to draw.
SDL_Surface* Compose(TTF_Font* plain, TTF_Font* glyphs, const std::vector<std::string>& lines, float alignX, int grow) {
    std::vector<int> widths;
    int widest = 0;
    for (const std::string& line : lines) {
        widths.push_back(WidthOf(plain, line));
        widest = std::max(widest, widths.back());
    }
    const int height = BlockHeight(plain, lines.size());
    if (widest <= 0 || height <= 0) return nullptr;
    SDL_Surface* block =
        SDL_CreateRGBSurfaceWithFormat(0, widest + 2 * grow, height + 2 * grow, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!block) return nullptr;
    SDL_FillRect(block, nullptr, 0x00FFFFFFu);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        SDL_Surface* letters = TTF_RenderUTF8_Blended(glyphs, lines[i].c_str(), SDL_Color{255, 255, 255, 255});
        if (!letters) continue;
        const int x = static_cast<int>(std::lround(alignX * static_cast<float>(widest - widths[i])));
        MergeCoverage(letters, block, x, static_cast<int>(i) * TTF_FontLineSkip(plain));
        SDL_FreeSurface(letters);
    }
    return block;
}

SDL_Texture* Upload(SDL_Renderer* renderer, SDL_Surface* surface) {
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    NoteTexturesChanged();
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

std::array<Vec2, 4> Grown(const std::array<Vec2, 4>& c, float by) {
    return {Vec2{c[0].x - by, c[0].y - by}, Vec2{c[1].x - by, c[1].y + by}, Vec2{c[2].x + by, c[2].y + by},
            Vec2{c[3].x + by, c[3].y - by}};
}

}  // namespace

Text::Text() = default;
Text::~Text() = default;

void Text::Invalidate() { rendered_.reset(); }

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    Invalidate();
}

void Text::SetFont(std::string relativePath) {
    if (relativePath == font_) return;
    font_ = std::move(relativePath);
    Invalidate();
}

void Text::SetFontSize(int size) {
    size = std::max(1, size);
    if (size == fontSize_) return;
    fontSize_ = size;
    Invalidate();
}

void Text::SetAlignment(Alignment a) {
    if (a == alignment_) return;
    alignment_ = a;
    Invalidate();
}

void Text::SetWrap(bool wrap) {
    if (wrap == wrap_) return;
    wrap_ = wrap;
    Invalidate();
}

Vec2 Text::PreferredSize() {
    if (text_.empty()) return {};
    TTF_Font* f = runtime().System<UiSystem>().fonts().Get(font_, fontSize_);
    if (!f) return {};
    const int wrapWidth = wrap_ ? std::max(1, static_cast<int>(rectTransform().size().x)) : 0;
    const std::vector<std::string> lines = LinesOf(f, text_, wrapWidth);
    int widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, WidthOf(f, line));
    if (widest <= 0) return {};
    return {static_cast<float>(widest), static_cast<float>(BlockHeight(f, lines.size()))};
}

bool Text::Render(UiPainter& painter, int wrapWidth, int pixelSize, int outlinePixels) {
    if (rendered_ && rendered_->wrapWidth == wrapWidth && rendered_->pixelSize == pixelSize &&
        rendered_->outlinePixels == outlinePixels)
        return rendered_->fill != nullptr;
    rendered_ = std::make_unique<Rendered>();
    rendered_->wrapWidth = wrapWidth;
    rendered_->pixelSize = pixelSize;
    rendered_->outlinePixels = outlinePixels;
    TTF_Font* plain = painter.fonts().Get(font_, pixelSize);
    if (!plain) return false;
    const std::vector<std::string> lines = LinesOf(plain, text_, wrapWidth);
    const float alignX = AlignmentFraction(alignment_).x;
    SDL_Surface* fill = Compose(plain, plain, lines, alignX, 0);
    if (!fill) return false;
    rendered_->width = fill->w;
    rendered_->height = fill->h;
    rendered_->fill = Upload(painter.renderer(), fill);
    if (outlinePixels > 0) {
        if (TTF_Font* outlined = painter.fonts().Get(font_, pixelSize, outlinePixels))
            rendered_->outline = Upload(painter.renderer(), Compose(plain, outlined, lines, alignX, outlinePixels));
    }
    return rendered_->fill != nullptr;
}

void Text::Paint(UiPainter& painter) {
    if (text_.empty()) return;
    RectTransform& rt = rectTransform();
    const Rect box = rt.rect();
    // The letters are drawn at the size they have on the device: the
    // canvas's scale and the window's (a window larger or smaller than the
    // reference screen), so they are never a small picture scaled up.
    // (Scaling by the element's own transforms is left to the drawing:
    // animated scales would otherwise redraw the letters each frame.)
    const Canvas* canvas = rt.canvas();
    const float factor = canvas ? canvas->scaleFactor() : 1.f;
    const float device = painter.outputScale();
    const float scale = (factor > 0.01f ? factor : 1.f) * device;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize_) * scale)));
    const float drawn = static_cast<float>(pixelSize) / static_cast<float>(fontSize_);  // device pixels per local unit
    const int wrapWidth = wrap_ ? std::max(1, static_cast<int>(std::ceil(box.width * drawn))) : 0;
    const auto* outline = gameObject().GetComponent<TextOutline>();
    const bool outlined = outline && outline->enabled();
    const float reach =
        outlined ? std::max(std::fabs(outline->effectDistance.x), std::fabs(outline->effectDistance.y)) : 0.f;
    const int outlinePixels = reach > 0.f ? std::max(1, static_cast<int>(std::lround(reach * drawn))) : 0;
    if (!Render(painter, wrapWidth, pixelSize, outlinePixels)) return;
    const Vec2 size{static_cast<float>(rendered_->width) / drawn, static_cast<float>(rendered_->height) / drawn};
    const Vec2 align = AlignmentFraction(alignment_);
    const Rect block{box.x + (box.width - size.x) * align.x, box.y + (box.height - size.y) * align.y, size.x, size.y};
    const Vec2 texels{static_cast<float>(rendered_->width), static_cast<float>(rendered_->height)};
    const std::optional<std::array<Vec2, 4>> exact = painter.DevicePixelQuad(rt.LocalRectToScreen(block), texels);
    const std::array<Vec2, 4> corners = exact ? *exact : rt.LocalRectToScreen(block);
    const Color color = drawnColor();
    if (outlined && rendered_->outline) {
        Color c = outline->effectColor;
        c.a *= color.a;
        const float pixels = static_cast<float>(rendered_->outlinePixels);
        // Around the letters by whole device pixels where they sit exactly.
        const float grow = pixels / drawn;
        const Rect around{block.x - grow, block.y - grow, block.width + 2.f * grow, block.height + 2.f * grow};
        const std::array<Vec2, 4> ring =
            exact ? Grown(*exact, pixels / painter.outputScale()) : rt.LocalRectToScreen(around);
        painter.TextureQuad(rendered_->outline, {0.f, 0.f}, {1.f, 1.f}, ring, c);
    }
    painter.TextureQuad(rendered_->fill, {0.f, 0.f}, {1.f, 1.f}, corners, color);
}

}  // namespace engine::ui
