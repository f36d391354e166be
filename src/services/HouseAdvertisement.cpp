/*
 * Builds a full-screen overlay with a video, a countdown and a close button, plays the video and
 * reports how it ended. Awake must run before Open, which does nothing without the player that
 * Awake creates. The video's end, the button and the back key all lead to Finish, where the first
 * outcome wins, the overlay's object is destroyed and the matching callback is called if one is
 * set.
 */
#include "services/HouseAdvertisement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/BackStack.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "support/BackLayers.h"
#include "support/UiBuilder.h"

namespace zb {

namespace {

using engine::Color;
using engine::Vec2;
namespace ui = engine::ui;

using namespace anchors;

constexpr Vec2 kVideoSize{960.f, 540.f};
constexpr Vec2 kBadgeSize{84.f, 84.f};
constexpr Color kShade = Color::FromBytes(8, 8, 14);
constexpr Color kBadge = Color::FromBytes(236, 120, 52);
constexpr Color kCloseColour = Color::FromBytes(60, 62, 76);

}  // namespace

void HouseAdvertisement::Awake() {
    engine::Runtime& runtime = this->runtime();
    const engine::Runtime::BuildScope scope(runtime);
    UiBuilder ui(runtime);
    ui.Overlay(gameObject(), kSortingOrder, kShade);

    engine::GameObject& screen = ui.Rect("Trailer", gameObject(), Place::At(kCentre, {}, kVideoSize)).gameObject();
    screen.AddComponent<ui::RawImage>().SetRaycastTarget(false);
    player_.Reset(&screen.AddComponent<engine::video::VideoPlayer>());

    // The countdown where the game's extra-bomb button was pressed, the close
    // control across the screen from it: the finger that asked for the ad
    // cannot close it by accident.
    engine::GameObject& badge =
        ui.Picture("Countdown", gameObject(), Place::PinnedAt(kTopLeft, {24.f, -24.f}, kBadgeSize), "", kBadge)
            .gameObject();
    countdown_.Reset(&ui.Label("Label", badge, Place::Fill(), "", 38));

    // The handlers hold a Ref and look it up on each call, so one that runs after the overlay is
    // gone does nothing.
    const engine::Ref<HouseAdvertisement> self(this);
    // A press still under way from the game when the ad opened is not a
    // close: the control answers once the trailer shows.
    ui::Button& button =
        ui.Press("CloseButton", gameObject(), Place::PinnedAt(kTopRight, {-24.f, -24.f}, kBadgeSize), "", [self] {
            HouseAdvertisement* ad = self.Get();
            if (ad && ad->player() && ad->player()->framesShown() > 0) ad->Close();
        });
    button.GetComponent<ui::Image>()->SetColor(kCloseColour);
    closeButton_.Reset(&button);
    ui.Label("Label", button.gameObject(), Place::Fill(), "X", 40);

    // The back key closes the advertisement first, whatever shows below it.
    runtime.System<ui::BackStack>().Add(gameObject(), back_layers::kHouseAd, nullptr, [self] {
        // Unlike the button, the back key does not wait for a first frame, so an ad whose trailer
        // shows no picture can still be left.
        if (HouseAdvertisement* ad = self.Get()) ad->Close();
    });
}

void HouseAdvertisement::Open(const std::string& source) {
    engine::video::VideoPlayer* video = player_.Get();
    if (!video) return;
    const engine::Ref<HouseAdvertisement> self(this);
    // The handler is set before Play, so that an end reported during that call still reaches
    // Finish.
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
    // Without a known length the result is 0, which Update shows as an empty label rather than a
    // "0".
    if (!video || video->length() <= 0.0) return 0;
    // Rounds up, so 4.2 seconds left shows as 5. Taking off 1e-6 keeps floating-point noise from
    // adding a second: 5.0000001 still gives 5, not 6. A time past the length is held at 0.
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
    // Set before the callback runs, so a close or a video end that arrives during it or afterwards
    // is ignored and the reward is given at most once.
    finished_ = true;
    if (watched) engine::Log::Info("House advertisement: watched to the end");
    // The callback is copied to a local because Destroy, or the callback itself, may end the life
    // of this object and its members.
    const auto call = watched ? onWatched : onClosedEarly;
    runtime().Destroy(gameObject());
    if (call) call();
}

}  // namespace zb
