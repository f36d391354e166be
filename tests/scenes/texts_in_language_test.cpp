// Every screen and panel of the game, opened in Spanish and in English,
// speaks that language only: each visible text is the right side of a
// bilingual pair (or a name that is the same in both, or bare figures), each
// picture with words on it is the language's own, and no text that tells the
// player what to do speaks of another pointer than theirs (a click with the
// mouse, a tap with a finger).

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/PointerDevice.h"
#include "engine/graphics/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/HomeController.h"
#include "frontend/LevelKeysController.h"
#include "frontend/LevelSelectionController.h"
#include "scenes/GameScenes.h"
#include "scenes/PromotionPanel.h"
#include "services/DesktopGameServicesClient.h"
#include "services/GPGController.h"
#include "engine/ui/InputField.h"
#include "services/LeaderboardOverlay.h"
#include "support/MultiLangText.h"
#include "support/MultiLangTextController.h"
#include "tests/frontend/FrontEndFixture.h"
#include "tests/level/LevelEndings.h"
#include "tests/level/LevelSceneFixture.h"
#include "tests/state/StateFields.h"

namespace zbtest {
namespace {

using engine::PointerDevice;

struct Viewing {
    const char* language;  // the system language the game starts in
    PointerDevice device;
    bool english() const { return std::string(language) == "en"; }
    std::string Name() const {
        return std::string(language) + (device == PointerDevice::Touch ? ", touch screen" : ", mouse");
    }
};

// The code points of a UTF-8 text.
std::vector<uint32_t> CodePoints(const std::string& text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        uint32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(c);
        i += length;
    }
    return out;
}

// Letters of the Latin scripts (not ¡ ¿ « » or the no-break space).
bool IsLetter(uint32_t c) {
    return (c < 0x80 && std::isalpha(static_cast<int>(c))) || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}

// `text` without the names that are the same in every language.
std::string WithoutNames(std::string text, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        for (size_t at; !name.empty() && (at = text.find(name)) != std::string::npos;) text.erase(at, name.size());
    }
    return text;
}

bool HasWords(const std::string& text, const std::vector<std::string>& names) {
    const std::vector<uint32_t> points = CodePoints(WithoutNames(text, names));
    return std::any_of(points.begin(), points.end(), IsLetter);
}

