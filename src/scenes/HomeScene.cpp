/*
 * Assembles the home scene in a fixed order: long-lived objects, scenery, the bomb playground,
 * then the HomeController and the canvas that feeds it. HomeCanvas is a one-shot builder: its
 * steps make groups of widgets, store references to them in the controller and connect presses to
 * the controller's methods. Later steps use what earlier ones left behind, such as the bubble
 * sprite, the key total's label and the key button. The builder is a temporary that is gone once
 * the scene is built, so no listener may capture it.
 */
#include "scenes/HomeScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/Animator.h"
#include "engine/graphics/AnimatorState.h"
#include "engine/ui/BackStack.h"
#include "engine/ui/Canvas.h"
#include "frontend/HomeController.h"
#include "frontend/LevelKeysController.h"
#include "scenes/BubbleButtons.h"
#include "scenes/HomeDailyChallenge.h"
#include "scenes/HomePlayground.h"
#include "scenes/HomeShareAndNewsletter.h"
#include "scenes/KeyPanel.h"
#include "scenes/LongLivedObjects.h"
#include "scenes/PromotionPanel.h"
#include "scenes/SkyAndScenery.h"
#include "state/EstadoJuego.h"
#include "support/ArtSprites.h"
#include "support/BackLayers.h"
#include "support/SceneNames.h"
#include "support/UiBuilder.h"
#include <string>

namespace zb {

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::ui::Alignment;

using namespace anchors;
using ui_colours::kInk;
// Anchors are fractions of the parent with y pointing up. From this corner an offset needs a
// negative x and a positive y to move inwards, as in {-75, 75} for the back button.
constexpr Vec2 kBottomRight{1.f, 0.f};

class HomeCanvas {
public:
    HomeCanvas(engine::Runtime& runtime, HomeController& controller) : ui_(runtime), controller_(controller) {}

    // The sprites go into the controller before any widget is made, because BubbleButton reads
    // bubbleSprite back from it. Keys must run before KeyPanel, which uses the button and the
    // label that Keys creates. The quit and key panels are made after the menu buttons so that
    // they lie over them.
    void Build() {
        engine::ui::RectTransform& root = engine::ui::RectTransform::Create(ui_.runtime(), "Canvas", nullptr);
        root.gameObject().AddComponent<engine::ui::Canvas>();
        GameObject& canvas = root.gameObject();
        controller_.bubbleSprite = BubbleSprite(ui_.runtime());
        controller_.checkSprite = ArtSprite(ui_.runtime(), "icon_check", 100.f);
        controller_.uncheckSprite = ArtSprite(ui_.runtime(), "icon_uncheck", 100.f);
        controller_.musicOnSprite = ArtSprite(ui_.runtime(), "icon_music_on", 100.f);
        controller_.musicOffSprite = ArtSprite(ui_.runtime(), "icon_music_off", 100.f);
        controller_.soundOnSprite = ArtSprite(ui_.runtime(), "icon_sound_on", 100.f);
        controller_.soundOffSprite = ArtSprite(ui_.runtime(), "icon_sound_off", 100.f);

        // The menu's widgets share this parent, so the controller can treat them as one group. The
        // share and newsletter parts, the quit panel and the key panel hang directly on the canvas
        // instead and do not follow the group when it is switched off.
        GameObject& buttons = ui_.Rect("Buttons", canvas, Place::Fill()).gameObject();
        controller_.buttons.Reset(&buttons);
        Title(buttons);
        Keys(buttons);
        MainButtons(buttons);
        SettingsFan(buttons);
        // The maker's other games, one at a time, at the right of the menu.
        BuildPromotionPanel(ui_, buttons, Place::At({1.f, 0.5f}, {-200.f, 20.f}, {320.f, 250.f}), 1);
        BuildShareAndNewsletter(ui_.runtime(), canvas);
        BuildDailyChallenge(ui_, buttons);
        ExitPanel(canvas);
        KeyPanel(canvas);
    }

private:
    void Title(GameObject& parent) {
        engine::ui::Image& banner =
            ui_.Picture("Title", parent, Place::At(kTop, {0.f, -110.f}, {620.f, 150.f}), "button_wide");
        // The banner uses a button's picture but is only decoration, so it is kept out of pointer
        // hits.
        banner.SetRaycastTarget(false);
        ui_.Label("Name", banner.gameObject(), Place::Fill(), "Zimble Bombs", 72);
    }

