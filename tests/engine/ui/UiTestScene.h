#pragma once
// A canvas on a headless harness and helpers to put elements on it at given
// screen rectangles (canvas units equal screen pixels at the reference size).

#include <string>

#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace zbtest {

class UiTestScene {
public:
    explicit UiTestScene(engine::testing::HarnessOptions options = {}) : h(options) {
        canvas = &h.Create("Canvas").AddComponent<engine::ui::Canvas>();
    }

    // An element whose rectangle covers `screen` (lower-left corner and size),
    // relative to the lower-left corner of `parent` (the canvas by default).
    engine::ui::RectTransform& Element(const std::string& name, engine::Rect screen,
                                       engine::GameObject* parent = nullptr) {
        auto& rt = engine::ui::RectTransform::Create(h.rt(), name, parent ? parent : &canvas->gameObject());
        rt.SetAnchors({0.f, 0.f}, {0.f, 0.f});
        rt.SetPivot({0.f, 0.f});
        rt.SetSizeDelta({screen.width, screen.height});
        rt.SetAnchoredPosition({screen.x, screen.y});
        return rt;
    }

    engine::ui::UiSystem& ui() { return h.rt().System<engine::ui::UiSystem>(); }

    engine::testing::Harness h;
    engine::ui::Canvas* canvas = nullptr;
};

}  // namespace zbtest
