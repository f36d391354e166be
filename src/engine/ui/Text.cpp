#include "engine/ui/Text.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextOutline.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

// The text as last drawn into a texture, white, to be tinted when drawn.
struct Text::Rendered {
    SDL_Texture* texture = nullptr;  // owned
    int width = 0;
    int height = 0;
    int wrapWidth = -1;  // in screen pixels
    int pixelSize = 0;   // the font size it was drawn at, in screen pixels
    ~Rendered() {
        if (texture) SDL_DestroyTexture(texture);
    }
};

namespace {
int WrappedAlign(Alignment a) {
    switch (static_cast<int>(a) % 3) {
        case 1: return TTF_WRAPPED_ALIGN_CENTER;
        case 2: return TTF_WRAPPED_ALIGN_RIGHT;
        default: return TTF_WRAPPED_ALIGN_LEFT;
    }
}

// The text drawn in white; nullptr when there is nothing to draw.
SDL_Surface* RenderWhite(TTF_Font* font, const std::string& text, Alignment alignment, int wrapWidth) {
    TTF_SetFontWrappedAlign(font, WrappedAlign(alignment));
    return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                          static_cast<Uint32>(std::max(0, wrapWidth)));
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
    SDL_Surface* s = RenderWhite(f, text_, alignment_, wrapWidth);
    if (!s) return {};
    const Vec2 size{static_cast<float>(s->w), static_cast<float>(s->h)};
    SDL_FreeSurface(s);
    return size;
}

bool Text::Render(UiPainter& painter, int wrapWidth, int pixelSize) {
    if (rendered_ && rendered_->wrapWidth == wrapWidth && rendered_->pixelSize == pixelSize)
        return rendered_->texture != nullptr;
    rendered_ = std::make_unique<Rendered>();
    rendered_->wrapWidth = wrapWidth;
    rendered_->pixelSize = pixelSize;
    TTF_Font* f = painter.fonts().Get(font_, pixelSize);
    if (!f) return false;
    SDL_Surface* s = RenderWhite(f, text_, alignment_, wrapWidth);
    if (!s) return false;
    rendered_->texture = SDL_CreateTextureFromSurface(painter.renderer(), s);
    rendered_->width = s->w;
    rendered_->height = s->h;
    SDL_FreeSurface(s);
    if (rendered_->texture) SDL_SetTextureBlendMode(rendered_->texture, SDL_BLENDMODE_BLEND);
    return rendered_->texture != nullptr;
}

void Text::Paint(UiPainter& painter) {
    if (text_.empty()) return;
    RectTransform& rt = rectTransform();
    const Rect box = rt.rect();
    // The letters are drawn at the size the canvas gives them on the screen,
    // so a canvas scaled up from a small reference resolution keeps them
    // sharp. (Scaling by the element's own transforms is left to the
    // drawing: animated scales would otherwise redraw the letters each frame.)
    const Canvas* canvas = rt.canvas();
    const float factor = canvas ? canvas->scaleFactor() : 1.f;
    const float scale = factor > 0.01f ? factor : 1.f;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize_) * scale)));
    const float drawn = static_cast<float>(pixelSize) / static_cast<float>(fontSize_);  // screen pixels per local unit
    const int wrapWidth = wrap_ ? std::max(1, static_cast<int>(std::ceil(box.width * drawn))) : 0;
    if (!Render(painter, wrapWidth, pixelSize)) return;
    const Vec2 size{static_cast<float>(rendered_->width) / drawn, static_cast<float>(rendered_->height) / drawn};
    const Vec2 align = AlignmentFraction(alignment_);
    const Rect block{box.x + (box.width - size.x) * align.x, box.y + (box.height - size.y) * align.y, size.x, size.y};
    const Color color = drawnColor();
    if (const auto* outline = gameObject().GetComponent<TextOutline>(); outline && outline->enabled()) {
        Color c = outline->effectColor;
        c.a *= color.a;
        const Vec2 d = outline->effectDistance;
        const Vec2 offsets[4] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
        for (const Vec2& o : offsets) {
            painter.TextureQuad(rendered_->texture, {0.f, 0.f}, {1.f, 1.f},
                                rt.LocalRectToScreen({block.x + o.x, block.y + o.y, block.width, block.height}), c);
        }
    }
    painter.TextureQuad(rendered_->texture, {0.f, 0.f}, {1.f, 1.f}, rt.LocalRectToScreen(block), color);
}

}  // namespace engine::ui