    // The keys owned, on the key button (which opens the key panel).
    void Keys(GameObject& parent) {
        engine::ui::Image& plate =
            ui_.Picture("KeysButton", parent, Place::At(kTopLeft, {110.f, -70.f}, {170.f, 84.f}), "button_wide");
        engine::ui::Button& keys = plate.gameObject().AddComponent<engine::ui::Button>();
        ui_.Picture("Icon", keys.gameObject(), Place::At({0.f, 0.5f}, {42.f, 0.f}, {60.f, 60.f}), "icon_key")
            .SetRaycastTarget(false);
        // The label starts at "0". KeyPanel later hands this same reference to the
        // LevelKeysController, so both controllers work on one text and the menu cannot show two
        // different totals.
        controller_.totalKeysText.Reset(
            &ui_.Label("TotalKeys", keys.gameObject(), Place::At({1.f, 0.5f}, {-50.f, 0.f}, {80.f, 60.f}), "0", 40));
        keysButton_ = &keys;
    }

    // The key panel and the daily key check; the key button opens the panel.
    void KeyPanel(GameObject& canvas) {
        LevelKeysController& keys = BuildKeyPanel(ui_.runtime(), canvas);
        // BuildKeyPanel has no access to the menu's widgets, so the label for the total is passed
        // on here, once the key controller exists.
        keys.totalKeysText = controller_.totalKeysText;
        // The listeners below hold engine references, not plain pointers, and test them at every
        // press. A press that comes after a controller is gone then does nothing.
        const engine::Ref<LevelKeysController> target(&keys);
        keysButton_->onClick.AddListener([target] {
            if (LevelKeysController* k = target.Get()) k->OpenKeyPanel();
        });

        // The back key on the menu itself (the key panel, the form and the
        // overlays above it close first): it stops the key check and every
        // sequence of the home screen and toggles the quit panel.
        engine::ui::BackStack& back = ui_.runtime().System<engine::ui::BackStack>();
        const engine::Ref<HomeController> home(&controller_);
        // The null argument stands where BuildKeyPanel passes its "is it open" test: the menu
        // itself has no open or closed state to report.
        back.Add(controller_.gameObject(), back_layers::kScreen, nullptr, [home, target] {
            if (LevelKeysController* k = target.Get()) k->StopAllSequences();
            if (HomeController* h = home.Get()) h->BackKey();
        });
    }

    // Makes a bubble-shaped button whose press runs `operation` on the controller. `iconShare` is
    // the icon's part of the bubble's size: the play button's 230 at 0.45 gives an icon 103.5
    // units wide. The shared bubble sprite must already be in the controller.
    engine::ui::Button& BubbleButton(GameObject& parent, const char* name, const Place& place, const char* icon,
                                     float iconShare, void (HomeController::*operation)()) {
        engine::ui::Image& bubble = ui_.Picture(name, parent, place, "");
        bubble.SetSprite(controller_.bubbleSprite);
        engine::ui::Button& button = bubble.gameObject().AddComponent<engine::ui::Button>();
        engine::Animator& pop = AddBubbleAnimator(ui_.runtime(), button.gameObject());
        engine::Ref<engine::Animator> popRef(&pop);
        // The bubble bursts first, then the click does its work.
        button.onClick.AddListener([popRef] {
            if (engine::Animator* a = popRef.Get()) a->Play(kBubbleExplodeState);
        });
        button.onClick.AddListener(Call(controller_, operation));
        const Vec2 iconSize = place.size * iconShare;
        // The icon lies over the bubble, so it is taken out of pointer hits to leave them to the
        // button.
        ui_.Picture("Icon", button.gameObject(), Place::At(kCentre, {}, iconSize), icon).SetRaycastTarget(false);
        // Each button made here is listed, so the controller can reach them as a set; the plain
        // icon buttons are not in the list.
        controller_.buttonsWithBubble.emplace_back(&button.gameObject());
        return button;
    }

