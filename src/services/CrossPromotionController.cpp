/*
 * Fills the panel's slots first from the feed text held by the component, then again from the
 * server's answer if one arrives and reads. Both passes go through ShowPromotions, which picks
 * this game's entry and lets ShowPromotion set a slot's title, click handler and picture or video.
 * The passes share targetGames and videoSequences_, whose handles let the second pass stop a video
 * sequence begun by the first. The sequences run across waits, so they look the scene objects up
 * again through the slots' references after each wait.
 */
#include "services/CrossPromotionController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "engine/web/WebRequest.h"
#include "services/Analytics.h"
#include "services/DataFile.h"
#include "services/MakerWebServer.h"
#include "services/PageOpeningNotice.h"
#include "services/PromotionRotation.h"
#include "services/Settings.h"

namespace zb {

namespace {

// Cuts the list at commas, trims spaces and drops empty pieces, so " a.example, ,b.example" gives
// two hosts. An empty setting gives an empty list.
std::vector<std::string> SplitHosts(const std::string& list) {
    std::vector<std::string> hosts;
    size_t start = 0;
    // The last piece sets `end` to the list's size and so `start` to one past it, which ends the
    // loop; with `<` alone an empty list would not enter it at all.
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        std::string host = list.substr(start, end - start);
        while (!host.empty() && host.front() == ' ') host.erase(host.begin());
        while (!host.empty() && host.back() == ' ') host.pop_back();
        if (!host.empty()) hosts.push_back(std::move(host));
        start = end + 1;
    }
    return hosts;
}

// A video named by the feed that is not a web address: a file among the
// game's assets, never an absolute path or one that climbs out of them.
bool IsSafeAssetPath(const std::string& name) {
    const std::filesystem::path path(name);
    if (path.empty() || path.is_absolute()) return false;
    // The check is on whole path components: "clips/../a.mp4" is refused although it would stay
    // inside, while "a..b.mp4" passes.
    for (const auto& piece : path) {
        if (piece == "..") return false;
    }
    return name.find(':') == std::string::npos;
}

}  // namespace

// Runs once per component. OnEnable, ShowPromotions and ClickPromotion each call it, so the public
// methods work with the host lists filled whichever is called first.
void CrossPromotionController::ReadSettings() {
    if (settingsRead_) return;
    settingsRead_ = true;
    const Settings& settings = Settings::Get(runtime());
    packageId_ = settings.String("packageId", "");
    storeHosts_ = SplitHosts(settings.String("promoStoreHosts", ""));
    videoHosts_ = SplitHosts(settings.String("promoVideoHosts", ""));
    maxFeedBytes_ = static_cast<size_t>(settings.Integer("promoFeedMaxBytes", 64 * 1024));
    maxVideoBytes_ = static_cast<size_t>(settings.Integer("promoVideoMaxBytes", 8 * 1024 * 1024));
}

void CrossPromotionController::OnEnable() {
    ReadSettings();
    // Advanced before anything is shown and nowhere else in this class, so the shipped and the
    // downloaded feed of one activation use the same rotation step.
    if (PromotionRotation* rotation = PromotionRotation::Current()) rotation->AdvancePromotion();
    std::string error;
    // `jsonLocalFile` holds the JSON text itself, not a path. If it does not read, the slots stay
    // as they are until the download below brings a feed.
    if (std::optional<GamesPromotion> shipped = ReadGamesPromotion(jsonLocalFile, &error)) {
        gamesPromotion = std::move(*shipped);
        ShowPromotions(gamesPromotion);
    } else {
        engine::Log::Error("cross promotion: the shipped feed does not read: " + error);
    }
    StartSequence(DownloadPromotions());
}

void CrossPromotionController::OnDisable() {
    // The download and the videos are sequences of this component; they end
    // with the object's deactivation.
    StopAllSequences();
    // The handles belong to sequences that have just ended; ShowPromotions sizes the list again on
    // the next activation.
    videoSequences_.clear();
    for (const PromotionSlot& slot : slots) {
        if (engine::video::VideoPlayer* video = slot.video.Get()) {
            video->Stop();
            video->gameObject().SetActive(false);
        }
        if (engine::ui::RawImage* surface = slot.videoSurface.Get()) surface->SetEnabled(false);
        if (engine::ui::Image* image = slot.image.Get()) image->gameObject().SetActive(false);
        if (engine::ui::Text* title = slot.title.Get()) title->SetText("");
    }
}

