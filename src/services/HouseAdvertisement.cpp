#include "services/HouseAdvertisement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/BackStack.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "support/BackLayers.h"

namespace zb {

namespace {

using engine::Color;
using engine::Vec2;
namespace ui = engine::ui;

constexpr Vec2 kVideoSize{960.f, 540.f};
constexpr Vec2 kBadgeSize{84.f, 84.f};

ui::RectTransform& Element(engine::Runtime& runtime, const char* name, engine::GameObject& parent, Vec2 anchor,
                           Vec2 size, Vec2 position) {
    return ui::RectTransform::CreateAt(runtime, name, parent, anchor, size, position);
}

ui::Text& Label(engine::Runtime& runtime, engine::GameObject& parent, int size, const std::string& words) {
    ui::RectTransform& rect = ui::RectTransform::Create(runtime, "Label", &parent);
    rect.Stretch();
    ui::Text& text = rect.gameObject().AddComponent<ui::Text>();
    text.SetFont(ui::Text::kBoldFont);
    text.SetFontSize(size);
    text.SetAlignment(ui::Alignment::MiddleCenter);
    text.SetColor(Color::White());
    text.SetRaycastTarget(false);
    text.SetText(words);
    return text;
}

}  // namespace

void HouseAdvertisement::Awake() {
    engine::Runtime& runtime = this->runtime();
    const engine::Runtime::BuildScope scope(runtime);
    ui::Canvas& canvas = gameObject().AddComponent<ui::Canvas>();
    canvas.SetSortingOrder(kSortingOrder);

    // The shade catches every press meant for the game below.
    ui::RectTransform& shade = ui::RectTransform::Create(runtime, "Shade", &gameObject());
    shade.Stretch();
    shade.gameObject().AddComponent<ui::Image>().SetColor(Color::FromBytes(8, 8, 14));

    ui::RectTransform& screen = Element(runtime, "Trailer", gameObject(), {0.5f, 0.5f}, kVideoSize, {});
    screen.gameObject().AddComponent<ui::RawImage>().SetRaycastTarget(false);
    player_.Reset(&screen.gameObject().AddComponent<engine::video::VideoPlayer>());

    // The countdown where the game's extra-bomb button was pressed, the close
    // control across the screen from it: the finger that asked for the ad
    // cannot close it by accident.
    ui::RectTransform& badge = Element(runtime, "Countdown", gameObject(), {0.f, 1.f}, kBadgeSize, {24.f, -24.f});
    badge.gameObject().AddComponent<ui::Image>().SetColor(Color::FromBytes(236, 120, 52));
    countdown_.Reset(&Label(runtime, badge.gameObject(), 38, ""));

    ui::RectTransform& close = Element(runtime, "CloseButton", gameObject(), {1.f, 1.f}, kBadgeSize, {-24.f, -24.f});
    close.gameObject().AddComponent<ui::Image>().SetColor(Color::FromBytes(60, 62, 76));
    ui::Button& button = close.gameObject().AddComponent<ui::Button>();
    const engine::Ref<HouseAdvertisement> self(this);
    // A press still under way from the game when the ad opened is not a
    // close: the control answers once the trailer shows.
    button.onClick.AddListener([self] {
        HouseAdvertisement* ad = self.Get();
        if (ad && ad->player() && ad->player()->framesShown() > 0) ad->Close();
    });
    closeButton_.Reset(&button);
    Label(runtime, close.gameObject(), 40, "X");

    // The back key closes the advertisement first, whatever shows below it.
    runtime.System<ui::BackStack>().Add(gameObject(), back_layers::kHouseAd, nullptr, [self] {
        if (HouseAdvertisement* ad = self.Get()) ad->Close();
    });
}

void HouseAdvertisement::Open(const std::string& source) {
    engine::video::VideoPlayer* video = player_.Get();
    if (!video) return;
    const engine::Ref<HouseAdvertisement> self(this);
    video->ended = [self] {
        HouseAdvertisement* ad = self.Get();
        if (!ad) return;
        // A trailer that showed nothing was not watched.
        const engine::video::VideoPlayer* played = ad->player();
        ad->Finish(played && played->framesShown() > 0);
    };
    video->source = source;
    video->Play();
    engine::Log::Info("House advertisement: playing " + source);
}

void HouseAdvertisement::Close() {
    if (finished_) return;
    if (engine::video::VideoPlayer* video = player_.Get()) video->Stop();
    engine::Log::Info("House advertisement: closed before its end");
    Finish(false);
}

int HouseAdvertisement::secondsLeft() const {
    const engine::video::VideoPlayer* video = player_.Get();
    if (!video || video->length() <= 0.0) return 0;
    return static_cast<int>(std::ceil(std::max(0.0, video->length() - video->time()) - 1e-6));
}

void HouseAdvertisement::Update() {
    if (ui::Text* text = countdown_.Get()) {
        const int left = secondsLeft();
        text->SetText(left > 0 ? std::to_string(left) : "");
    }
}

void HouseAdvertisement::Finish(bool watched) {
    if (finished_) return;
    finished_ = true;
    if (watched) engine::Log::Info("House advertisement: watched to the end");
    const auto call = watched ? onWatched : onClosedEarly;
    runtime().Destroy(gameObject());
    if (call) call();
}

}  // namespace zb
