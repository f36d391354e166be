/*
 * Creates interface elements as children of a given object. Rect does the placing for all of them:
 * Picture and Label add their component to its object, and Press builds on Picture. The returned
 * references let the caller adjust an element further.
 */
#include "scenes/UiBuilder.h"

#include "engine/core/Runtime.h"
#include "engine/ui/TextOutline.h"
#include "scenes/ArtSprites.h"

namespace zb {

engine::ui::RectTransform& UiBuilder::Rect(const std::string& name, engine::GameObject& parent, const Place& place) {
    engine::ui::RectTransform& rect = engine::ui::RectTransform::Create(runtime_, name, &parent);
    // A stretched place ignores its anchor, pivot, size and position.
    if (place.stretch) {
        rect.Stretch();
        return rect;
    }
    // Both anchors get the same point, so the element keeps its own size instead of growing with
    // the parent.
    rect.SetAnchors(place.anchor, place.anchor);
    rect.SetPivot(place.pivot);
    rect.SetSizeDelta(place.size);
    rect.SetAnchoredPosition(place.position);
    return rect;
}

engine::ui::Image& UiBuilder::Picture(const std::string& name, engine::GameObject& parent, const Place& place,
                                      const std::string& art, engine::Color color) {
    engine::ui::RectTransform& rect = Rect(name, parent, place);
    engine::ui::Image& image = rect.gameObject().AddComponent<engine::ui::Image>();
    // The colour is set with or without a sprite: it tints the art, or fills the plain rectangle
    // when `art` is empty.
    image.SetColor(color);
    if (!art.empty()) image.SetSprite(ArtSprite(runtime_, art, 100.f));
    return image;
}

engine::ui::Text& UiBuilder::Label(const std::string& name, engine::GameObject& parent, const Place& place,
                                   const std::string& text, int fontSize, engine::ui::Alignment alignment,
                                   engine::Color color, bool bold) {
    engine::ui::RectTransform& rect = Rect(name, parent, place);
    engine::ui::Text& label = rect.gameObject().AddComponent<engine::ui::Text>();
    label.SetFont(bold ? engine::ui::Text::kBoldFont : engine::ui::Text::kRegularFont);
    label.SetFontSize(fontSize);
    label.SetAlignment(alignment);
    label.SetColor(color);
    label.SetText(text);
    // Text lets the pointer through, so a label lying over a button doesn't swallow its clicks.
    label.SetRaycastTarget(false);
    auto& outline = rect.gameObject().AddComponent<engine::ui::TextOutline>();
    // Every label gets this dark, slightly transparent outline, which keeps light text readable
    // over bright art.
    outline.effectColor = {0.12f, 0.1f, 0.2f, 0.85f};
    outline.effectDistance = {2.f, -2.f};
    return label;
}

engine::ui::Button& UiBuilder::Press(const std::string& name, engine::GameObject& parent, const Place& place,
                                     const std::string& art, std::function<void()> onClick) {
    engine::ui::Image& picture = Picture(name, parent, place, art);
    // Added to the picture's own object, so the image is the area that takes the click.
    engine::ui::Button& button = picture.gameObject().AddComponent<engine::ui::Button>();
    button.onClick.AddListener(std::move(onClick));
    return button;
}

}  // namespace zb
