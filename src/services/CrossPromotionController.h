#pragma once
// The promotion panel of the home screen: the maker's other games, each with
// a title, a still picture or a video, and a button that opens its store page.
//
// Each activation of the panel advances the rotation (`nextPromo` of the game
// state, saved with its next save), shows the shipped feed at once and asks
// the maker's server for the current one, which replaces it when it arrives.
// Deactivating the panel stops the download (a late answer is ignored) and
// the videos.
//
// What the downloaded feed names is outside input: store pages are opened
// only when they are https addresses on a host of the setting
// "promoStoreHosts" (a comma-separated list); videos are https addresses
// fetched through the web client, no larger than "promoVideoMaxBytes", or
// files among the game's assets.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "services/CrossPromotionFeed.h"

namespace engine {
class Sprite;
}
namespace engine::ui {
class Button;
class Image;
class RawImage;
class Text;
}  // namespace engine::ui
namespace engine::video {
class VideoPlayer;
}

namespace zb {

// One place on the panel where a game is shown.
struct PromotionSlot {
    engine::Ref<engine::GameObject> slot;
    engine::Ref<engine::ui::Text> title;  // optional
    engine::Ref<engine::ui::Button> button;
    // The video's player, on the object of the surface it draws on.
    engine::Ref<engine::video::VideoPlayer> video;
    engine::Ref<engine::ui::RawImage> videoSurface;
    engine::Ref<engine::ui::Image> image;  // the still picture
};

class CrossPromotionController : public engine::Component {
public:
    static constexpr const char* kFeedPath = "/CrossPromotionGames.json";
    static constexpr float kVideoRevealDelay = 1.5f;
    static constexpr float kVideoSurfaceDelay = 0.2f;

    // --- set when the scene is built -------------------------------------
    std::string jsonLocalFile;  // the shipped feed's text
    bool oneVideo = true;       // one rotating slot (slots[0]) or several slots by order
    std::vector<PromotionSlot> slots;
    // A packaged picture by its name (nullptr when there is none).
    std::function<std::shared_ptr<const engine::Sprite>(const std::string&)> packagedImage;

    // --- what is shown ------------------------------------------------------
    GamesPromotion gamesPromotion;
    std::vector<GameData> targetGames;
    std::optional<std::string> selectionCriteria;

    void OnEnable() override;
    void OnDisable() override;

    // Shows `feed`; the games of this game's entry fill the slots.
    void ShowPromotions(const GamesPromotion& feed);
    // Opens the store page of `game` (when allowed) and records the click.
    void ClickPromotion(const GameData& game);

    engine::Sequence DownloadPromotions();
    engine::Sequence PlayPromotionVideo(size_t slotIndex, std::string videoUrl);

private:
    void ShowPromotion(const std::vector<GameData>& list, size_t slotIndex, size_t index);
    void ReadSettings();

    std::string packageId_;
    std::vector<std::string> storeHosts_;
    std::vector<std::string> videoHosts_;  // besides the maker's server, where videos may come from
    size_t maxFeedBytes_ = 64 * 1024;
    size_t maxVideoBytes_ = 8 * 1024 * 1024;
    bool settingsRead_ = false;
    std::vector<engine::SequenceHandle> videoSequences_;  // one per slot
};

}  // namespace zb