    // Play, leaderboard and games are bubbles. The back button is a plain icon button, so it has
    // no burst animation.
    void MainButtons(GameObject& parent) {
        BubbleButton(parent, "PlayButton", Place::At(kCentre, {0.f, -10.f}, {230.f, 230.f}), "icon_play", 0.45f,
                     &HomeController::LoadSelection);
        BubbleButton(parent, "LeaderboardButton", Place::At(kBottomRight, {-330.f, 90.f}, {120.f, 120.f}),
                     "icon_trophy", 0.5f, &HomeController::ClickOnLeaderboardButton);
        BubbleButton(parent, "GamesButton", Place::At(kBottomRight, {-200.f, 90.f}, {120.f, 120.f}), "icon_games", 0.5f,
                     &HomeController::ClickOnGamesButton);
        ui_.IconButton("BackButton", parent, Place::At(kBottomRight, {-75.f, 75.f}, {90.f, 90.f}), "icon_close", 56.f,
                       Call(controller_, &HomeController::ClickOnBackButton));
    }

    // The gear opens a fan of three toggles above it: music, web site, sound.
    void SettingsFan(GameObject& parent) {
        ui_.IconButton("SettingsButton", parent, Place::At(kBottomLeft, {75.f, 75.f}, {96.f, 96.f}), "icon_settings",
                       60.f, Call(controller_, &HomeController::ClickOnSettingsButton));

        // The fan has the gear's anchor and offset, so the toggles' positions are measured from
        // the gear. (0, 110), (78, 78) and (110, 0) are each about 110 units away, which sets them
        // on a quarter circle up and to the right.
        GameObject& fan =
            ui_.Rect("SettingsFan", parent, Place::At(kBottomLeft, {75.f, 75.f}, {10.f, 10.f})).gameObject();
        // One row describes one toggle. `marked` adds a small check picture at the button's lower
        // right corner.
        struct Toggle {
            const char* name;
            Vec2 position;
            const char* icon;
            void (HomeController::*operation)();
            bool marked;
        };
        const Toggle toggles[] = {
            {"Music", {0.f, 110.f}, "icon_music_on", &HomeController::ClickOnMuteMusic, true},
            {"Web", {78.f, 78.f}, "icon_web", &HomeController::ClickOnWebButton, false},
            {"Sound", {110.f, 0.f}, "icon_sound_on", &HomeController::ClickOnMuteSounds, true},
        };
        // The three states are filled side by side in the loop, one scale track per toggle in
        // each. The false makes them play once instead of looping.
        engine::AnimatorState closed{"SettingsClosed", {}, false};
        engine::AnimatorState open{"SettingsOn", {}, false};
        engine::AnimatorState close{"SettingsOff", {}, false};
        // The stagger between toggles grows by 0.06 s a step: 0, 0.06 and 0.12. When opening, the
        // third toggle waits until 0.12 s, overshoots to 1.15 at 0.24 s and settles at full size
        // at 0.32 s.
        float delay = 0.f;
        for (const Toggle& t : toggles) {
            engine::ui::Button& b = ui_.IconButton(t.name, fan, Place::At(kCentre, t.position, {80.f, 80.f}), t.icon,
                                                   50.f, Call(controller_, t.operation));
            if (t.marked)
                ui_.Picture("Mark", b.gameObject(), Place::At({1.f, 0.f}, {-12.f, 12.f}, {36.f, 36.f}), "icon_check")
                    .SetRaycastTarget(false);
            // A toggle starts as the closed state shows it, at zero scale, and cannot be pressed
            // while the fan is shut.
            b.SetInteractable(false);
            b.gameObject().transform().SetLocalScale({0.f, 0.f, 1.f});
            controller_.settingsButtons.emplace_back(&b);
            using engine::AnimationTrack;
            // A track finds its target by the child's name below the fan, where the animator sits.
            // The name must therefore stay the one given to the button above.
            closed.tracks.push_back(AnimationTrack::Scale(t.name, {{0.f, {0.f, 0.f, 1.f}}}));
            open.tracks.push_back(AnimationTrack::Scale(
                t.name,
                {{delay, {0.f, 0.f, 1.f}}, {delay + 0.12f, {1.15f, 1.15f, 1.f}}, {delay + 0.2f, {1.f, 1.f, 1.f}}}));
            // Closing runs in reverse, since a larger delay gives an earlier start: the first
            // toggle shrinks from 0.1 to 0.22 s, the third from 0.04 to 0.16 s. A fourth row would
            // start at 0.01 s and a fifth before zero.
            close.tracks.push_back(AnimationTrack::Scale(
                t.name, {{0.1f - delay * 0.5f, {1.f, 1.f, 1.f}}, {0.22f - delay * 0.5f, {0.f, 0.f, 1.f}}}));
            delay += 0.06f;
        }
        // The states are moved into the animator only now that the loop has given them all their
        // tracks; the local copies must not be used afterwards.
        engine::Animator& animator = fan.AddComponent<engine::Animator>();
        animator.AddState(std::move(closed));
        animator.AddState(std::move(open));
        animator.AddState(std::move(close));
        controller_.settingsCtrl.Reset(&animator);
    }

