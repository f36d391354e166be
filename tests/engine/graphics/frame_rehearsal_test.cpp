// A rehearsed frame's digest moves whenever the frame would draw other
// pixels, and only then; a window drawn by the software renderer leaves a
// frame that rehearses like the one it shows undrawn.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Display.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/FrameRehearsal.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/QuadDrawing.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

using testing::Harness;

std::shared_ptr<Image> Pattern() {
    auto image = std::make_shared<Image>(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            image->SetPixel(x, y,
                            Color32{static_cast<std::uint8_t>(x * 6), static_cast<std::uint8_t>(y * 8), 90,
                                    static_cast<std::uint8_t>(y < 6 ? 128 : 255)});
    return image;
}

// A camera of 100 screen pixels per unit over a picture drawn at one texel
// per pixel, one drawn larger (from its drawn copy) and one turned.
struct Scene {
    Scene() {
        camera = &h.Create("Camera").AddComponent<Camera>(3.6f, Color{0.1f, 0.2f, 0.6f, 1.f});
        GameObject& plain = h.Create("Plain");
        plain.transform().SetLocalPosition({-2.999f, 0.999f, 0.f});
        sprite = &plain.AddComponent<SpriteRenderer>(Sprite::Create(image, 100.f));
        GameObject& large = h.Create("Large");
        large.transform().SetLocalPosition({2.f, -1.f, 0.f});
        large.AddComponent<SpriteRenderer>(Sprite::Create(image, 37.f));
        turned = &h.Create("Turned");
        turned->transform().SetLocalPosition({0.f, -2.f, 0.f});
        turned->transform().SetLocalEulerAngles({0.f, 0.f, 30.f});
        turned->AddComponent<SpriteRenderer>(Sprite::Create(image, 60.f));
        h.Frames(4);  // the copies are made
    }
    std::uint64_t Rehearse() {
        SDL_Renderer* renderer = h.rt().display()->renderer();
        FrameRehearsal rehearsal(renderer);
        h.rt().System<GraphicsSystem>().DrawWorld();
        rehearsal.digest().Add(TexturesRevision());
        return rehearsal.digest().value();
    }
    Harness h{{.display = true}};
    std::shared_ptr<Image> image = Pattern();
    Camera* camera = nullptr;
    SpriteRenderer* sprite = nullptr;
    GameObject* turned = nullptr;
};

TEST(FrameRehearsal, TheDigestMovesExactlyWhenTheDrawnPixelsWould) {
    struct Case {
        const char* change;
        std::function<void(Scene&)> apply;
        bool samePixels;
    };
    const Case cases[] = {
        {"nothing", [](Scene&) {}, true},
        {"the plain picture moves by a third of a pixel",
         [](Scene& s) {
             s.sprite->transform().SetLocalPosition({-2.996f, 0.996f, 0.f});
         },
         true},
        {"the plain picture moves by a pixel",
         [](Scene& s) {
             s.sprite->transform().SetLocalPosition({-2.989f, 0.999f, 0.f});
         },
         false},
        {"the plain picture is tinted",
         [](Scene& s) {
             s.sprite->SetColor({1.f, 0.5f, 0.5f, 1.f});
         },
         false},
        {"the plain picture is hidden", [](Scene& s) { s.sprite->SetEnabled(false); }, false},
        {"a texel of the picture changes",
         [](Scene& s) {
             s.image->SetPixel(20, 20, Color32{255, 255, 255, 255});
         },
         false},
        {"the turned picture turns",
         [](Scene& s) {
             s.turned->transform().SetLocalEulerAngles({0.f, 0.f, 40.f});
         },
         false},
        {"the camera moves",
         [](Scene& s) {
             s.camera->transform().SetLocalPosition(s.camera->transform().localPosition() + Vec3{0.05f, 0.f, 0.f});
         },
         false},
        {"the background changes",
         [](Scene& s) {
             s.camera->background = Color{0.3f, 0.2f, 0.6f, 1.f};
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Scene s;
        const std::uint64_t before = s.Rehearse();
        EXPECT_EQ(before, s.Rehearse()) << "rehearsing twice";
        const std::vector<std::uint8_t> shown = s.h.GrabFrame();
        c.apply(s);
        const std::uint64_t after = s.Rehearse();
        s.h.Frames(1);
        const bool samePixels = s.h.GrabFrame() == shown;
        EXPECT_EQ(samePixels, c.samePixels);
        // The same digest would leave the frame undrawn: it must not hide a change.
        if (samePixels) {
            EXPECT_EQ(before, after);
        } else {
            EXPECT_NE(before, after);
        }
    }
}

TEST(FrameRehearsal, ARehearsalDrawsNothing) {
    Scene s;
    const std::vector<std::uint8_t> shown = s.h.GrabFrame();
    s.sprite->transform().SetLocalPosition({1.f, 1.f, 0.f});
    s.camera->background = Color{0.9f, 0.9f, 0.2f, 1.f};
    s.Rehearse();
    EXPECT_EQ(s.h.GrabFrame(), shown);
}

// A window on the software renderer, made on SDL's dummy video driver.
class SoftwareWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // A window sets hints for the whole process: they are put back after.
        for (const char* hint : kHints) {
            const char* value = SDL_GetHint(hint);
            saved.emplace_back(value ? value : "");
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        // Straight to SDL's software renderer: no GL driver is loaded.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        display = Display::Create(false, 320, 180, "rehearsal");
        if (!display) GTEST_SKIP() << "no dummy video driver: " << SDL_GetError();
    }
    void TearDown() override {
        display.reset();
        for (std::size_t i = 0; i < std::size(kHints); ++i)
            SDL_SetHint(kHints[i], saved[i].empty() ? nullptr : saved[i].c_str());
    }
    static constexpr const char* kHints[] = {SDL_HINT_VIDEODRIVER, SDL_HINT_RENDER_DRIVER,
                                             SDL_HINT_RENDER_SCALE_QUALITY, SDL_HINT_FRAMEBUFFER_ACCELERATION};
    std::vector<std::string> saved;
    // Draws a frame that fills one rectangle; counts the frames really drawn.
    void Frame(Color color) {
        display->DrawFrame([&] {
            if (!RehearsalOf(display->renderer())) ++drawn;
            BlendedFill(display->renderer(), SDL_FRect{10.f, 10.f, 50.f, 40.f}, color);
        });
    }
    std::unique_ptr<Display> display;
    int drawn = 0;
};

TEST_F(SoftwareWindow, AnUnchangedFrameIsNeitherDrawnNorShownAgain) {
    ASSERT_TRUE(display->skipsUnchangedFrames());
    const Color red{1.f, 0.f, 0.f, 1.f}, green{0.f, 1.f, 0.f, 1.f};
    Frame(red);
    Frame(red);
    Frame(red);
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(display->framesUnchanged(), 2u);
    Frame(green);
    EXPECT_EQ(drawn, 2);
    // A capture needs the frame drawn.
    display->RequestCapture();
    Frame(green);
    EXPECT_EQ(drawn, 3);
    const std::vector<std::uint8_t> pixels = display->CaptureFrame();
    ASSERT_EQ(pixels.size(), 320u * 180u * 4u);
    const std::size_t inside = (20u * 320u + 20u) * 4u;
    EXPECT_EQ(pixels[inside + 1], 255);  // green
    EXPECT_EQ(pixels[inside + 0], 0);
    Frame(green);
    EXPECT_EQ(drawn, 3);
    display->SetClearColor(Color{0.2f, 0.2f, 0.2f, 1.f});
    Frame(green);
    EXPECT_EQ(drawn, 4);
}

}  // namespace
}  // namespace engine
