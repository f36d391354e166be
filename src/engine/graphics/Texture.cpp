#include "engine/graphics/Texture.h"

#include <SDL2/SDL.h>

#include <string>

#include "engine/core/Log.h"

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
    SDL_Texture* handle = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                            image.Width() + spare, image.Height() + spare);
    if (!handle) {
        Log::Error("texture of " + std::to_string(image.Width()) + "x" + std::to_string(image.Height()) +
                   " not made: " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    std::unique_ptr<Texture> texture(new Texture());
    texture->texture_ = handle;
    texture->width_ = image.Width();
    texture->height_ = image.Height();
    texture->spare_ = spare;
    texture->UploadAll(image);
    return texture;
}

Texture::~Texture() {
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

bool Texture::Put(int x, int y, int w, int h, const Color32* data, int pitchBytes) {
    const SDL_Rect target{x, y, w, h};
    if (SDL_UpdateTexture(texture_, &target, data, pitchBytes) != 0) {
        Log::Error(std::string("texture upload failed: ") + SDL_GetError());
        return false;
    }
    return true;
}

void Texture::Send(const Image& image, const PixelRect& rect) {
    const PixelRegion region = image.Region(rect);
    if (!region.data || region.rect.Empty()) return;
    // Texture rows are image rows (bottom row first), so the rectangle goes
    // to the same row numbers and the image's row pitch applies as it is.
    const PixelRect& r = region.rect;
    if (!Put(r.x, r.y, r.width, r.height, region.data, region.pitchBytes)) return;
    if (spare_ > 0) {
        // Keep the spare column and row equal to the picture's last ones.
        const bool right = r.x + r.width == width_;
        const bool top = r.y + r.height == height_;
        const int pitch = region.pitchBytes;
        if (right) Put(width_, r.y, 1, r.height, image.Region({width_ - 1, r.y, 1, r.height}).data, pitch);
        if (top) Put(r.x, height_, r.width, 1, image.Region({r.x, height_ - 1, r.width, 1}).data, pitch);
        if (right && top) Put(width_, height_, 1, 1, image.Region({width_ - 1, height_ - 1, 1, 1}).data, pitch);
    }
    const std::uint64_t bytes = static_cast<std::uint64_t>(r.width) * r.height * 4u;
    ++stats_.uploads;
    stats_.bytes += bytes;
    stats_.lastBytes = bytes;
    stats_.lastRect = r;
}

}  // namespace engine