// The words of a text in lower case (ASCII letters lowered; the accented
// ones of these lists are lower case already).
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    size_t i = 0;
    for (const uint32_t c : CodePoints(text)) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (IsLetter(c)) {
            word += length == 1 ? std::string(1, static_cast<char>(std::tolower(lead))) : text.substr(i, length);
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
        i += length;
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// Words that speak of the other pointer than the one the person plays with.
const std::set<std::string>& WordsOfOtherPointer(PointerDevice device) {
    static const std::set<std::string> touchWords{"toca", "tocar",   "toque",  "dedo",    "dedos", "tap",
                                                  "taps", "tapping", "finger", "fingers", "touch", "desliza"};
    static const std::set<std::string> mouseWords{"clic",  "click", "clics",  "clicks", "ratón",
                                                  "raton", "mouse", "cursor", "pulsa"};
    return device == PointerDevice::Mouse ? touchWords : mouseWords;
}

// What on the screen is not in the viewing's language or speaks of another
// pointer, one line each; `names` are the same in every language.
std::vector<std::string> Faults(engine::Runtime& rt, const Viewing& viewing, const std::vector<std::string>& names,
                                size_t* textsSeen = nullptr) {
    std::vector<std::string> faults;
    size_t seen = 0;
    for (const engine::ui::Text* text : rt.FindObjectsOfType<engine::ui::Text>()) {
        if (!text->isActiveAndEnabled() || !text->gameObject().activeInHierarchy()) continue;
        const std::string& shown = text->text();
        if (!HasWords(shown, {})) continue;  // bare figures read the same in both
        ++seen;
        const std::string where = "'" + text->gameObject().name() + "' shows \"" + shown + "\"";
        const auto* bilingual = text->gameObject().GetComponent<zb::MultiLangTextController>();
        const auto* pair = dynamic_cast<const zb::MultiLangText*>(text);
        if (bilingual && pair) {
            const std::string spanish = bilingual->spanishText();
            const std::string& expected = viewing.english() ? pair->englishText : spanish;
            if (shown != expected) faults.push_back(where + ", not its own text \"" + expected + "\"");
            if (spanish == pair->englishText && HasWords(spanish, names))
                faults.push_back(where + ": the same words in both languages");
        } else if (HasWords(shown, names)) {
            faults.push_back(where + ": words in one language only");
        }
        for (const std::string& word : Words(shown)) {
            if (WordsOfOtherPointer(viewing.device).count(word))
                faults.push_back(where + ": \"" + word + "\" is for another pointer");
        }
    }
    // Pictures with words on them come as "<name>_es" and "<name>_en".
    const auto endsWith = [](const std::string& art, const std::string& suffix) {
        return art.size() > suffix.size() && art.compare(art.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    for (const engine::ui::Image* image : rt.FindObjectsOfType<engine::ui::Image>()) {
        if (!image->isActiveAndEnabled() || !image->gameObject().activeInHierarchy() || !image->sprite()) continue;
        const std::string& art = image->sprite()->name();
        if (endsWith(art, "_es") || endsWith(art, "_en")) ++seen;
        if (endsWith(art, viewing.english() ? "_es" : "_en"))
            faults.push_back("'" + image->gameObject().name() + "' shows the picture " + art);
    }
    if (textsSeen) *textsSeen = seen;
    return faults;
}

// The game's own name and the names of the maker's games it shows.
std::vector<std::string> GameNames() {
    std::vector<std::string> names{zb::GameIdentity().title};
    std::ifstream feed(std::filesystem::path(ZB_ASSET_ROOT) / zb::kShippedPromotionFeed);
    const nlohmann::json promotion = nlohmann::json::parse(feed, nullptr, false);
    if (promotion.is_object()) {
        for (const auto& target : promotion.value("gamesPromotion", nlohmann::json::array())) {
            for (const auto& game : target.value("games", nlohmann::json::array()))
                names.push_back(game.value("title", ""));
        }
    }
    return names;
}

// Checks the screen as it is now; `screen` names it in the failure.
void ExpectInLanguage(engine::Runtime& rt, const Viewing& viewing, const std::string& screen,
                      std::vector<std::string> names = {}) {
    static const std::vector<std::string> gameNames = GameNames();
    names.insert(names.end(), gameNames.begin(), gameNames.end());
    size_t seen = 0;
    const std::vector<std::string> faults = Faults(rt, viewing, names, &seen);
    EXPECT_GT(seen, 0u) << screen << ": no text or lettered picture was seen";
    for (const std::string& fault : faults) ADD_FAILURE() << screen << " (" << viewing.Name() << "): " << fault;
}

engine::testing::HarnessOptions OptionsFor(const Viewing& viewing) {
    engine::testing::HarnessOptions options;
    options.language = viewing.language;
    options.pointerDevice = viewing.device;
    return options;
}

const Viewing kViewings[] = {
    {"es", PointerDevice::Mouse},
    {"en", PointerDevice::Mouse},
    {"es", PointerDevice::Touch},
    {"en", PointerDevice::Touch},
};

TEST(TextsInLanguage, HomeScreenAndItsPanels) {
    for (const Viewing& viewing : kViewings) {
        SCOPED_TRACE(viewing.Name());
        FrontEnd f(OptionsFor(viewing));
        ASSERT_EQ(f.state().languageDetected, viewing.english() ? 1 : 0);
        f.Load("HomeScene");
        engine::Runtime& rt = f.rt();
        ExpectInLanguage(rt, viewing, "home");

        zb::HomeController& home = f.Controller<zb::HomeController>("HomeController");
        home.ClickOnSettingsButton();
        f.h.Seconds(0.5f);
        ExpectInLanguage(rt, viewing, "settings");
        home.ClickOnSettingsButton();

        zb::LevelKeysController* keys = rt.FindObjectOfType<zb::LevelKeysController>();
        ASSERT_NE(keys, nullptr);
        keys->OpenKeyPanel();
        f.h.Frames(2);
        ExpectInLanguage(rt, viewing, "key panel");
        engine::GameObject& keyPanel = *keys->keyPanel;
        keyPanel.GetChild(0)->SetActive(false);
        keyPanel.GetChild(1)->SetActive(true);  // a whole key made
        f.h.Frames(2);
        ExpectInLanguage(rt, viewing, "new key");
        keyPanel.SetActive(false);

        engine::GameObject& newsletter = f.Object("Canvas/NewsletterPanel");
        newsletter.SetActive(true);
        f.h.Frames(2);
        ExpectInLanguage(rt, viewing, "newsletter form");
        newsletter.SetActive(false);

        engine::GameObject& notice = f.Object("Canvas/CopiedNotice");
        notice.SetActive(true);
        f.h.Frames(2);
        ExpectInLanguage(rt, viewing, "share notice");
        notice.SetActive(false);

        home.ClickOnBackButton();
        f.h.Seconds(zb::HomeController::kLeaveDelay + 0.1f);
        ASSERT_TRUE(home.exitPanel->activeSelf());
        ExpectInLanguage(rt, viewing, "quit dialog");
    }
}

TEST(TextsInLanguage, Leaderboard) {
    for (const Viewing& viewing : kViewings) {
        SCOPED_TRACE(viewing.Name());
        FrontEnd f(OptionsFor(viewing));
        f.Load("HomeScene");
        zb::GPGController* services = zb::GPGController::gpgController();
        ASSERT_NE(services, nullptr);
        services->GetFullLeaderboardData();
        f.h.Frames(2);
        auto* overlay = f.rt().FindObjectOfType<zb::LeaderboardOverlay>();
        ASSERT_TRUE(overlay && overlay->isOpen());
        // The first time the board opens it asks for the player's name,
        // suggesting the computer's login name.
        const std::string login = zb::DesktopGameServicesClient::OperatingSystemUser().name;
        ASSERT_TRUE(overlay->askingForName());
        ExpectInLanguage(f.rt(), viewing, "name form", {login});

        // A refused name says why, in the game's language.
        overlay->nameField()->SetText("x");
        overlay->ConfirmName();
        f.h.Frames(1);
        ExpectInLanguage(f.rt(), viewing, "refused name", {login, "x"});

        // The board itself, with the player's own best while no server answers.
        const std::string player = "Ana Tester";
        services->ReportScore(289000);
        overlay->nameField()->SetText(player);
        overlay->ConfirmName();
        f.h.Frames(2);
        ASSERT_TRUE(overlay->isOpen());
        ExpectInLanguage(f.rt(), viewing, "leaderboard", {player});
        EXPECT_NE(overlay->sideText()->text().find(viewing.english() ? "289,000" : "289.000"), std::string::npos)
            << overlay->sideText()->text();
    }
}

TEST(TextsInLanguage, BothLevelSelectionPanels) {
    for (const Viewing& viewing : kViewings) {
        SCOPED_TRACE(viewing.Name());
        FrontEnd f(OptionsFor(viewing));
        f.Load("LevelSelection");
        ExpectInLanguage(f.rt(), viewing, "worlds panel");
        auto& ls = f.Controller<zb::LevelSelectionController>("LevelSelectionController");
        ls.SelectWorld({}, 1);
        f.h.Seconds(1.5f);
        ExpectInLanguage(f.rt(), viewing, "levels panel");
        ls.LevelKeyLocked_Button(17);  // a key level, and no key
        f.h.Seconds(0.3f);
        ExpectInLanguage(f.rt(), viewing, "no key notice");
        zb::StateFields(f.state()).levelKeys = 1;
        ls.LevelKeyLocked_Button(17);
        f.h.Frames(2);
        ExpectInLanguage(f.rt(), viewing, "unlock question");
    }
}

// A level of world 1, 100 opaque pixels, its first bomb on the hook.
struct OpenLevel {
    OpenLevel(const Viewing& viewing, int level) : s(Of(level), OptionsFor(viewing)) {}
    static TestLevel Of(int number) {
        TestLevel level;
        level.level = number;
        return level;
    }
    void Play() {
        EXPECT_TRUE(s.WaitForHook());
        s.gc().SetNumOriginalPixels(100);
    }
    LevelScene s;
};

TEST(TextsInLanguage, ALevelItsGuidePauseAndHowToPlay) {
    for (const Viewing& viewing : kViewings) {
        SCOPED_TRACE(viewing.Name());
        OpenLevel level(viewing, 1);
        LevelScene& s = level.s;
        ASSERT_TRUE(s.StepUntil([&] { return s.gc().guidePanel->activeSelf(); }, 6.f));
        ExpectInLanguage(s.rt(), viewing, "guide");
        // Every page of the guide, one after the other.
        engine::GameObject& pages = *s.gc().guidePanel->GetChild(0);
        for (engine::GameObject* page : pages.children()) {
            for (engine::GameObject* other : pages.children()) other->SetActive(other == page);
            s.h().Frames(1);
            ExpectInLanguage(s.rt(), viewing, "guide page " + page->name());
        }
        s.gc().guidePanel->SetActive(false);
        s.gc().ResetTimeScale();
        s.h().Frames(2);
        ExpectInLanguage(s.rt(), viewing, "level");

        s.gc().MenuPanel();
        s.h().Frames(2);
        ExpectInLanguage(s.rt(), viewing, "pause");
        s.gc().helpPanel->SetActive(true);
        s.h().Frames(2);
        ExpectInLanguage(s.rt(), viewing, "how to play");
    }
}

TEST(TextsInLanguage, PraiseSuccessFailureAndTheOffer) {
    for (const Viewing& viewing : {kViewings[0], kViewings[1]}) {
        for (const LevelEnding& ending : LevelEndings()) {
            SCOPED_TRACE(viewing.Name() + ", " + ending.screen);
            OpenLevel level(viewing, 5);
            level.Play();
            zb::GameController& gc = level.s.gc();
            gc.SetTargetSliderValue(100 - ending.destroyed);
            // The praise of a big gain shows while the percentage counts up.
            ASSERT_TRUE(level.s.StepUntil(
                [&] { return gc.goodGO->activeSelf() || gc.wowGO->activeSelf() || gc.perfectGO->activeSelf(); }, 4.f));
            ExpectInLanguage(level.s.rt(), viewing, std::string("praise before ") + ending.screen);
            for (const engine::GameObject* praise : {gc.goodGO.Get(), gc.wowGO.Get(), gc.perfectGO.Get()}) {
                const std::string art = praise->GetComponent<engine::ui::Image>()->sprite()->name();
                EXPECT_EQ(art.substr(art.size() - 3), viewing.english() ? "_en" : "_es") << art;
            }
            ASSERT_TRUE(SpendEveryBombUntilShown(level.s, ending));
            ExpectInLanguage(level.s.rt(), viewing, ending.screen);
        }
    }
}

}  // namespace
}  // namespace zbtest
