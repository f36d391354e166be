// The promotion panel against the maker's server on loopback: the feed
// reader's rules, both layouts, the rotation saved in the game state, the
// downloaded feed replacing the shipped one, what a bad answer or a failed
// request leaves on display, which store pages may be opened, videos before
// pictures, and a late answer ignored once the panel is hidden.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoPlayer.h"
#include "engine/web/WebClient.h"
#include "scenes/PromotionPanel.h"
#include "services/Analytics.h"
#include "services/CrossPromotionController.h"
#include "services/CrossPromotionFeed.h"
#include "services/MakerWebServer.h"
#include "services/MemoryAnalyticsRecorder.h"
#include "state/EstadoJuego.h"
#include "state/save/SaveFile.h"
#include "tests/server/LocalMakerServer.h"
#include "tests/state/StateFields.h"

namespace zb {
namespace {

using engine::testing::Harness;
using engine::testing::HarnessOptions;
using testing::LocalMakerServer;
using zbserver::ServerFault;
using namespace std::chrono_literals;

// Small helpers build feed texts, which the reader tests parse directly and the panel tests use
// twice: as the feed shipped with the game and as the one the local server hands out. A panel test
// goes through fixed steps: Serve starts the server, a PromoRun connects a game to it, Open shows
// the panel with the shipped feed, and Answer lets the download arrive. What happened is then read
// from the slots, the game state, the log, the recorded events and the opened addresses. The
// fixture owns the server and the run is local to the test, so the game ends before its server.
constexpr const char* kPackage = "org.example.zimblebombs";  // the committed settings' package

// Tests fill in just the leading fields they care about. Equal orders of 0 leave the games in feed
// order, and an empty video leaves the picture on display.
struct Game {
    std::string title;
    int order = 0;
    std::string video = "";
    std::string image = "bomb_green";
    std::string store = "";
};

// Without a store address one is made from the title, so "Racer" gets a page ending in
// "org.example.Racer". The values are pasted in unescaped: a quote or a backslash in one would
// break the JSON.
std::string GameJson(const Game& g) {
    const std::string store =
        g.store.empty() ? "https://store.example.org/apps/details?id=org.example." + g.title : g.store;
    return R"({"title":")" + g.title + R"(","androidMarketURL":")" + store + R"(","videoURL":")" + g.video +
           R"(","imageURL":")" + g.image + R"(","order":)" + std::to_string(g.order) + "}";
}

// A feed with an entry for another game first, then this game's.
std::string Feed(const std::vector<Game>& games) {
    std::string list;
    for (const Game& g : games) list += (list.empty() ? "" : ",") + GameJson(g);
    return R"({"gamesPromotion":[{"gameTarget":"org.example.other","games":[{"title":"Elsewhere"}]},)"
           R"({"gameTarget":")" +
           std::string(kPackage) + R"(","selectionCriteria":"order","games":[)" + list + "]}]}";
}

TEST(CrossPromotionFeed, ReadsByNameWithDefaultsForMissingFields) {
    std::string error;
    // Unknown keys are passed over at each level. A string that is missing or null comes back as
    // nullopt, while a missing number becomes 0.
    const std::optional<GamesPromotion> feed = ReadGamesPromotion(
        R"({"extra":1,"gamesPromotion":[{"gameTarget":"a","unknown":{"x":[1]},"games":[
              {"title":"T","order":7,"frequency":2,"androidMarketURL":"https://s/x.Y","whatever":"z"},
              {"videoURL":null}]}]})",
        &error);
    ASSERT_TRUE(feed) << error;
    ASSERT_EQ(feed->gamesPromotion.size(), 1u);
    const GamePromotion& entry = feed->gamesPromotion[0];
    EXPECT_EQ(entry.gameTarget, "a");
    EXPECT_EQ(entry.selectionCriteria, std::nullopt);
    ASSERT_EQ(entry.games.size(), 2u);
    EXPECT_EQ(entry.games[0].title, "T");
    EXPECT_EQ(entry.games[0].order, 7);
    EXPECT_EQ(entry.games[0].frequency, 2);
    EXPECT_EQ(entry.games[0].videoURL, std::nullopt);
    EXPECT_EQ(entry.games[1].title, std::nullopt);
    EXPECT_EQ(entry.games[1].order, 0);
    // The result points into the feed itself and is no copy, so it is good only as long as the
    // feed lives.
    EXPECT_EQ(EntryFor(*feed, "a"), &entry);
    EXPECT_EQ(EntryFor(*feed, "A"), nullptr) << "targets compare exactly";
}