    // "Stay" calls the same method as the menu's back button, so a change to ClickOnBackButton
    // affects both places.
    void ExitPanel(GameObject& canvas) {
        GameObject& panel = ui_.Panel("ExitPanel", canvas);
        ui_.Backdrop(panel);
        GameObject& card = ui_.Card(panel, Place::At(kCentre, {}, {560.f, 360.f}));
        ui_.Bilingual("Title", card, Place::At(kTop, {0.f, -80.f}, {500.f, 80.f}), "¿Salir del juego?",
                      "Quit the game?", 42, Alignment::MiddleCenter, kInk);
        ui_.IconButton("Quit", card, Place::At(kCentre, {-90.f, -50.f}, {110.f, 110.f}), "icon_check", 64.f,
                       Call(controller_, &HomeController::ClickOnQuitGame));
        ui_.IconButton("Stay", card, Place::At(kCentre, {90.f, -50.f}, {110.f, 110.f}), "icon_close", 64.f,
                       Call(controller_, &HomeController::ClickOnBackButton));
        controller_.exitPanel.Reset(&panel);
    }

    UiBuilder ui_;
    HomeController& controller_;
    // Null until Keys has run; KeyPanel uses it without a check.
    engine::ui::Button* keysButton_ = nullptr;
};

}  // namespace

// This only puts the builder in the scene list under its name; nothing is created until that scene
// is built.
void RegisterHomeScene(engine::Runtime& runtime) { runtime.scenes().Register(scene_names::kHome, BuildHomeScene); }

void BuildHomeScene(engine::Runtime& runtime) {
    EnsureLongLivedObjects(runtime);
    BuildSkyAndScenery(runtime);
    BuildHomePlayground(runtime);
    GameObject& controllerObject = runtime.CreateObject("HomeController");
    HomeController& controller = controllerObject.AddComponent<HomeController>();
    // The canvas step comes last because it writes into the controller and binds buttons to it, so
    // the component must already exist.
    HomeCanvas(runtime, controller).Build();
}

}  // namespace zb
