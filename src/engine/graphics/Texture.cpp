/*
 * Creates a streaming SDL texture for an image and copies pixels into it, turning the rows over
 * and reordering the channels. Full and partial uploads both end in Send, which writes the block
 * through Put, refreshes the spare texels, switches blending on or off, tells the drawn copies
 * what changed and updates the statistics. Creation, destruction, blend changes and completed
 * uploads are also reported through NoteTexturesChanged.
 */
#include "engine/graphics/Texture.h"

#include <SDL2/SDL.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <bit>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/graphics/FrameRehearsal.h"

namespace engine {

namespace {

// Converts `count` RGBA pixels to ARGB8888 words (red and blue change
// places); true if every one is fully opaque.
bool ConvertRow(const Color32* from, std::uint32_t* to, int count) {
    static_assert(sizeof(Color32) == 4 && std::endian::native == std::endian::little);
    int i = 0;
    // Starts with all bits set and is ANDed with the pixels, so the top byte stays 0xff only if no
    // alpha fell below 255. The lower bytes collect colour bits that nobody reads.
    std::uint32_t alphas = 0xffffffffu;
#if defined(__SSE2__)
    // Four pixels at a time: as little-endian words RGBA is 0xAABBGGRR and
    // ARGB8888 0xAARRGGBB, so the bytes 0 and 2 of each word swap.
    const __m128i alphaGreen = _mm_set1_epi32(static_cast<int>(0xff00ff00u));
    __m128i all = _mm_set1_epi32(-1);
    for (; i + 4 <= count; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i redBlue = _mm_andnot_si128(alphaGreen, p);
        // Shifting by 16 both ways swaps red and blue within each word: 0xff332211 becomes
        // 0xff112233 once alpha and green are put back.
        const __m128i swapped = _mm_or_si128(_mm_slli_epi32(redBlue, 16), _mm_srli_epi32(redBlue, 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_or_si128(_mm_and_si128(p, alphaGreen), swapped));
        all = _mm_and_si128(all, p);
    }
    alignas(16) std::uint32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), all);
    alphas = lanes[0] & lanes[1] & lanes[2] & lanes[3];
#endif
    // Finishes what the four-wide loop left, such as the last 3 of 7 pixels, or does the whole row
    // without SSE2.
    for (; i < count; ++i) {
        alphas &= std::uint32_t{from[i].a} << 24;
        to[i] = ToArgb8888(from[i]);
    }
    return (alphas >> 24) == 0xffu;
}

}  // namespace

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
    // Streaming access is what allows SDL_LockTexture in Put.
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
    // Sets the blend mode explicitly, since Send changes it only when the opaque state flips. The
    // upload that follows turns blending off if the whole picture is opaque.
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
    // Leaves before the changed rectangle is taken, so a mismatched image keeps its change
    // tracking.
    if (!matches) return {};
    const PixelRect rect = image.TakeDirtyRect();
    if (rect.Empty()) return {};
    Send(image, rect);
    return rect;
}

void Texture::UploadAll(Image& image) {
    if (image.Width() != width_ || image.Height() != height_) return;
    // The result is dropped on purpose: everything is sent anyway, and taking it keeps the next
    // Upload from sending the same changes again.
    image.TakeDirtyRect();
    Send(image, PixelRect{0, 0, width_, height_});
}

void Texture::SetOpaque(bool opaque) {
    opaque_ = opaque;
    NoteTexturesChanged();
    SDL_SetTextureBlendMode(texture_, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

// Returns false only when the lock fails; an empty region counts as done. `opaque` is never set to
// true here, so the caller must start it at true.
bool Texture::Put(int x, int row, const Image& image, const PixelRect& imageRect, bool& opaque) {
    const PixelRegion region = image.Region(imageRect);
    if (!region.data || region.rect.Empty()) return true;
    const PixelRect& r = region.rect;
    const SDL_Rect target{x, row, r.width, r.height};
    void* locked = nullptr;
    int pitch = 0;
    // Locked memory is for writing and need not hold the old texels, so the loop below fills every
    // pixel of the locked rectangle.
    if (SDL_LockTexture(texture_, &target, &locked, &pitch) != 0) {
        Log::Error(std::string("texture upload failed: ") + SDL_GetError());
        return false;
    }
    // Image rows go bottom first, texture rows top first; each RGBA pixel
    // becomes one 32-bit ARGB word.
    const auto* source = reinterpret_cast<const std::uint8_t*>(region.data);
    for (int i = 0; i < r.height; ++i) {
        // With three rows, i = 0 reads image row 2 of the block, its top one. Both pitches are in
        // bytes, hence the byte pointers.
        const auto* from = reinterpret_cast<const Color32*>(source + static_cast<std::size_t>(r.height - 1 - i) *
                                                                         static_cast<std::size_t>(region.pitchBytes));
        auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked) +
                                                    static_cast<std::size_t>(i) * static_cast<std::size_t>(pitch));
        if (!ConvertRow(from, to, r.width)) opaque = false;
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
    // In a texture 100 high, a block at y = 10 of height 20 starts at row 70, and its bottom image
    // row 10 lands on row 89.
    if (!Put(r.x, height_ - (r.y + r.height), image, r, opaque)) return;
    if (spare_ > 0) {
        // Keep the spare column and row equal to the picture's right column
        // and bottom row (texture row `height_`, below the picture).
        const bool right = r.x + r.width == width_;
        const bool bottom = r.y == 0;
        // The spare texels repeat pixels already judged in the main block, so their opacity result
        // is not used.
        bool ignored = true;
        if (right) Put(width_, height_ - (r.y + r.height), image, {width_ - 1, r.y, 1, r.height}, ignored);
        if (bottom) Put(r.x, height_, image, {r.x, 0, r.width, 1}, ignored);
        // The corner texel belongs to neither strip above, so it needs its own write when the
        // block touches both edges.
        if (right && bottom) Put(width_, height_, image, {width_ - 1, 0, 1, 1}, ignored);
    }
    // A partial upload can only tell that the picture is no longer opaque.
    const bool whole = r.x == 0 && r.y == 0 && r.width == width_ && r.height == height_;
    // One translucent pixel in a small block is enough to bring blending back, but an opaque small
    // block says nothing about the pixels outside it.
    if (opaque_ && !opaque) SetOpaque(false);
    if (!opaque_ && opaque && whole) SetOpaque(true);
    // The rectangle passed on is in image coordinates, y from the bottom, not in texture rows.
    copies_->Changed(image, SDL_Rect{r.x, r.y, r.width, r.height});
    NoteTexturesChanged();
    const std::uint64_t bytes = static_cast<std::uint64_t>(r.width) * r.height * 4u;
    // This count also serves as revision(), so it moves only after the main block was written.
    ++stats_.uploads;
    stats_.bytes += bytes;
    stats_.lastBytes = bytes;
    stats_.lastRect = r;
}

}  // namespace engine
