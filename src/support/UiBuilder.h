#pragma once
// Short-hands for assembling interface elements in code, shared by every
// scene's canvas and by the overlays the services open over any scene: a
// rectangle placed at an anchor point of its parent, a picture from the
// game's art, a label (fixed or bilingual), a button that calls a function
// when clicked, a round button with an icon, the full-screen panels with
// their dimmed backdrop and card, and an overlay's canvas with its shade.

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Alignment.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/MultiLangText.h"
#include "support/TextPair.h"

namespace engine {
class Runtime;
}

namespace zb {

// Anchor points of a parent rectangle.
namespace anchors {
inline constexpr engine::Vec2 kTopLeft{0.f, 1.f};
inline constexpr engine::Vec2 kTop{0.5f, 1.f};
inline constexpr engine::Vec2 kTopRight{1.f, 1.f};
inline constexpr engine::Vec2 kCentre{0.5f, 0.5f};
inline constexpr engine::Vec2 kBottom{0.5f, 0.f};
inline constexpr engine::Vec2 kBottomLeft{0.f, 0.f};
}  // namespace anchors

// The colours the canvases share.
namespace ui_colours {
// The backdrop that dims the scene behind a panel.
inline constexpr engine::Color kDim{0.05f, 0.04f, 0.12f, 0.6f};
// Dark text on the light cards.
inline constexpr engine::Color kInk{0.22f, 0.16f, 0.1f, 1.f};
}  // namespace ui_colours

// The names that the code building a canvas uses on nearly every line; a
// file that builds one says `using namespace canvas_terms;` once.
namespace canvas_terms {
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::ui::Alignment;
using namespace anchors;
using namespace ui_colours;
}  // namespace canvas_terms

// A control's action: calls `operation` on `behaviour` while the behaviour
// lives (a click after it is destroyed does nothing).
template <class Behaviour> std::function<void()> Call(Behaviour& behaviour, void (Behaviour::*operation)()) {
    engine::Ref<Behaviour> target(&behaviour);
    return [target, operation] {
        if (Behaviour* b = target.Get()) (b->*operation)();
    };
}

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
    // As `At`, with the pivot on the anchor point: `position` is the offset
    // of the element's own corner or edge from the parent's.
    static Place PinnedAt(engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
        Place p = At(anchor, position, size);
        p.pivot = anchor;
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
    // A label in the game's language: `spanish` as built, switched to
    // `english` on its first frame when the game is in English.
    MultiLangText& Bilingual(const std::string& name, engine::GameObject& parent, const Place& place,
                             const std::string& spanish, const std::string& english, int fontSize,
                             engine::ui::Alignment alignment = engine::ui::Alignment::MiddleCenter,
                             engine::Color color = engine::Color::White(), bool bold = true);
    // A picture that acts as a button; `onClick` runs at each click.
    engine::ui::Button& Press(const std::string& name, engine::GameObject& parent, const Place& place,
                              const std::string& art, std::function<void()> onClick);
    // A round button with the picture `icon` of `iconSize` at its centre.
    engine::ui::Button& IconButton(const std::string& name, engine::GameObject& parent, const Place& place,
                                   const std::string& icon, float iconSize, std::function<void()> onClick);

    // A full-screen panel, inactive until shown.
    engine::GameObject& Panel(const std::string& name, engine::GameObject& parent);
    // The dimmed full-screen backdrop of a panel.
    engine::GameObject& Backdrop(engine::GameObject& panel);
    // The light card that holds a panel's content.
    engine::GameObject& Card(engine::GameObject& panel, const Place& place);
    // Makes `root` an overlay's own canvas, drawn at `sortingOrder` over the
    // scene's, under a full-screen shade of `shade` that catches every press
    // meant for what is below.
    engine::GameObject& Overlay(engine::GameObject& root, int sortingOrder, engine::Color shade);

    // The wording of an action for the pointer the person plays with.
    const TextPair& Worded(const ActionText& text) const;

    engine::Runtime& runtime() const { return runtime_; }
    // How far the thin outline of the labels reaches, in canvas units (a
    // canvas of a smaller reference resolution wants less); at least one
    // device pixel.
    void SetOutlineDistance(float distance) { outlineDistance_ = distance; }

private:
    void Style(engine::ui::Text& label, const std::string& text, int fontSize, engine::ui::Alignment alignment,
               engine::Color color, bool bold);

    engine::Runtime& runtime_;
    float outlineDistance_ = 1.25f;
};

}  // namespace zb
