#include "support/UiBuilder.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextOutline.h"
#include "support/ArtSprites.h"
#include "support/MultiLangText.h"
#include "support/MultiLangTextController.h"

namespace zb {

namespace {

constexpr const char* kRoundButtonArt = "button_round";
constexpr const char* kCardArt = "panel";

constexpr float kDarkLetters = 0.5f;  // luminance below which letters count as dark
// Light letters sit on bright art (the orange buttons and plates, the sky):
// their edge is a near-solid dark stroke, wide enough that the letters are
// read against it rather than against the art (contrast 4.5 or more).
constexpr engine::Color kEdgeAroundLight{0.12f, 0.1f, 0.2f, 0.92f};
constexpr float kLightEdgeReach = 1.6f;  // times the outline distance
constexpr engine::Color kHaloAroundDark{1.f, 1.f, 1.f, 0.35f};

}  // namespace

engine::ui::RectTransform& UiBuilder::Rect(const std::string& name, engine::GameObject& parent, const Place& place) {
    engine::ui::RectTransform& rect = engine::ui::RectTransform::Create(runtime_, name, &parent);
    if (place.stretch) {
        rect.Stretch();
        return rect;
    }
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
    image.SetColor(color);
    if (!art.empty()) image.SetSprite(ArtSprite(runtime_, art, 100.f));
    return image;
}

void UiBuilder::Style(engine::ui::Text& label, const std::string& text, int fontSize, engine::ui::Alignment alignment,
                      engine::Color color, bool bold) {
    label.SetFont(bold ? engine::ui::Text::kBoldFont : engine::ui::Text::kRegularFont);
    label.SetFontSize(fontSize);
    label.SetAlignment(alignment);
    label.SetColor(color);
    label.SetText(text);
    label.SetRaycastTarget(false);
    // An edge that sets the letters off what is behind them: a dark stroke
    // around light letters, a faint light halo around dark ones (on the
    // light cards it all but vanishes).
    auto& outline = label.gameObject().AddComponent<engine::ui::TextOutline>();
    const float luminance = 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b;
    const bool dark = luminance < kDarkLetters;
    outline.effectColor = dark ? kHaloAroundDark : kEdgeAroundLight;
    const float reach = dark ? outlineDistance_ : outlineDistance_ * kLightEdgeReach;
    outline.effectDistance = {reach, -reach};
}

engine::ui::Text& UiBuilder::Label(const std::string& name, engine::GameObject& parent, const Place& place,
                                   const std::string& text, int fontSize, engine::ui::Alignment alignment,
                                   engine::Color color, bool bold) {
    engine::ui::Text& label = Rect(name, parent, place).gameObject().AddComponent<engine::ui::Text>();
    Style(label, text, fontSize, alignment, color, bold);
    return label;
}

MultiLangText& UiBuilder::Bilingual(const std::string& name, engine::GameObject& parent, const Place& place,
                                    const std::string& spanish, const std::string& english, int fontSize,
                                    engine::ui::Alignment alignment, engine::Color color, bool bold) {
    engine::GameObject& object = Rect(name, parent, place).gameObject();
    MultiLangText& label = object.AddComponent<MultiLangText>();
    Style(label, spanish, fontSize, alignment, color, bold);
    label.englishText = english;
    // Shown in the game's language at once, so that a label on a panel opened
    // during a frame is not drawn in Spanish for that frame before its first
    // frame comes; its first frame applies the language again.
    object.AddComponent<MultiLangTextController>().UpdateMLTexts(spanish, english);
    return label;
}

engine::ui::Button& UiBuilder::Press(const std::string& name, engine::GameObject& parent, const Place& place,
                                     const std::string& art, std::function<void()> onClick) {
    engine::ui::Image& picture = Picture(name, parent, place, art);
    engine::ui::Button& button = picture.gameObject().AddComponent<engine::ui::Button>();
    button.onClick.AddListener(std::move(onClick));
    return button;
}

engine::ui::Button& UiBuilder::IconButton(const std::string& name, engine::GameObject& parent, const Place& place,
                                          const std::string& icon, float iconSize, std::function<void()> onClick) {
    engine::ui::Button& button = Press(name, parent, place, kRoundButtonArt, std::move(onClick));
    Picture("Icon", button.gameObject(), Place::At(anchors::kCentre, {}, {iconSize, iconSize}), icon)
        .SetRaycastTarget(false);
    return button;
}

engine::GameObject& UiBuilder::Panel(const std::string& name, engine::GameObject& parent) {
    engine::GameObject& panel = Rect(name, parent, Place::Fill()).gameObject();
    panel.SetActive(false);
    return panel;
}

engine::GameObject& UiBuilder::Backdrop(engine::GameObject& panel) {
    return Picture("Backdrop", panel, Place::Fill(), "", ui_colours::kDim).gameObject();
}

engine::GameObject& UiBuilder::Card(engine::GameObject& panel, const Place& place) {
    return Picture("Card", panel, place, kCardArt).gameObject();
}

engine::GameObject& UiBuilder::Overlay(engine::GameObject& root, int sortingOrder, engine::Color shade) {
    root.AddComponent<engine::ui::Canvas>().SetSortingOrder(sortingOrder);
    return Picture("Shade", root, Place::Fill(), "", shade).gameObject();
}

const TextPair& UiBuilder::Worded(const ActionText& text) const { return text.For(runtime_.app().pointerDevice()); }

}  // namespace zb
