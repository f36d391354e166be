// Texts are drawn at the resolution of the device: in a window larger than
// the reference screen the letters come out exactly as a larger font drawn
// one to one, not as small letters scaled up (which blurs them).

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/graphics/GraphicsSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPainter.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using engine::Rect;

// A software renderer on a device of `device` pixels showing a logical
// screen of 1280x720, letterboxed and scaled as the window is.
struct Device {
    Device(int width, int height) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        SDL_RenderSetLogicalSize(renderer, 1280, 720);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    ~Device() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // The white ink's coverage, cropped to where there is any.
    std::vector<std::vector<int>> Ink() const {
        int minX = surface->w, maxX = -1, minY = surface->h, maxY = -1;
        const auto at = [this](int x, int y) {
            const auto* row =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
            return static_cast<int>((row[x] >> 8) & 0xFF);  // green: white ink on black
        };
        for (int y = 0; y < surface->h; ++y) {
            for (int x = 0; x < surface->w; ++x) {
                if (at(x, y) == 0) continue;
                minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        }
        std::vector<std::vector<int>> ink;
        for (int y = minY; y <= maxY; ++y) {
            ink.emplace_back();
            for (int x = minX; x <= maxX; ++x) ink.back().push_back(at(x, y));
        }
        return ink;
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

std::vector<std::vector<int>> Draw(int deviceWidth, int deviceHeight, int fontSize) {
    Device device(deviceWidth, deviceHeight);  // outlives the text's textures
    zbtest::UiTestScene s;
    auto& text = s.Element("Label", {100, 300, 900, 120}).gameObject().AddComponent<engine::ui::Text>();
    text.SetText("Pulsa la bomba");
    text.SetFontSize(fontSize);
    s.h.Frames(1);  // lays the canvas out
    engine::ui::UiPainter painter(device.renderer, s.ui().fonts(), s.h.rt().System<engine::GraphicsSystem>(), 720.f);
    text.Paint(painter);
    SDL_RenderFlush(device.renderer);
    return device.Ink();
}

TEST(TextOnTheDevice, AScaledWindowDrawsTheLettersAtItsOwnResolution) {
    // 24 units on a device 1.5 times the reference: letters of 36 pixels.
    const auto scaled = Draw(1920, 1080, 24);
    const auto direct = Draw(1280, 720, 36);
    ASSERT_FALSE(direct.empty());
    ASSERT_EQ(scaled.size(), direct.size());
    ASSERT_EQ(scaled.front().size(), direct.front().size());
    int worst = 0;
    for (size_t y = 0; y < direct.size(); ++y) {
        for (size_t x = 0; x < direct[y].size(); ++x) worst = std::max(worst, std::abs(scaled[y][x] - direct[y][x]));
    }
    EXPECT_LE(worst, 2) << "the letters were scaled after drawing";
}

}  // namespace
