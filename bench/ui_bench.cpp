// One frame of interface work over 200 elements: the layout pass over a
// camera-space canvas of panels, grids, buttons and texts, then the routing
// of that frame's pointer events (a press, a drag step, a release), as the
// frame loop's input step does it. No drawing.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/BenchSupport.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/PlayArea.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

using engine::Vec2;
using engine::ui::RectTransform;

RectTransform& Element(engine::Runtime& rt, engine::GameObject& parent, Vec2 at, Vec2 size) {
    RectTransform& e = RectTransform::Create(rt, "element", &parent);
    e.SetAnchors({0.f, 0.f}, {0.f, 0.f});
    e.SetPivot({0.f, 0.f});
    e.SetSizeDelta(size);
    e.SetAnchoredPosition(at);
    return e;
}

// A canvas with a play area, eight panels and fourteen side buttons; each
// panel holds a title and a grid of ten cards (an image with a button, and a
// label): 1 + 1 + 8 * (3 + 10 * 2) + 14 = 200 elements.
int BuildScreen(engine::Runtime& rt) {
    engine::GameObject& camera = rt.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<engine::Camera>(5.f);
    engine::GameObject& canvas = rt.CreateObject("Canvas");
    canvas.AddComponent<engine::ui::Canvas>();
    rt.CreateObject("PlayArea", &canvas).AddComponent<engine::ui::PlayArea>();
    int elements = 2;
    for (int p = 0; p < 8; ++p) {
        RectTransform& panel =
            Element(rt, canvas, {static_cast<float>(p % 4) * 320.f, static_cast<float>(p / 4) * 360.f}, {300.f, 340.f});
        panel.gameObject().AddComponent<engine::ui::Image>();
        auto& title =
            Element(rt, panel.gameObject(), {0.f, 300.f}, {300.f, 40.f}).gameObject().AddComponent<engine::ui::Text>();
        title.SetText("Mundo " + std::to_string(p + 1));
        RectTransform& grid = Element(rt, panel.gameObject(), {0.f, 0.f}, {300.f, 300.f});
        auto& layout = grid.gameObject().AddComponent<engine::ui::GridLayout>();
        layout.cellSize = {60.f, 60.f};
        layout.spacing = {12.f, 12.f};
        layout.columns = 4;
        elements += 3;
        for (int c = 0; c < 10; ++c) {
            RectTransform& card = Element(rt, grid.gameObject(), {}, {60.f, 60.f});
            card.gameObject().AddComponent<engine::ui::Image>();
            card.gameObject().AddComponent<engine::ui::Button>();
            Element(rt, card.gameObject(), {0.f, 0.f}, {60.f, 20.f})
                .gameObject()
                .AddComponent<engine::ui::Text>()
                .SetText(std::to_string(c + 1));
            elements += 2;
        }
    }
    for (int i = 0; i < 14; ++i) {
        RectTransform& b = Element(rt, canvas, {1200.f, 50.f * static_cast<float>(i)}, {70.f, 45.f});
        b.gameObject().AddComponent<engine::ui::Image>();
        b.gameObject().AddComponent<engine::ui::Button>();
        ++elements;
    }
    return elements;
}

void BM_InterfaceLayoutAndRouting(benchmark::State& state) {
    engine::Runtime rt(bench::QuietRuntime());
    const int elements = BuildScreen(rt);
    rt.StepFrames(2);
    auto& ui = rt.System<engine::ui::UiSystem>();
    engine::Input& input = rt.input();
    int frame = 0;
    for (auto _ : state) {
        // A card of the second panel pressed, dragged a little and released,
        // spread over the frames like a tap.
        switch (frame++ % 3) {
            case 0: input.InjectPointerDown({370.f, 260.f}); break;
            case 1: input.InjectPointerMove({375.f, 262.f}); break;
            default: input.InjectPointerUp({375.f, 262.f}); break;
        }
        input.BeginFrame();
        ui.OnInput();
        benchmark::DoNotOptimize(ui.drawList().data());
    }
    state.counters["elements"] = elements;
    state.counters["drawn"] = static_cast<double>(ui.drawList().size());
}
BENCHMARK(BM_InterfaceLayoutAndRouting)->Unit(benchmark::kMicrosecond);

}  // namespace