// Any failure returns early and leaves the shipped feed in place, since `gamesPromotion` is
// replaced only after the whole answer has been read.
engine::Sequence CrossPromotionController::DownloadPromotions() {
    engine::web::WebRequestOptions options = MakerWebServer::Of(runtime()).requestOptions();
    // The smaller limit wins, so the feed setting can tighten the server's general limit but not
    // widen it.
    options.maxBodyBytes = std::min(options.maxBodyBytes, maxFeedBytes_);
    engine::web::WebRequest request =
        engine::web::WebRequest::Get(MakerWebServer::Of(runtime()).Url(kFeedPath), options);
    request.Send(runtime());
    // `request` lives in the coroutine's frame, so this pointer stays valid while the sequence is
    // suspended and the condition is polled.
    const engine::web::WebRequest* pending = &request;
    auto answered = [pending] { return pending->isDone(); };
    co_await engine::Wait::Until(answered);

    const engine::web::WebResult& result = request.result();
    if (result.isNetworkError()) {
        const std::string why = result.error.empty() ? engine::web::OutcomeName(result.outcome) : result.error;
        engine::Log::Info("Se ha producido el siguiente error al intentar la solicitud: " + why +
                          " - Recuperando objeto json por defecto.");
        co_return;
    }
    // An error status is not a network failure: its body is read like any other.
    std::string error;
    std::optional<GamesPromotion> downloaded = ReadGamesPromotion(result.text, &error);
    if (!downloaded) {
        // Only an answer that does not read is recorded in the analytics; a network failure, such
        // as playing offline, is just logged.
        Analytics::Of(runtime()).Record("Error CrossPromotion", "Error al serializar el fichero: ", error);
        engine::Log::Info("Se ha producido el siguiente error al serializar el fichero: " + error +
                          " - Recuperando objeto json por defecto.");
        co_return;
    }
    gamesPromotion = std::move(*downloaded);
    ShowPromotions(gamesPromotion);
}

// Copies the entry's games into `targetGames`, then fills one slot by rotation or several by
// order. Without an entry for this package, or with an empty one, `targetGames` becomes empty and
// the slots keep what they showed.
void CrossPromotionController::ShowPromotions(const GamesPromotion& feed) {
    ReadSettings();
    const GamePromotion* entry = EntryFor(feed, packageId_);
    targetGames = entry ? entry->games : std::vector<GameData>{};
    selectionCriteria = entry ? entry->selectionCriteria : std::nullopt;
    PromotionRotation* rotation = PromotionRotation::Current();
    int32_t turn = 0;
    // The rotation is asked only when there is at least one game, so it is not given a count of
    // zero.
    if (rotation && !targetGames.empty()) turn = rotation->PromotionTurnAmong(static_cast<int32_t>(targetGames.size()));
    if (targetGames.empty()) return;
    // One handle per slot must exist before ShowPromotion, which indexes this list without a
    // check.
    videoSequences_.resize(slots.size());

    if (oneVideo) {
        if (slots.empty() || !rotation) return;
        // The turn indexes the games in feed order, not by `order`: turn 2 of three games shows
        // the third one listed.
        ShowPromotion(targetGames, 0, static_cast<size_t>(turn));
        return;
    }
    const std::vector<GameData> sorted = SortedByOrder(targetGames);
    // The shorter list sets the limit: with three slots and two games, the third slot is not
    // touched; with five games, the last two are not shown.
    for (size_t i = 0; i < slots.size() && i < sorted.size(); ++i) {
        ShowPromotion(sorted, i, i);
        if (engine::GameObject* slot = slots[i].slot.Get()) slot->SetActive(true);
    }
}

// Both indexes must be in range; ShowPromotions sees to that. A video, when the feed names one,
// takes precedence, and the picture is then left to the video sequence to hide.
void CrossPromotionController::ShowPromotion(const std::vector<GameData>& list, size_t slotIndex, size_t index) {
    const PromotionSlot& slot = slots[slotIndex];
    // A copy, because the click handler outlives this call and `targetGames` is overwritten when
    // the downloaded feed arrives.
    const GameData game = list[index];
    if (engine::ui::Text* title = slot.title.Get()) title->SetText(game.title.value_or(""));
    if (engine::ui::Button* button = slot.button.Get()) {
        // The slot is filled again by the second feed; without this, one click would open the
        // pages of both games.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this, game] { ClickPromotion(game); });
    }
    // Ends the earlier video sequence of this slot, which could otherwise finish its download
    // later and put its video over the new game.
    StopSequence(videoSequences_[slotIndex]);
    const std::string video = game.videoURL.value_or("");
    if (!video.empty()) {
        videoSequences_[slotIndex] = StartSequence(PlayPromotionVideo(slotIndex, video));
        return;
    }
    if (engine::ui::Image* image = slot.image.Get()) {
        // Without a lookup function or a picture name the sprite is cleared, so the previous
        // game's picture does not remain under the new title.
        image->SetSprite(packagedImage && game.imageURL ? packagedImage(*game.imageURL) : nullptr);
        image->gameObject().SetActive(true);
    }
    if (engine::video::VideoPlayer* player = slot.video.Get()) player->gameObject().SetActive(true);
}

