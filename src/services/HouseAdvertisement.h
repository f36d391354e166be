#pragma once
// The desktop build's own rewarded advertisement: a full-screen overlay,
// above every scene's interface, that plays the game's trailer with a
// countdown of the seconds left and a close control. Watching the trailer
// to its end calls `onWatched`; closing it earlier (or a trailer that cannot
// be played at all) calls `onClosedEarly`. Either way the overlay then
// removes itself. Its object survives scene changes while it shows.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
namespace ui {
class Button;
class Text;
}  // namespace ui
namespace video {
class VideoPlayer;
}
}  // namespace engine

namespace zb {

class HouseAdvertisement : public engine::Component {
public:
    static constexpr int kSortingOrder = 950;  // above the game's canvases and the leaderboard
    // The trailer in each of the game's languages (its praise and figures
    // are the language's own), under the asset root.
    static constexpr const char* kTrailerSpanish = "video/trailer_es.mp4";
    static constexpr const char* kTrailerEnglish = "video/trailer_en.mp4";

    std::function<void()> onWatched;
    std::function<void()> onClosedEarly;

    void Awake() override;
    void Update() override;

    // Starts the trailer at `source` (a file path).
    void Open(const std::string& source);
    // The close control: ends the ad without its reward.
    void Close();

    engine::video::VideoPlayer* player() const { return player_.Get(); }
    engine::ui::Button* closeButton() const { return closeButton_.Get(); }
    engine::ui::Text* countdownText() const { return countdown_.Get(); }
    // Whole seconds left, as the countdown shows them.
    int secondsLeft() const;

private:
    void Finish(bool watched);

    engine::Ref<engine::video::VideoPlayer> player_;
    engine::Ref<engine::ui::Button> closeButton_;
    engine::Ref<engine::ui::Text> countdown_;
    bool finished_ = false;
};

}  // namespace zb