TEST(CrossPromotionFeed, RefusesTextThatIsNotAFeedWithTheReadersMessage) {
    // Besides the web page and the empty text, these hold a number for a title, an object where a
    // list belongs, an order given as text, an order of 2^32, which is too big for 32 bits, a list
    // at the top level, and a text cut short. One wrong field is enough to refuse the whole feed.
    const char* const bad[] = {
        "<!DOCTYPE html><html><body>404 Not Found</body></html>",
        "",
        R"({"gamesPromotion":[{"games":[{"title":5}]}]})",
        R"({"gamesPromotion":{"games":[]}})",
        R"({"gamesPromotion":[{"games":[{"order":"1"}]}]})",
        R"({"gamesPromotion":[{"games":[{"order":4294967296}]}]})",
        "[1,2,3]",
        R"({"gamesPromotion":[)",
    };
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(ReadGamesPromotion(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(CrossPromotionFeed, SortIsStableAndNamesComeFromTheLastPiece) {
    std::vector<GameData> games(5);
    const int orders[] = {5, 1, 3, 1, 2};
    for (int i = 0; i < 5; ++i) {
        games[i].order = orders[i];
        games[i].title = std::to_string(i);
    }
    // The titles are the starting positions. Orders 5, 1, 3, 1, 2 sort to positions 1, 3, 4, 2, 0,
    // and the two games of order 1 stay as they were, 1 before 3.
    const std::vector<GameData> sorted = SortedByOrder(games);
    std::vector<std::string> titles;
    for (const GameData& g : sorted) titles.push_back(*g.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"1", "3", "4", "2", "0"}));
    // The name is what follows the last dot; a text without a dot is its own name.
    EXPECT_EQ(GameNameOf("https://store.example.org/apps/details?id=org.example.Racer"), "Racer");
    EXPECT_EQ(GameNameOf("nodots"), "nodots");
    EXPECT_EQ(GameNameOf(""), "");
}

TEST(CrossPromotionFeed, OpensOnlyHttpsPagesOfListedHosts) {
    const std::vector<std::string> hosts{"store.example.org"};
    struct Case {
        const char* url;
        bool allowed;
    };
    // The host has to match as a whole, though not in letter case: a listed name that is only the
    // start of a longer host, or the user part before an "@", doesn't count. Port 443 may be
    // written out, but a colon with no port, or a space in the path, makes the address unusable.
    const Case cases[] = {
        {"https://store.example.org/apps/details?id=org.example.Racer", true},
        {"https://STORE.example.org/x", true},
        {"https://store.example.org:443/x", true},
        {"http://store.example.org/x", false},
        {"https://evil.example.com/x", false},
        {"https://store.example.org.evil.com/x", false},
        {"https://store.example.org@evil.com/x", false},
        {"https://store.example.org:/x", false},
        {"https://store.example.org/x y", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsAllowedStoreUrl(c.url, hosts), c.allowed) << c.url;
    EXPECT_FALSE(IsAllowedStoreUrl("https://store.example.org/x", {})) << "no listed host: nothing opens";
}

// The game with a promotion panel of `slots` slots on the home canvas,
// asking `server` for the feed.
class PromoRun {
public:
    explicit PromoRun(LocalMakerServer& server) {
        h = std::make_unique<Harness>(HarnessOptions{});
        analytics = &Analytics::Of(h->rt()).Install<MemoryAnalyticsRecorder>();
        // This comes before any panel exists, because a panel asks for its feed as soon as it is
        // shown. The certificate goes along since the server signs its own, which no public
        // authority vouches for.
        MakerWebServer::Of(h->rt()).UseServer(server.url(), server.certificate());
        state = &h->Create("EstadoJuego").AddComponent<EstadoJuego>();
        canvas = &h->Create("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
    }
    // Runs before the members are destroyed, so the components end while the harness is still
    // whole.
    ~PromoRun() { h->rt().Shutdown(); }

    // Builds the panel, then shows it again with `shipped` as its shipped
    // feed and the rotation at `nextPromo`.
    CrossPromotionController& Open(int slots, const std::string& shipped, int32_t nextPromo = 0) {
        UiBuilder ui(h->rt());
        panel = &BuildPromotionPanel(ui, *canvas, Place::At(anchors::kCentre, {}, {900.f, 250.f}), slots);
        // Building the panel shows it once with the committed feed. Hiding it and waiting for
        // transfers keeps an answer to that first showing out of the test.
        panel->gameObject().SetActive(false);
        engine::web::WebClient::Of(h->rt()).WaitForTransfers(20s);
        // Set while the panel is hidden, because it is the next activation that reads it.
        panel->jsonLocalFile = shipped;
        // What the committed feed showed goes: every test starts from empty slots.
        if (slots > 1) {
            for (const PromotionSlot& slot : panel->slots) slot.slot.Get()->SetActive(false);
        }
        // The first showing can move the rotation on, so the wanted value is set after it and just
        // before the one under test.
        zb::StateFields(*state).nextPromo = nextPromo;
        // Messages from the first showing would spoil the log counts.
        h->rt().log().ClearLines();
        panel->gameObject().SetActive(true);
        return *panel;
    }
    // Lets the download finish and the panel play on for `seconds`.
    void Answer(float seconds = 0.2f) {
        // The frame lets the request get under way before the wait. A timeout is reported as a
        // failure but leaves only this helper, so the test itself carries on.
        h->Frames(1);
        ASSERT_TRUE(engine::web::WebClient::Of(h->rt()).WaitForTransfers(20s));
        h->Seconds(seconds);
    }
    std::string Title(size_t slot) const { return panel->slots[slot].title->text(); }
    std::vector<std::string> ShownTitles() const {
        std::vector<std::string> titles;
        // A slot with no game to show is inactive, so the length of the result is the number of
        // games on display.
        for (const PromotionSlot& slot : panel->slots) {
            if (slot.slot->activeSelf()) titles.push_back(slot.title->text());
        }
        return titles;
    }
    // Calls the button's handlers directly, so neither layout nor screen position matters.
    void Click(size_t slot) { panel->slots[slot].button->onClick.Invoke(); }
    bool Logged(std::string_view fragment) { return h->rt().log().Contains(fragment); }

    std::unique_ptr<Harness> h;
    // These three point at the harness's own objects and the panel pointer at the one Open built
    // last; none is to be used once `h` has gone.
    MemoryAnalyticsRecorder* analytics = nullptr;
    EstadoJuego* state = nullptr;
    engine::GameObject* canvas = nullptr;
    CrossPromotionController* panel = nullptr;
};

class CrossPromotionTest : public ::testing::Test {
protected:
    void Serve(std::optional<std::string> feed, ServerFault fault = ServerFault::None) {
        zbserver::ServerOptions options;
        options.fault = fault;
        options.promotionFolder = ZB_PROMO_DIR;
        options.promotionFeed = std::move(feed);
        // A second call ends the server before it, so a run that uses the old one must already be
        // over.
        server = std::make_unique<LocalMakerServer>(std::move(options));
        ASSERT_TRUE(server->Start());
    }
    std::unique_ptr<LocalMakerServer> server;
};

TEST_F(CrossPromotionTest, OneSlotWrapsTheSavedRotationToTheFirstGame) {
    const std::string four = Feed({{"Alpha"}, {"Bravo"}, {"Charlie"}, {"Delta"}});
    Serve(four);
    PromoRun run(*server);
    run.Open(1, four, 3);
    EXPECT_EQ(run.state->nextPromo, 0) << "3 + 1 wraps to the first of four";
    EXPECT_EQ(run.Title(0), "Alpha");
    run.Answer();
    // The download redraws the panel but isn't another showing: a second step would have given 1
    // and "Bravo".
    EXPECT_EQ(run.state->nextPromo, 0);
    EXPECT_EQ(run.Title(0), "Alpha");
    run.state->Guardar();
    // The file is loaded by itself, apart from the running state, to see that the rotation is part
    // of what is saved.
    const SaveResult<DatosAGuardar> saved =
        LoadSaveFile(run.h->rt().app().persistentDataPath() / EstadoJuego::kSaveFileName);
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved.value().nextPromo, 0);
    // The next showing moves on by one.
    run.panel->gameObject().SetActive(false);
    run.panel->gameObject().SetActive(true);
    EXPECT_EQ(run.Title(0), "Bravo");
    EXPECT_EQ(run.state->nextPromo, 1);
}

TEST_F(CrossPromotionTest, SeveralSlotsShowTheFirstGamesByOrderKeepingFeedOrderOnTies) {
    const std::string shipped = Feed({{"Shipped"}});
    // By order these are OneA, OneB, Two, Three, Five; three slots take the first three, and the
    // later two aren't shown.
    Serve(Feed({{"Five", 5}, {"OneA", 1}, {"Three", 3}, {"OneB", 1}, {"Two", 2}}));
    PromoRun run(*server);
    run.Open(3, shipped);
    EXPECT_EQ(run.ShownTitles(), (std::vector<std::string>{"Shipped"})) << "the shipped feed at once";
    run.Answer();
    EXPECT_EQ(run.ShownTitles(), (std::vector<std::string>{"OneA", "OneB", "Two"}))
        << "the downloaded feed replaces it";
}

TEST_F(CrossPromotionTest, AWebPageForAnAnswerIsRecordedAndLeavesTheDisplay) {
    Serve(std::nullopt, ServerFault::NotFoundPage);
    PromoRun run(*server);
    run.Open(1, Feed({{"Shipped"}}));
    run.Answer();
    // The request brings an answer here and it is the reading that fails, which is recorded as an
    // event; a request that fails is only logged.
    ASSERT_EQ(run.analytics->Count("Error CrossPromotion"), 1u);
    const AnalyticsEvent& event = run.analytics->events().back();
    ASSERT_TRUE(event.parameter);
    EXPECT_EQ(event.parameter->name, "Error al serializar el fichero: ");
    EXPECT_FALSE(event.parameter->value.empty());
    // The parser's wording isn't fixed by the test: the event must hold some message, and the log
    // must repeat the same one.
    EXPECT_TRUE(run.Logged("Se ha producido el siguiente error al serializar el fichero: " + event.parameter->value +
                           " - Recuperando objeto json por defecto."));
    EXPECT_EQ(run.Title(0), "Shipped");
}

TEST_F(CrossPromotionTest, AFailedRequestKeepsTheShippedFeed) {
    // A refused connection and an answer that is too large end alike, as a failed request. Each
    // round has its own server and game, and the game is gone before Serve replaces the server.
    for (const ServerFault fault : {ServerFault::RefuseConnections, ServerFault::HugeBody}) {
        SCOPED_TRACE(std::string(zbserver::ServerFaultName(fault)));
        Serve(Feed({{"Downloaded"}}), fault);
        PromoRun run(*server);
        run.Open(1, Feed({{"Shipped"}}));
        run.Answer();
        EXPECT_EQ(run.Title(0), "Shipped");
        EXPECT_TRUE(run.Logged("Se ha producido el siguiente error al intentar la solicitud: "));
        EXPECT_TRUE(run.Logged(" - Recuperando objeto json por defecto."));
        EXPECT_EQ(run.analytics->Count("Error CrossPromotion"), 0u);
    }
}

TEST_F(CrossPromotionTest, AClickOpensTheStorePageAndRecordsTheGamesName) {
    const std::string feed = Feed({{"Racer"}});
    Serve(feed);
    PromoRun run(*server);
    run.Open(1, feed);
    run.Answer();
    run.Click(0);
    ASSERT_EQ(run.h->rt().app().openedUrls().size(), 1u);
    EXPECT_EQ(run.h->rt().app().openedUrls()[0], "https://store.example.org/apps/details?id=org.example.Racer");
    ASSERT_EQ(run.analytics->Count("Promo Pulsada"), 1u);
    EXPECT_EQ(run.analytics->events().back().parameter, (AnalyticsParameter{"Juego pulsado: ", "Racer"}));
}

TEST_F(CrossPromotionTest, StorePagesOutsideTheListedHostsOrNotHttpsAreNotOpened) {
    // Each address breaks a different rule: the listed host without https, https on a host that
    // isn't listed, and a local file. Orders 1 to 3 put them in slots 0 to 2.
    const std::vector<Game> games{
        {"Plain", 1, "", "bomb_green", "http://store.example.org/apps/details?id=org.example.Plain"},
        {"Elsewhere", 2, "", "bomb_green", "https://evil.example.com/apps/details?id=org.example.Elsewhere"},
        {"Local", 3, "", "bomb_green", "file:///etc/passwd"},
    };
    Serve(Feed(games));
    PromoRun run(*server);
    run.Open(3, Feed({{"Shipped"}}));
    run.Answer();
    ASSERT_EQ(run.ShownTitles().size(), 3u);
    for (size_t i = 0; i < 3; ++i) run.Click(i);
    EXPECT_TRUE(run.h->rt().app().openedUrls().empty());
    EXPECT_EQ(run.h->rt().log().Count("it is not opened"), 3u);
    EXPECT_EQ(run.analytics->Count("Promo Pulsada"), 3u) << "the click itself is still counted";
}

TEST_F(CrossPromotionTest, AGameWithAVideoAndAPictureShowsTheVideoFromTheServer) {
    // "{server}" in a feed stands for the address of the server in use, whose port isn't known
    // when the feed is written.
    Serve(Feed({{"Racer", 1, "{server}/promo/racer.mp4", "bomb_green"}}));
    PromoRun run(*server);
    run.Open(1, Feed({{"Shipped", 1, "", "bomb_purple"}}));
    const PromotionSlot& slot = run.panel->slots[0];
    EXPECT_TRUE(slot.image->gameObject().activeSelf()) << "the shipped picture at once";
    // There are two downloads to wait for. The first brings the feed; the two frames that follow
    // let the panel ask for the video it names, and the next wait is for that.
    run.Answer(0.f);
    run.h->Frames(2);
    ASSERT_TRUE(engine::web::WebClient::Of(run.h->rt()).WaitForTransfers(20s));
    run.h->Seconds(1.f);
    EXPECT_FALSE(slot.video->isPlaying()) << "the video waits a moment once it is ready";
    // The video is still waiting after one second and plays by the second, so the pause lies
    // between the two.
    run.h->Seconds(1.f);
    EXPECT_EQ(run.Title(0), "Racer");
    EXPECT_TRUE(slot.video->isPlaying());
    // A player can count as playing before it has a picture, so the number of frames is checked
    // too.
    EXPECT_GT(slot.video->framesShown(), 0);
    EXPECT_FALSE(slot.image->gameObject().activeSelf()) << "the video, not the picture";
    EXPECT_TRUE(slot.videoSurface->enabled());
    EXPECT_TRUE(slot.videoSurface->texture());
}

TEST_F(CrossPromotionTest, APlainHttpOrOutsideVideoIsNotPlayed) {
    // One is a plain http address, the other a path that climbs out of the asset folder.
    const std::vector<Game> games{
        {"Plain", 1, "http://127.0.0.1:1/promo/racer.mp4"},
        {"Outside", 2, "../../etc/passwd"},
    };
    Serve(Feed(games));
    PromoRun run(*server);
    run.Open(2, Feed({{"Shipped"}}));
    // Three seconds is longer than the pause before a video starts, so one that had been accepted
    // would be playing by now.
    run.Answer(3.f);
    for (const PromotionSlot& slot : run.panel->slots) EXPECT_FALSE(slot.video->isPlaying());
    EXPECT_EQ(run.h->rt().log().Count("is neither an https address nor an asset"), 2u);
}

TEST_F(CrossPromotionTest, AVideoIsFetchedOnlyFromTheMakersServer) {
    // Another name for this machine, a host of no one's, and the maker's
    // address as the user part of another host's: none is the maker's server,
    // and no setting lists them.
    const std::vector<Game> games{
        {"OtherName", 1, "https://localhost:1/promo/racer.mp4"},
        {"Anywhere", 2, "https://videos.example.net/racer.mp4"},
        {"UserPart", 3, "{server}@videos.example.net/racer.mp4"},
    };
    Serve(Feed(games));
    PromoRun run(*server);
    run.Open(3, Feed({{"Shipped"}}));
    run.Answer(3.f);
    for (const PromotionSlot& slot : run.panel->slots) EXPECT_FALSE(slot.video->isPlaying());
    // All three are https addresses, so they get past the check on the kind of address and are
    // turned down for their host.
    EXPECT_EQ(run.h->rt().log().Count("is neither on the maker's server nor on a listed video host"), 3u);
    EXPECT_EQ(run.h->rt().log().Count("could not be fetched"), 0u) << "no request was made";
}

TEST_F(CrossPromotionTest, AHiddenPanelIgnoresALateAnswer) {
    Serve(Feed({{"Late"}}), ServerFault::HoldAnswers);
    PromoRun run(*server);
    run.Open(1, Feed({{"Shipped"}}));
    // The frames send the request off; the server then holds its answer until it is released
    // below, after the panel has been hidden.
    run.h->Frames(2);
    run.panel->gameObject().SetActive(false);
    EXPECT_EQ(run.Title(0), "") << "hiding clears the title";
    server->server().ReleaseHeldAnswers();
    ASSERT_TRUE(engine::web::WebClient::Of(run.h->rt()).WaitForTransfers(20s));
    run.h->Seconds(1.f);
    EXPECT_EQ(run.Title(0), "");
    // The late feed is dropped whole: the list of games is still the shipped one, and the answer
    // isn't treated as an error either, since the fallback message doesn't appear.
    EXPECT_EQ(*run.panel->targetGames.at(0).title, "Shipped");
    EXPECT_FALSE(run.Logged("Recuperando objeto json por defecto."));
}

}  // namespace
}  // namespace zb
