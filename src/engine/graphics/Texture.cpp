#include "engine/graphics/Texture.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/graphics/FrameRehearsal.h"

namespace engine {

std::unique_ptr<Texture> Texture::Create(SDL_Renderer* renderer, Image& image) {
    if (!renderer) {
        Log::Error("texture not made: there is no renderer");
        return nullptr;
    }
    if (image.Empty()) {
        Log::Error("texture not made: the image is empty");
        return nullptr;
    }
    SDL_RendererInfo info{};
    const bool software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    const int spare = software ? 1 : 0;
    SDL_Texture* handle = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                            image.Width() + spare, image.Height() + spare);
    if (!handle) {
        Log::Error("texture of " + std::to_string(image.Width()) + "x" + std::to_string(image.Height()) +
                   " not made: " + SDL_GetError());
        return nullptr;
    }
    NoteTexturesChanged();
    std::unique_ptr<Texture> texture(new Texture());
    texture->texture_ = handle;
    texture->width_ = image.Width();
    texture->height_ = image.Height();
    texture->spare_ = spare;
    texture->SetOpaque(false);
    texture->UploadAll(image);
    return texture;
}

Texture::~Texture() {
    NoteTexturesChanged();
    if (texture_) SDL_DestroyTexture(texture_);
}

PixelRect Texture::Upload(Image& image, bool* sizeMatches) {
    const bool matches = image.Width() == width_ && image.Height() == height_;
    if (sizeMatches) *sizeMatches = matches;
    if (!matches) return {};
    const PixelRect rect = image.TakeDirtyRect();
    if (rect.Empty()) return {};
    Send(image, rect);
    return rect;
}

void Texture::UploadAll(Image& image) {
    if (image.Width() != width_ || image.Height() != height_) return;
    image.TakeDirtyRect();
    Send(image, PixelRect{0, 0, width_, height_});
}

void Texture::SetOpaque(bool opaque) {
    opaque_ = opaque;
    NoteTexturesChanged();
    SDL_SetTextureBlendMode(texture_, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

bool Texture::Put(int x, int row, const Image& image, const PixelRect& imageRect, bool& opaque) {
    const PixelRegion region = image.Region(imageRect);
    if (!region.data || region.rect.Empty()) return true;
    const PixelRect& r = region.rect;
    const SDL_Rect target{x, row, r.width, r.height};
    void* locked = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, &target, &locked, &pitch) != 0) {
        Log::Error(std::string("texture upload failed: ") + SDL_GetError());
        return false;
    }
    // Image rows go bottom first, texture rows top first; each RGBA pixel
    // becomes one 32-bit ARGB word.
    const auto* source = reinterpret_cast<const std::uint8_t*>(region.data);
    for (int i = 0; i < r.height; ++i) {
        const auto* from = reinterpret_cast<const Color32*>(source + static_cast<std::size_t>(r.height - 1 - i) *
                                                                         static_cast<std::size_t>(region.pitchBytes));
        auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked) +
                                                    static_cast<std::size_t>(i) * static_cast<std::size_t>(pitch));
        std::uint8_t alphas = 0xff;
        for (int c = 0; c < r.width; ++c) {
            alphas &= from[c].a;
            to[c] = ToArgb8888(from[c]);
        }
        if (alphas != 0xff) opaque = false;
    }
    SDL_UnlockTexture(texture_);
    return true;
}

void Texture::Send(const Image& image, const PixelRect& rect) {
    const PixelRegion region = image.Region(rect);
    if (!region.data || region.rect.Empty()) return;
    const PixelRect& r = region.rect;
    // Image row y lands on texture row height - 1 - y.
    bool opaque = true;
    if (!Put(r.x, height_ - (r.y + r.height), image, r, opaque)) return;
    if (spare_ > 0) {
        // Keep the spare column and row equal to the picture's right column
        // and bottom row (texture row `height_`, below the picture).
        const bool right = r.x + r.width == width_;
        const bool bottom = r.y == 0;
        bool ignored = true;
        if (right) Put(width_, height_ - (r.y + r.height), image, {width_ - 1, r.y, 1, r.height}, ignored);
        if (bottom) Put(r.x, height_, image, {r.x, 0, r.width, 1}, ignored);
        if (right && bottom) Put(width_, height_, image, {width_ - 1, 0, 1, 1}, ignored);
    }
    // A partial upload can only tell that the picture is no longer opaque.
    const bool whole = r.x == 0 && r.y == 0 && r.width == width_ && r.height == height_;
    if (opaque_ && !opaque) SetOpaque(false);
    if (!opaque_ && opaque && whole) SetOpaque(true);
    copies_->Changed(image, SDL_Rect{r.x, r.y, r.width, r.height});
    NoteTexturesChanged();
    const std::uint64_t bytes = static_cast<std::uint64_t>(r.width) * r.height * 4u;
    ++stats_.uploads;
    stats_.bytes += bytes;
    stats_.lastBytes = bytes;
    stats_.lastRect = r;
}

}  // namespace engine