// `videoUrl` is taken by value because the sequence goes on after its caller has returned; a
// reference would dangle after the first wait.
engine::Sequence CrossPromotionController::PlayPromotionVideo(size_t slotIndex, std::string videoUrl) {
    engine::video::VideoPlayer* player = slots[slotIndex].video.Get();
    if (!player) co_return;
    std::string source;
    if (videoUrl.starts_with("https://")) {
        // Only from the maker's server or a host the build lists: the feed
        // must not be able to send the game anywhere else.
        const MakerWebServer& maker = MakerWebServer::Of(runtime());
        const bool fromMaker = !maker.host().empty() && videoUrl.starts_with(maker.host() + "/");
        if (!fromMaker && !IsAllowedStoreUrl(videoUrl, videoHosts_)) {
            engine::Log::Info("cross promotion: the video '" + videoUrl +
                              "' is neither on the maker's server nor on a listed video host; it is not fetched");
            co_return;
        }
        // Fetched whole through the web client: its certificate is checked
        // and its size capped before a byte reaches the decoder. The maker's
        // own certificates are trusted for the maker's server only.
        engine::web::WebRequestOptions options = maker.requestOptions();
        if (!fromMaker) options.trustedCertificates.clear();
        // Replaces the general body limit taken from the server's options, as a video may need
        // more room than a feed.
        options.maxBodyBytes = maxVideoBytes_;
        engine::web::WebRequest request = engine::web::WebRequest::Get(videoUrl, options);
        request.Send(runtime());
        const engine::web::WebRequest* pending = &request;
        auto answered = [pending] { return pending->isDone(); };
        co_await engine::Wait::Until(answered);
        if (!request.result().succeeded()) {
            engine::Log::Info("cross promotion: the video '" + videoUrl + "' could not be fetched (" +
                              engine::web::OutcomeName(request.result().outcome) + ")");
            co_return;
        }
        // One file per slot, so each new video replaces the slot's earlier one and the folder
        // holds at most as many videos as there are slots.
        const std::filesystem::path file =
            runtime().app().persistentDataPath() / ("promo-video-" + std::to_string(slotIndex) + ".video");
        // Through the one safe way to write a data file: a FIFO or a link at
        // its name is refused instead of waited on or written through.
        if (const std::optional<std::string> failed = ReplaceDataFile(file, request.result().text)) {
            engine::Log::Info("cross promotion: the video could not be kept in the data folder (" + *failed + ")");
            co_return;
        }
        source = file.string();
    } else if (IsSafeAssetPath(videoUrl)) {
        source = runtime().resources().PathOf(videoUrl).string();
    } else {
        engine::Log::Info("cross promotion: the video '" + videoUrl + "' is neither an https address nor an asset");
        co_return;
    }
    // Looked up again because the object may have been destroyed while the download was awaited.
    player = slots[slotIndex].video.Get();
    if (!player) co_return;
    player->source = source;
    player->loop = true;
    // The surface stays off while the player is prepared. The picture goes after 1.5 seconds,
    // playback starts at that point, and the surface comes on 0.2 seconds later.
    if (engine::ui::RawImage* surface = slots[slotIndex].videoSurface.Get()) surface->SetEnabled(false);
    player->gameObject().SetActive(true);
    co_await engine::Wait::RealSeconds(kVideoRevealDelay);

    if (engine::ui::Image* image = slots[slotIndex].image.Get()) image->gameObject().SetActive(false);
    player = slots[slotIndex].video.Get();
    if (!player) co_return;
    player->Play();
    co_await engine::Wait::RealSeconds(kVideoSurfaceDelay);
    if (engine::ui::RawImage* surface = slots[slotIndex].videoSurface.Get()) surface->SetEnabled(true);
}

void CrossPromotionController::ClickPromotion(const GameData& game) {
    ReadSettings();
    const std::string url = game.androidMarketURL.value_or("");
    // An absent address reads as empty here, fails the https test and ends in the log message.
    if (IsAllowedStoreUrl(url, storeHosts_)) {
        PageOpeningNotice::OpenPage(runtime(), url);
    } else {
        engine::Log::Info("cross promotion: the store address '" + url +
                          "' is not an https page of a listed store; it is not opened");
    }
    // The click is counted whether or not the page was opened.
    Analytics::Of(runtime()).Record("Promo Pulsada", "Juego pulsado: ", GameNameOf(url));
}

}  // namespace zb
