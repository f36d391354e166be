/*
 * Shows ten coloured squares walking round a rectangle while they pulse. Each object carries a
 * block, which holds colour and size, and a walker, whose two sequences write the position and the
 * scale of the transform. The drawing system reads those transforms when it renders, so blocks and
 * walkers need not know of each other.
 */
#include "scenes/DemoScene.h"

#include <SDL2/SDL.h>

#include "engine/app/Display.h"
#include "engine/core/Runtime.h"

namespace zb {

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

// A filled square drawn by DemoDrawing.
class DemoBlock : public engine::Component {
public:
    DemoBlock(Color color, float size) : color(color), size(size) {}
    Color color;
    float size;
};

// Draws every DemoBlock as a square seen through a camera of half-height 5.
class DemoDrawing : public engine::EngineSystem {
public:
    explicit DemoDrawing(engine::Runtime& runtime) : runtime_(runtime) {}
    void OnRender() override {
        SDL_Renderer* r = runtime_.display()->renderer();
        const Vec2 screen = runtime_.display()->size();
        // The visible height is 10 units, so a screen 720 pixels high has 72 pixels per unit.
        const float ppu = screen.y / 10.f;
        for (auto* block : runtime_.FindObjectsOfType<DemoBlock>()) {
            if (!block->enabled()) continue;
            const Vec3 p = block->transform().position();
            const float s = block->size * block->transform().lossyScale().x * ppu;
            // World y grows upwards and screen y downwards, hence the minus; half the side is
            // taken off because the rectangle starts at its top left corner. At 1280x720 an
            // unscaled 0.8 block at (-6, -3) is 57.6 pixels wide and starts at (179.2, 547.2).
            const SDL_FRect rect{screen.x * 0.5f + p.x * ppu - s * 0.5f, screen.y * 0.5f - p.y * ppu - s * 0.5f, s, s};
            SDL_SetRenderDrawColor(r, static_cast<Uint8>(block->color.r * 255), static_cast<Uint8>(block->color.g * 255),
                                   static_cast<Uint8>(block->color.b * 255), static_cast<Uint8>(block->color.a * 255));
            SDL_RenderFillRectF(r, &rect);
        }
    }

private:
    engine::Runtime& runtime_;
};

// Walks its object around a rectangle, pausing at each corner, and pulses.
class DemoWalker : public engine::Component {
public:
    explicit DemoWalker(float phase) : phase_(phase) {}
    void Start() override {
        StartSequence(Walk());
        StartSequence(Pulse());
    }

private:
    // Each leg takes 1.5 s whatever its length, so the 12-unit sides are walked twice as fast as
    // the 6-unit ones. With the 0.25 s pauses a round lasts about 7 s.
    engine::Sequence Walk() {
        co_await engine::Wait::Seconds(phase_);
        const Vec3 corners[] = {{-6, -3}, {6, -3}, {6, 3}, {-6, 3}};
        for (int leg = 0;; leg = (leg + 1) % 4) {
            const Vec3 from = corners[leg];
            const Vec3 to = corners[(leg + 1) % 4];
            for (float t = 0.f; t < 1.f; t += runtime().time().deltaTime / 1.5f) {
                transform().SetPosition(Vec3::Lerp(from, to, t));
                co_await engine::Wait::NextFrame();
            }
            co_await engine::Wait::Seconds(0.25f);
        }
    }
    // One sine wave per second takes the scale between 0.7 and 1.3. It does not wait for the
    // phase, so a block pulses even before it sets off. The wait in the inner loop is what gives
    // control back; without it the endless loop would never return.
    engine::Sequence Pulse() {
        for (;;) {
            for (float t = 0.f; t < 1.f; t += runtime().time().deltaTime) {
                const float s = 1.f + 0.3f * std::sin(t * 2.f * engine::math::kPi);
                transform().SetLocalScale({s, s, 1.f});
                co_await engine::Wait::NextFrame();
            }
        }
    }
    float phase_;
};

void BuildDemo(engine::Runtime& rt) {
    if (rt.display()) rt.display()->SetClearColor(Color::FromBytes(120, 190, 235));
    // Asked for only so that the system exists in this runtime; the returned reference is not
    // needed.
    rt.System<DemoDrawing>();
    const Color palette[] = {Color::FromBytes(235, 90, 70), Color::FromBytes(250, 200, 60),
                             Color::FromBytes(90, 200, 110), Color::FromBytes(150, 100, 220),
                             Color::FromBytes(40, 40, 50)};
    for (int i = 0; i < 10; ++i) {
        engine::GameObject& o = rt.CreateObject("Block " + std::to_string(i));
        // This is the walk's first corner, so a block waiting for its turn does not jump when it
        // starts.
        o.transform().SetPosition({-6.f, -3.f});
        o.AddComponent<DemoBlock>(palette[i % 5], 0.8f);
        // Starts are 0.6 s apart, the last one at 5.4 s. That is less than one round, so the
        // blocks string out along the path instead of overlapping.
        o.AddComponent<DemoWalker>(0.6f * static_cast<float>(i));
    }
}

}  // namespace

void RegisterDemoScene(engine::Runtime& runtime) { runtime.scenes().Register(kDemoSceneName, BuildDemo); }

}  // namespace zb
