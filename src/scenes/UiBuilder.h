#pragma once
// Short-hands for assembling interface elements in code: a rectangle placed
// at an anchor point of its parent, a picture from the game's art, a label,
// a button that calls a function when clicked.

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Alignment.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
class Runtime;
}

namespace zb {

// Where an element sits: its pivot at `position` (canvas units) from an
// anchor point of the parent (fractions of the parent, 0..1), or stretched
// over the whole parent.
struct Place {
    engine::Vec2 anchor{0.5f, 0.5f};
    engine::Vec2 position{};
    engine::Vec2 size{100.f, 100.f};
    engine::Vec2 pivot{0.5f, 0.5f};
    bool stretch = false;

    static Place Fill() {
        Place p;
        p.stretch = true;
        return p;
    }
    static Place At(engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
        Place p;
        p.anchor = anchor;
        p.position = position;
        p.size = size;
        return p;
    }
};

class UiBuilder {
public:
    explicit UiBuilder(engine::Runtime& runtime) : runtime_(runtime) {}

    engine::ui::RectTransform& Rect(const std::string& name, engine::GameObject& parent, const Place& place);
    // A picture of `art/<art>.png` (a plain rectangle of `color` when `art` is empty).
    engine::ui::Image& Picture(const std::string& name, engine::GameObject& parent, const Place& place,
                               const std::string& art, engine::Color color = engine::Color::White());
    engine::ui::Text& Label(const std::string& name, engine::GameObject& parent, const Place& place,
                            const std::string& text, int fontSize,
                            engine::ui::Alignment alignment = engine::ui::Alignment::MiddleCenter,
                            engine::Color color = engine::Color::White(), bool bold = true);
    // A picture that acts as a button; `onClick` runs at each click.
    engine::ui::Button& Press(const std::string& name, engine::GameObject& parent, const Place& place,
                              const std::string& art, std::function<void()> onClick);

    engine::Runtime& runtime() const { return runtime_; }

private:
    engine::Runtime& runtime_;
};

}  // namespace zb
