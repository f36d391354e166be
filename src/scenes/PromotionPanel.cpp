/*
 * Lays out a row of cards inside a hidden panel and hands them, as PromotionSlot references, to
 * the CrossPromotionController on that panel. The controller gets the feed's text, the slot mode
 * and an image lookup before the panel is activated, because activation is what starts it. The
 * cards start blank: titles, pictures and videos are left for the controller to fill.
 */
#include "scenes/PromotionPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/Sprite.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoPlayer.h"
#include "services/CrossPromotionController.h"
#include "support/ArtSprites.h"

namespace zb {

using engine::GameObject;
using engine::Vec2;
using engine::ui::Alignment;

namespace {

constexpr float kSlotGap = 16.f;
constexpr float kTitleHeight = 44.f;

// Builds one card and collects references to its parts. The still picture and the video share one
// rectangle and both objects start inactive, so neither covers the other. Raycasts are off on the
// picture, the video surface and the title, so clicks reach the card's button.
PromotionSlot BuildSlot(UiBuilder& ui, GameObject& parent, const std::string& name, const Place& place) {
    PromotionSlot slot;
    engine::ui::Image& card = ui.Picture(name, parent, place, "button_wide");
    slot.slot.Reset(&card.gameObject());
    slot.button.Reset(&card.gameObject().AddComponent<engine::ui::Button>());
    // A 300 by 260 card leaves 280 by 192 for the media (260 - 44 - 24), centred 108 above the
    // bottom edge. A card no taller than 68 would leave no height.
    const Vec2 screen{place.size.x - 20.f, place.size.y - kTitleHeight - 24.f};
    const Place media = Place::At(anchors::kBottom, {0.f, 12.f + screen.y * 0.5f}, screen);
    engine::ui::Image& still = ui.Picture("Image", card.gameObject(), media, "");
    still.SetRaycastTarget(false);
    still.preserveAspect = true;
    still.gameObject().SetActive(false);
    slot.image.Reset(&still);
    GameObject& video = ui.Rect("Video", card.gameObject(), media).gameObject();
    engine::ui::RawImage& surface = video.AddComponent<engine::ui::RawImage>();
    surface.SetRaycastTarget(false);
    surface.SetEnabled(false);
    slot.videoSurface.Reset(&surface);
    slot.video.Reset(&video.AddComponent<engine::video::VideoPlayer>());
    video.SetActive(false);
    engine::ui::Text& title =
        ui.Label("Title", card.gameObject(),
                 Place::At(anchors::kTop, {0.f, -6.f - kTitleHeight * 0.5f}, {place.size.x - 20.f, kTitleHeight}), "",
                 30, Alignment::MiddleCenter, ui_colours::kInk, true);
    title.SetRaycastTarget(false);
    slot.title.Reset(&title);
    return slot;
}

}  // namespace

CrossPromotionController& BuildPromotionPanel(UiBuilder& ui, GameObject& parent, const Place& place, int slotCount) {
    GameObject& panel = ui.Rect("PromotionPanel", parent, place).gameObject();
    panel.SetActive(false);
    CrossPromotionController& controller = panel.AddComponent<CrossPromotionController>();
    engine::Runtime& runtime = ui.runtime();
    if (std::optional<std::string> shipped = runtime.resources().ReadText(kShippedPromotionFeed)) {
        controller.jsonLocalFile = std::move(*shipped);
    } else {
        engine::Log::Error(std::string("the shipped promotion feed is missing: ") + kShippedPromotionFeed);
    }
    controller.oneVideo = slotCount <= 1;
    // Captures the runtime by reference, so the controller must not call this once the runtime is
    // gone.
    controller.packagedImage = [&runtime](const std::string& name) -> std::shared_ptr<const engine::Sprite> {
        return ArtSprite(runtime, name, 100.f);
    };
    const int count = std::max(slotCount, 1);
    // With a width of 632 and three slots, each is (632 - 2 * 16) / 3 = 200 wide and the centres
    // fall at -216, 0 and 216. The count is at least 1, which keeps the division defined for a
    // slotCount of zero.
    const float width = (place.size.x - kSlotGap * static_cast<float>(count - 1)) / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        const float x = -place.size.x * 0.5f + width * 0.5f + static_cast<float>(i) * (width + kSlotGap);
        PromotionSlot slot = BuildSlot(ui, panel, "Slot" + std::to_string(i),
                                       Place::At(anchors::kCentre, {x, 0.f}, {width, place.size.y}));
        // In the several-slot layout a slot shows once a game fills it.
        if (count > 1) slot.slot.Get()->SetActive(false);
        controller.slots.push_back(std::move(slot));
    }
    panel.SetActive(true);
    return controller;
}

}  // namespace zb
