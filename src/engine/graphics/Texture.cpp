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
    SDL_Texture* handle = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                            image.Width(), image.Height());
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

void Texture::Send(const Image& image, const PixelRect& rect) {
    const PixelRegion region = image.Region(rect);
    if (!region.data || region.rect.Empty()) return;
    // Texture rows are image rows (bottom row first), so the rectangle goes
    // to the same row numbers and the image's row pitch applies as it is.
    const SDL_Rect target{region.rect.x, region.rect.y, region.rect.width, region.rect.height};
    if (SDL_UpdateTexture(texture_, &target, region.data, region.pitchBytes) != 0) {
        Log::Error(std::string("texture upload failed: ") + SDL_GetError());
        return;
    }
    const std::uint64_t bytes = static_cast<std::uint64_t>(region.rect.width) * region.rect.height * 4u;
    ++stats_.uploads;
    stats_.bytes += bytes;
    stats_.lastBytes = bytes;
    stats_.lastRect = region.rect;
}

}  // namespace engine
