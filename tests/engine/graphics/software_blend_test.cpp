// Pixels blended straight into a software renderer's surface come out as
// SDL's own blit of the same pixels gives them.

#include "engine/graphics/SoftwareBlend.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

namespace engine {
namespace {

TEST(SoftwareBlend, EveryAlphaOnSeveralBackgroundsMatchesSdlsBlit) {
    // Rows of every alpha from 0 to 255 (and odd widths, so the last pixels
    // take the one-by-one path) in several colours over several targets.
    constexpr int kWidth = 259, kRows = 6;
    const std::uint32_t colours[kRows] = {0xffffff, 0x000000, 0x804020, 0x20f0a0, 0xff00ff, 0x0a0b0c};
    const std::uint32_t targets[kRows] = {0xff4080c0, 0xff102030, 0xffffffff, 0xff000000, 0x80402010, 0xff7f7f7f};
    std::vector<std::uint32_t> source(kWidth * kRows);
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kWidth; ++x)
            source[y * kWidth + x] = (static_cast<std::uint32_t>(x % 256) << 24) | colours[y];

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kRows, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kWidth, kRows);
    ASSERT_NE(texture, nullptr);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_UpdateTexture(texture, nullptr, source.data(), kWidth * 4);
    const auto fill = [&](std::uint32_t* pixels, int pitch) {
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kWidth; ++x) pixels[y * pitch + x] = targets[y];
    };
    auto* sdl = static_cast<std::uint32_t*>(surface->pixels);
    const int pitch = surface->pitch / 4;
    fill(sdl, pitch);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderFlush(renderer);

    std::vector<std::uint32_t> ours(kWidth * kRows);
    fill(ours.data(), kWidth);
    BlendPixels(source.data(), kWidth, ours.data(), kWidth, kWidth, kRows);
    int differing = 0;
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (ours[y * kWidth + x] != sdl[y * pitch + x] && ++differing <= 5)
                ADD_FAILURE() << "at " << x << "," << y << std::hex << ": ours " << ours[y * kWidth + x] << ", SDL's "
                              << sdl[y * pitch + x];
    EXPECT_EQ(differing, 0);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace engine
