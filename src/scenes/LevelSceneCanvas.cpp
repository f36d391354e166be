/*
 * Builds the level scene's interface tree in code, from the area that takes presses to the panels
 * and overlays that cover the game. BuildLevelCanvas makes a short-lived LevelCanvas, whose Build
 * runs one method per part. Each method creates its widgets, ties the buttons to GameController
 * operations and leaves in LevelSceneObjects the references the level needs later. Creation order
 * carries meaning: later siblings are drawn over earlier ones, and some children are found by
 * their index. The callbacks written here outlive the builder, so they capture references to
 * engine objects and shared pointers, not the builder.
 */
#include "scenes/LevelSceneCanvas.h"

#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "bombs/BombKind.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/Animator.h"
#include "engine/graphics/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/PlayArea.h"
#include "engine/ui/Slider.h"
#include "level/GameController.h"
#include "level/GuidePages.h"
#include "level/LevelSceneObjects.h"
#include "level/ScoreBombBurst.h"
#include "level/ShotTrail.h"
#include "scenes/GameScenes.h"
#include "state/EstadoJuego.h"
#include "state/ShotTrailSetting.h"
#include "support/ArtSprites.h"
#include "support/SoundManager.h"
#include "support/TextPair.h"
#include "support/TweenyController.h"
#include "support/UiBuilder.h"

namespace zb {

namespace {

using namespace canvas_terms;

// White with zero alpha: a caption starts unseen but already has its final hue, so a fade has to
// change the alpha alone.
constexpr Color kClearWhite{1.f, 1.f, 1.f, 0.f};
// Opaque, which the full-screen backdrops below rely on to hide the level; the percentage plate
// takes its three colour parts and sets an alpha of its own.
constexpr Color kNight{0.08f, 0.1f, 0.24f, 1.f};
constexpr float kMenuClickVolume = 0.7f;

// What each guide page shows and says, in the order of `GuidePage`: the
// guide shows one at a level's start, "How to play" shows them all. A page
// that tells the player what to do says it for their pointer (a click and a
// drag with the mouse, a tap and a finger on a touch screen). Percentages
// are written as the destroy indicator writes them, "90%", in both languages.
struct GuidePageContent {
    // Has to equal the entry's index in the table; the assertions after the table check it.
    GuidePage page;
    const char* art;
    ActionText text;
};
// For pages whose wording names no pointer: the mouse and the touch variant get the same pair.
constexpr ActionText Same(TextPair text) { return {text, text}; }
constexpr GuidePageContent kGuideContent[] = {
    {GuidePage::Pull,
     "guide_pull",
     {{"Arrastra la bomba hacia atrás con el ratón y suéltala", "Drag the bomb back with the mouse and let go"},
      {"Arrastra la bomba hacia atrás con el dedo y suéltala", "Drag the bomb back with your finger and let go"}}},
    {GuidePage::Aim, "guide_aim", Same({"La flecha muestra hacia dónde saldrá", "The arrow shows where it will fly"})},
    {GuidePage::Goal, "guide_goal",
     Same({"Destruye el 90% del terreno para ganar", "Destroy 90% of the ground to win"})},
    {GuidePage::Stars, "guide_stars", Same({"95% y 100% dan más estrellas", "95% and 100% earn more stars"})},
    {GuidePage::Ghost,
     "guide_ghost",
     {{"Bomba fantasma: mientras vuela, arrastra con el ratón para guiarla",
       "Ghost bomb: while it flies, drag with the mouse to steer it"},
      {"Bomba fantasma: mientras vuela, arrastra el dedo por la pantalla para guiarla",
       "Ghost bomb: while it flies, drag your finger across the screen to steer it"}}},
    {GuidePage::Green,
     "guide_green",
     {{"Bomba verde: haz clic en pleno vuelo y se parte en tres bombitas que se pegan; estallan si una explosión "
       "las alcanza",
       "Green bomb: click while it flies and it splits into three small bombs that stick; a blast that reaches "
       "them sets them off"},
      {"Bomba verde: toca la pantalla en pleno vuelo y se parte en tres bombitas que se pegan; estallan si una "
       "explosión las alcanza",
       "Green bomb: tap while it flies and it splits into three small bombs that stick; a blast that reaches them "
       "sets them off"}}},
    {GuidePage::Purple,
     "guide_purple",
     {{"Bomba morada: haz clic hasta tres veces sobre el terreno; cada bombita cae y estalla si una explosión la "
       "alcanza",
       "Purple bomb: click up to three times over the ground; each small bomb drops onto it and goes off when a "
       "blast reaches it"},
      {"Bomba morada: toca la pantalla hasta tres veces sobre el terreno; cada bombita cae y estalla si una "
       "explosión la alcanza",
       "Purple bomb: tap up to three times over the ground; each small bomb drops onto it and goes off when a "
       "blast reaches it"}}},
};
// A page added to the enumeration and its count without a text here, or the reverse, stops the
// build.
static_assert(std::size(kGuideContent) == kGuidePageCount, "one entry per GuidePage");
// Evaluated by the compiler. Each entry's page value is compared with its index, so Pull has to be
// 0 and Purple, the seventh entry, 6. The guide's pages are created by walking this table, so two
// swapped entries would otherwise show the wrong picture and text for a level.
constexpr bool InPageOrder() {
    for (size_t i = 0; i < std::size(kGuideContent); ++i)
        if (static_cast<size_t>(kGuideContent[i].page) != i) return false;
    return true;
}
static_assert(InPageOrder(), "entries in the order of GuidePage");

// A builder used for a single Build call. It keeps no list of the widgets it makes: what the level
// has to find again goes out through `objects_`, and the rest lives on in the canvas tree.
class LevelCanvas {
public:
    LevelCanvas(engine::Runtime& runtime, GameController& controller, LevelSceneObjects& objects)
        : ui_(runtime), controller_(controller), objects_(objects) {}

    // The calls run from the bottom layer to the top one. The play area comes first, so it gets
    // the presses that the elements above leave over; the in-game widgets follow, then the panels
    // that cover them, and at the end the two parts that hide the whole level. Place a new part by
    // what it has to cover, since moving a call changes both what is seen and what is pressed.
    GameObject& Build() {
        engine::ui::RectTransform& root = engine::ui::RectTransform::Create(ui_.runtime(), "Canvas", nullptr);
        root.gameObject().AddComponent<engine::ui::Canvas>();
        GameObject& canvas = root.gameObject();

        PlayArea(canvas);
        Arrow(canvas);
        DestroyIndicator(canvas);
        QueueButtons(canvas);
        Praise(canvas);
        PauseMenu(canvas);
        Guide(canvas);
        SuccessPanel(canvas);
        FailedPanel(canvas);
        ExtraBombOffer(canvas);
        Roulette(canvas);
        LoadingOverlay(canvas);
        UnplayablePanel(canvas);
        return canvas;
    }

private:
    // Under everything else: presses, drag starts and drags that land on no
    // interface element reach the controller (the powers in flight). The
    // hooked bomb is pressed through its collider, which this does not cover.
    void PlayArea(GameObject& canvas) {
        engine::ui::RectTransform& rect = ui_.Rect("PlayArea", canvas, Place::Fill());
        auto& area = rect.gameObject().AddComponent<engine::ui::PlayArea>();
        using Handler = void (GameController::*)(const engine::PointerEvent&);
        // Called with a handler, it returns the listener for one event. The listener holds a Ref
        // to the controller and asks it again on each event, so an event that finds no controller
        // is dropped instead of reaching a dead object.
        auto forward = [target = engine::Ref<GameController>(&controller_)](Handler handler) {
            return [target, handler](const engine::PointerEvent& event) {
                if (GameController* c = target.Get()) (c->*handler)(event);
            };
        };
        area.onPointerDown.AddListener(forward(&GameController::OnPointerDown));
        area.onBeginDrag.AddListener(forward(&GameController::OnBeginDrag));
        area.onDrag.AddListener(forward(&GameController::OnDrag));
    }

    // The arrow grows from its pivot at the bottom, pointing up at angle 0.
    void Arrow(GameObject& canvas) {
        // Width 44 and height 0: nothing of the arrow can be seen until it is given a height. The
        // pivot's x of 0.5 keeps it centred on its base while it lengthens or turns.
        Place place = Place::At(kCentre, {}, {44.f, 0.f});
        place.pivot = {0.5f, 0.f};
        engine::ui::Image& arrow = ui_.Picture("Arrow", canvas, place, "arrow", {1.f, 1.f, 1.f, 0.85f});
        // The arrow lies above the play area, so as a raycast target it could take presses and
        // drags meant for what is under it.
        arrow.SetRaycastTarget(false);
        arrow.gameObject().SetActive(false);
        objects_.arrow.Reset(&arrow.gameObject());
    }

    // A slider serves as a progress bar here. Its fill lives in an inner area smaller than the
    // frame, and the goal mark is placed in that same area, so that the mark and the end of the
    // fill are measured on one scale.
    void DestroyIndicator(GameObject& canvas) {
        engine::ui::RectTransform& frame =
            ui_.Rect("DestroyIndicator", canvas, Place::At(kTop, {0.f, -44.f}, {360.f, 44.f}));
        engine::ui::Slider& slider = frame.gameObject().AddComponent<engine::ui::Slider>();
        ui_.Picture("Background", frame.gameObject(), Place::Fill(), "indicator_frame");
        engine::ui::RectTransform& area = ui_.Rect("FillArea", frame.gameObject(), Place::Fill());
        // Filling the parent with 16 units less each way leaves an area of 344 by 28 inside the
        // 360 by 44 frame.
        area.SetSizeDelta({-16.f, -16.f});
        engine::ui::Image& fill = ui_.Picture("Fill", area.gameObject(), Place::Fill(), "indicator_fill");
        fill.SetRaycastTarget(false);
        // The 90 % a level needs, marked on the bar.
        engine::ui::Image& goal =
            ui_.Picture("GoalMark", area.gameObject(), Place::At({0.9f, 0.5f}, {}, {4.f, 34.f}), "indicator_fill");
        // Anchored at 0.9 of the 344-unit area, the mark sits 309.6 units from its left end; being
        // 34 high, it stands out 3 units above and below the bar. The 0.9 is written out here and
        // not read from the score thresholds, so a change to the goal has to be made in both, and
        // in the guide's texts.
        goal.SetColor(Color::White());
        goal.SetRaycastTarget(false);
        objects_.goalMark.Reset(&goal);
        // Shown for a moment when the level reaches the 90 % it needs: wide
        // enough for its line in one row, and below the praise of the blast
        // that reached it, which shows at the same moment.
        engine::ui::Image& banner =
            ui_.Picture("GoalBanner", canvas, Place::At(kTop, {0.f, -310.f}, {860.f, 64.f}), "", kNight);
        banner.SetRaycastTarget(false);
        ui_.Bilingual("Label", banner.gameObject(), Place::Fill(), "¡Nivel superado! Sigue a por más estrellas",
                      "Level cleared! Keep going for more stars", 28);
        banner.gameObject().SetActive(false);
        objects_.goalBanner.Reset(&banner.gameObject());
        slider.SetFillRect(&fill.rectTransform());
        // With this range the value is the percentage itself: 45 fills 0.45 of the area, 154.8 of
        // its 344 units.
        slider.SetRange(0.f, 100.f);
        // The bar only reports, so the player must not be able to drag it to another value.
        slider.SetInteractable(false);
        slider.SetValue(0.f);
        // The white figure on a dark plate of its own: the fill behind it
        // turns yellow and green, which white text would not stand out from.
        ui_.Picture("PercentagePlate", frame.gameObject(), Place::At(kCentre, {}, {92.f, 34.f}), "",
                    {kNight.r, kNight.g, kNight.b, 0.88f})
            .SetRaycastTarget(false);
        // Created after the fill and the plate, so the figure is drawn over both. It starts at
        // "0%" to agree with the slider's first value.
        ui_.Label("Percentage", frame.gameObject(), Place::Fill(), "0%", 26);
        objects_.destroyIndicator.Reset(&slider);
    }

    // Builds the controls around the bomb queue. The switch and extra-bomb buttons start out not
    // interactable and are handed over through `objects_`, so that they can be enabled once there
    // is something to switch or to offer. The pause button gets neither treatment: it can be
    // pressed from the start and no reference to it is stored.
    void QueueButtons(GameObject& canvas) {
        engine::ui::Button& switchButton =
            ui_.IconButton("SwitchButton", canvas, Place::At(kBottomLeft, {300.f, 70.f}, {84.f, 84.f}), "icon_switch",
                           56.f, Call(controller_, &GameController::SwitchBomb));
        switchButton.SetInteractable(false);
        objects_.switchButton.Reset(&switchButton);

        engine::ui::Button& extra =
            ui_.IconButton("ExtraBombButton", canvas, Place::At(kTopLeft, {70.f, -70.f}, {96.f, 96.f}), "icon_video",
                           60.f, Call(controller_, &GameController::RequestExtraBomb));
        extra.SetInteractable(false);
        // Pulses while the button offers a bomb at the end of a level.
        auto& pulse = extra.gameObject().AddComponent<TweenyController>();
        pulse.tweenyEffectsName = TweenyEffectsName::SCALE;
        pulse.commonEffectProps.loop = true;
        pulse.commonEffectProps.onEnable = true;
        pulse.scaleEffectProps.minScale = {1.f, 1.f};
        pulse.scaleEffectProps.maxScale = {1.15f, 1.15f};
        pulse.scaleEffectProps.speed = 1.5f;
        pulse.scaleEffectProps.returnToMinScale = true;
        // The pulse is fully set up above and then left off, so starting it takes no more than
        // enabling the component. Until then the button rests at its plain size, and while it runs
        // the scale moves between 1 and 1.15.
        pulse.SetEnabled(false);
        // Here the game object is stored, not the Button as for the switch button: the pulse sits
        // on the same object, and both components can be reached from it.
        objects_.extraBombButton.Reset(&extra.gameObject());

        // Above the launcher's hook (world (-5.5, -0.5), 72 canvas units per world unit).
        engine::ui::Image& reload =
            ui_.Picture("ReloadIndicator", canvas, Place::At(kCentre, {-396.f, 64.f}, {210.f, 44.f}), "", kNight);
        // The place follows from the hook's: x is -5.5 * 72 = -396, and the hook's y is -0.5 * 72
        // = -36, so a y of 64 puts the plate's centre 100 units above it. If the launcher or the
        // scale changes, these figures have to be worked out again.
        reload.SetRaycastTarget(false);
        ui_.Bilingual("Label", reload.gameObject(), Place::Fill(), "Recargando…", "Reloading…", 24);
        reload.gameObject().SetActive(false);
        objects_.reloadIndicator.Reset(&reload.gameObject());

        // Calls the same MenuPanel operation as the pause menu's Resume item, so a change to that
        // operation affects both buttons.
        ui_.IconButton("PauseButton", canvas, Place::At(kTopRight, {-60.f, -60.f}, {80.f, 80.f}), "icon_pause", 52.f,
                       Call(controller_, &GameController::MenuPanel));
    }

    // The three pictures share one place, 170 units above the centre, so two shown together would
    // overlap. Their art names are worked out while the canvas is built, which fixes the language
    // of the lettering for as long as this canvas lives.
    void Praise(GameObject& canvas) {
        const auto message = [&](const char* name, const std::string& art, engine::Ref<GameObject>& field) {
            engine::ui::Image& image = ui_.Picture(name, canvas, Place::At(kCentre, {0.f, 170.f}, {360.f, 150.f}), art);
            image.SetRaycastTarget(false);
            image.gameObject().SetActive(false);
            field.Reset(&image.gameObject());
        };
        // The praise is lettered in the game's language.
        message("Good", ArtInGameLanguage("praise_good"), objects_.goodGO);
        message("Wow", ArtInGameLanguage("praise_wow"), objects_.wowGO);
        message("Perfect", ArtInGameLanguage("praise_perfect"), objects_.perfectGO);
    }

    // The home screen's music or sound toggle, in the pause menu: its icon (a
    // note, a speaker) shows whether it is on.
    void SoundToggle(GameObject& card, const char* name, float x, const char* onIcon, const char* offIcon,
                     void (SoundManager::*flip)(), bool (*muted)(const EstadoJuego&)) {
        engine::Runtime& runtime = ui_.runtime();
        // Both sprites are fetched once and shared with the callback, so a press swaps one for the
        // other without looking up art again.
        const std::shared_ptr<const engine::Sprite> on = ArtSprite(runtime, onIcon, 100.f);
        const std::shared_ptr<const engine::Sprite> off = ArtSprite(runtime, offIcon, 100.f);
        // Asks the game state on each call and keeps no flag of its own, so the icon cannot drift
        // from the setting. Without a game state it falls back to the "on" icon.
        const auto iconFor = [on, off, muted] {
            const EstadoJuego* state = EstadoJuego::estadoJuego();
            return state && muted(*state) ? off : on;
        };
        // The callback has to change an icon that does not exist yet, because the button is
        // created with the callback as an argument. The shared Ref bridges this: the callback
        // keeps a copy of the pointer, and the Ref behind it is filled once the button is there.
        auto icon = std::make_shared<engine::Ref<engine::ui::Image>>();
        engine::ui::Button& toggle =
            ui_.IconButton(name, card, Place::At(kCentre, {x, -85.f}, {80.f, 80.f}), onIcon, 52.f, [icon, iconFor, flip] {
                // The flip comes before the click sound and the icon, so both follow the new
                // setting. Without a sound manager nothing is flipped, and the icon is merely set
                // again to what the state says.
                if (SoundManager* sound = SoundManager::soundManager()) {
                    (sound->*flip)();
                    sound->playMenuButton(kMenuClickVolume);
                }
                if (engine::ui::Image* image = icon->Get()) image->SetSprite(iconFor());
            });
        // The button was created with the "on" icon, so the sprite is set once more for a player
        // whose setting is already muted. If there is no child named "Icon", the Ref stays empty:
        // a press still flips the sound but changes no picture.
        if (GameObject* child = toggle.gameObject().FindChild("Icon")) {
            icon->Reset(child->GetComponent<engine::ui::Image>());
            if (engine::ui::Image* image = icon->Get()) image->SetSprite(iconFor());
        }
    }

    // Builds the menu's card and, beside it, the help panel. Help is a child of the canvas and not
    // of the menu; being created later, it is drawn over the menu, and hiding it leaves the menu
    // as it was.
    void PauseMenu(GameObject& canvas) {
        GameObject& menu = ui_.Panel("PauseMenu", canvas);
        ui_.Backdrop(menu);
        GameObject& card = ui_.Card(menu, Place::At(kCentre, {}, {460.f, 500.f}));
        ui_.Bilingual("Title", card, Place::At(kTop, {0.f, -60.f}, {400.f, 60.f}), "Pausa", "Paused", 44,
                      Alignment::MiddleCenter, kInk);
        const auto item = [&](const char* name, float x, const char* icon, std::function<void()> action) {
            ui_.IconButton(name, card, Place::At(kCentre, {x, 30.f}, {100.f, 100.f}), icon, 64.f, std::move(action));
        };
        item("Resume", -130.f, "icon_play", Call(controller_, &GameController::MenuPanel));
        item("Restart", 0.f, "icon_restart", Call(controller_, &GameController::RestartLevel));
        item("Levels", 130.f, "icon_levels", Call(controller_, &GameController::LevelSelection));
        LastShotToggle(card);
        // The two lambdas capture nothing, which is what lets them convert to the plain function
        // pointer that SoundToggle takes.
        SoundToggle(card, "MusicToggle", -130.f, "icon_music_on", "icon_music_off", &SoundManager::MuteMusic,
                    [](const EstadoJuego& state) { return state.muteMusic; });
        SoundToggle(card, "SoundToggle", 130.f, "icon_sound_on", "icon_sound_off", &SoundManager::MuteSfx,
                    [](const EstadoJuego& state) { return state.muteSfx; });

        // Help opens over the paused game and closes back onto the menu.
        GameObject& help = ui_.Panel("HelpPanel", canvas);
        ui_.Backdrop(help);
        GameObject& helpCard = ui_.Card(help, Place::At(kCentre, {}, {1180.f, 660.f}));
        ui_.Bilingual("Title", helpCard, Place::At(kTop, {0.f, -50.f}, {800.f, 60.f}), "Cómo se juega", "How to play",
                      40, Alignment::MiddleCenter, kInk);
        // Every guide page, the throw's four on the first row and the special
        // bombs' on the second, each picture over its text.
        constexpr size_t kFirstRow = 4;
        for (size_t i = 0; i < std::size(kGuideContent); ++i) {
            const bool firstRow = i < kFirstRow;
            // With seven entries the second row holds 7 - 4 = 3. The subtraction needs a table of
            // at least four entries once the second row is reached, which the loop's bound
            // ensures.
            const size_t inRow = firstRow ? kFirstRow : std::size(kGuideContent) - kFirstRow;
            const size_t column = firstRow ? i : i - kFirstRow;
            // Centres each row on the card with 255 units between columns. Four columns give
            // -382.5, -127.5, 127.5 and 382.5; three give -255, 0 and 255. A fifth column would be
            // centred at 510 and, at 245 wide, reach 632.5, past the card's half width of 590, so
            // a longer row needs a smaller step or a wider card.
            const float x = 255.f * (static_cast<float>(column) - 0.5f * static_cast<float>(inRow - 1));
            const float y = firstRow ? 165.f : -80.f;
            // The entry has no height, so its children are placed around a single line. The
            // picture reaches 65 units above and below it, and the text runs from 68 to 168 below.
            // The first row thus ends at 165 - 168 = -3 and the second begins at -80 + 65 = -15,
            // which leaves 12 units between them.
            GameObject& entry = ui_.Rect(std::string("Page") + std::to_string(i + 1), helpCard,
                                         Place::At(kCentre, {x, y}, {245.f, 0.f}))
                                    .gameObject();
            ui_.Picture("Picture", entry, Place::At(kCentre, {}, {208.f, 130.f}), kGuideContent[i].art)
                .SetRaycastTarget(false);
            // Two choices are made in turn: Worded picks the variant for the player's pointer,
            // which still holds both languages, and Bilingual is given the two of them.
            const TextPair& text = ui_.Worded(kGuideContent[i].text);
            ui_.Bilingual("Text", entry, Place::At(kCentre, {0.f, -118.f}, {245.f, 100.f}), text.spanish, text.english,
                          17, Alignment::UpperCenter, kInk)
                .SetWrap(true);
        }
        engine::Ref<GameObject> helpRef(&help);
        // Closing only hides the panel. It calls nothing on the controller, so the pause is not
        // touched.
        ui_.IconButton("Close", helpCard, Place::At(kTopRight, {-20.f, -20.f}, {72.f, 72.f}), "icon_close", 44.f,
                       [helpRef] {
                           if (GameObject* h = helpRef.Get()) h->SetActive(false);
                       });
        engine::Ref<GameController> controller(&controller_);
        ui_.IconButton("Help", card, Place::At(kCentre, {0.f, -85.f}, {80.f, 80.f}), "icon_help", 52.f,
                       [helpRef, controller] {
                           if (GameController* c = controller.Get()) c->ClickButton();
                           if (GameObject* h = helpRef.Get()) h->SetActive(true);
                       });

        objects_.menuPanel.Reset(&menu);
        objects_.helpPanel.Reset(&help);
    }

    // A check box that turns the last shot's dotted path on and off; it
    // starts as the setting stored in the data folder.
    void LastShotToggle(GameObject& card) {
        engine::Runtime& runtime = ui_.runtime();
        // The first state comes from the stored setting and not from a ShotTrail, so the box can
        // be built whether or not the scene already has one.
        const bool shown = ShotTrailSetting::Load(runtime.app().persistentDataPath()).shown;
        const auto iconFor = [](bool shown) { return shown ? "icon_check" : "icon_uncheck"; };
        auto icon = std::make_shared<engine::Ref<engine::ui::Image>>();
        engine::Ref<GameController> controller(&controller_);
        // The trail is looked up at each press and holds the state: it is toggled first and then
        // asked what it shows, so the icon repeats its answer. With no trail in the scene the
        // click is still passed to the controller, but the box stays as it is.
        const auto flip = [&runtime, icon, controller, iconFor] {
            if (GameController* c = controller.Get()) c->ClickButton();
            ShotTrail* found = runtime.FindObjectOfType<ShotTrail>();
            if (!found) return;
            found->ToggleShown();
            if (engine::ui::Image* i = icon->Get()) i->SetSprite(ArtSprite(runtime, iconFor(found->shown()), 100.f));
        };
        engine::ui::Button& toggle = ui_.IconButton(
            "LastShotToggle", card, Place::At(kCentre, {-150.f, -170.f}, {64.f, 64.f}), iconFor(shown), 40.f, flip);
        // Fills the Ref that `flip` already shares, as SoundToggle does. This relies on IconButton
        // making the icon image the button's first child.
        icon->Reset(toggle.gameObject().GetChild(0)->GetComponent<engine::ui::Image>());
        ui_.Bilingual("LastShotLabel", card, Place::At(kCentre, {40.f, -170.f}, {290.f, 64.f}), "Ver el último tiro",
                      "Show the last shot", 24, Alignment::MiddleLeft, kInk);
    }

    // The guide's pages under its first child, in GuidePage order; the
    // controller shows the one its level calls for (GuidePages.h).
    void Guide(GameObject& canvas) {
        GameObject& guide = ui_.Panel("GuidePanel", canvas);
        // A dimming layer that is also the parent of the pages. It holds nothing but pages, so a
        // child's index equals its GuidePage value; any other child put in before them would shift
        // the pages by one.
        GameObject& pages = ui_.Picture("Pages", guide, Place::Fill(), "", kDim).gameObject();
        for (size_t i = 0; i < std::size(kGuideContent); ++i) {
            GameObject& page = ui_.Picture(std::string("Page") + std::to_string(i + 1), pages,
                                           Place::At(kCentre, {}, {640.f, 460.f}), "panel")
                                   .gameObject();
            ui_.Picture("Picture", page, Place::At(kCentre, {0.f, 75.f}, {416.f, 260.f}), kGuideContent[i].art)
                .SetRaycastTarget(false);
            const TextPair& text = ui_.Worded(kGuideContent[i].text);
            ui_.Bilingual("Text", page, Place::At(kCentre, {0.f, -130.f}, {440.f, 130.f}), text.spanish, text.english,
                          22, Alignment::MiddleCenter, kInk)
                .SetWrap(true);
            // Each page starts hidden, so that the controller has just one to activate. Two active
            // pages would lie on top of each other, since they all share the same place.
            page.SetActive(false);
        }

        engine::Ref<GameObject> guideRef(&guide);
        engine::Ref<GameController> controller(&controller_);
        // One button serves every page: it is a sibling of the pages' layer and is created after
        // it, so it is drawn above whichever page shows. A press hides the whole panel and leaves
        // the page itself active inside it. Restoring the time scale belongs to the same press, as
        // a level held still for its guide would otherwise stay frozen after the panel is gone.
        ui_.IconButton("Ok", guide, Place::At(kCentre, {250.f, -200.f}, {90.f, 90.f}), "icon_play", 56.f,
                       [guideRef, controller] {
                           if (GameObject* g = guideRef.Get()) g->SetActive(false);
                           if (GameController* c = controller.Get()) {
                               c->ClickButton();
                               c->ResetTimeScale();
                           }
                       });
        objects_.guidePanel.Reset(&guide);
    }

    // Keeps both languages of a caption together as one argument, Spanish first, in the order
    // Bilingual takes them.
    struct Caption {
        const char* spanish;
        const char* english;
    };

    // Makes an icon button with a caption at its lower edge, for the panels that end or replace a
    // level. The caption is returned with zero alpha, so a panel that runs no fade has to colour
    // it itself, as FailedPanel and UnplayablePanel do. The button is placed on its parent's
    // centre line, and the caller picks only the x.
    GameObject& EndButton(GameObject& parent, const char* name, float x, const char* icon, Caption caption,
                          void (GameController::*operation)()) {
        engine::ui::Button& b = ui_.IconButton(name, parent, Place::At(kCentre, {x, 0.f}, {100.f, 100.f}), icon, 64.f,
                                               Call(controller_, operation));
        // The caption fades in (to white, with its dark edge) when the button
        // appears; the edge is what it reads against on the light card.
        ui_.Bilingual("Caption", b.gameObject(), Place::At(anchors::kBottom, {0.f, -18.f}, {150.f, 32.f}),
                      caption.spanish, caption.english, 22)
            .SetColor(kClearWhite);
        return b.gameObject();
    }

    // Text ranks 0 (title), 3 (score) and 5 (best score); child 5 is the
    // decoration of a three-star result; the stars are children 2, 5 and 8
    // of the stars container.
    void SuccessPanel(GameObject& canvas) {
        // The order of creation below is therefore fixed: add a new child of the panel after child
        // 5, and a new text of the card after text 5, or change the code that uses these numbers
        // as well.
        GameObject& panel = ui_.Panel("LevelSuccessPanel", canvas);
        ui_.Backdrop(panel);                                                                  // child 0
        GameObject& card = ui_.Card(panel, Place::At(kCentre, {0.f, 10.f}, {620.f, 600.f}));  // child 1
        // Title and subtitle inside the card's inner border.
        ui_.Label("Title", card, Place::At(kTop, {0.f, -76.f}, {520.f, 56.f}), "1-1", 44, Alignment::MiddleCenter,
                  kInk);  // text 0
        ui_.Bilingual("Subtitle", card, Place::At(kTop, {0.f, -118.f}, {520.f, 36.f}), "¡Nivel superado!",
                      "Level cleared!", 28, Alignment::MiddleCenter, kInk);  // text 1
        ui_.Bilingual("ScoreCaption", card, Place::At(kCentre, {-130.f, -10.f}, {240.f, 40.f}), "Puntos", "Score", 26,
                      Alignment::MiddleCenter, kInk);  // text 2
        // The figures are dark on the light card, like every other text on it.
        ui_.Label("Score", card, Place::At(kCentre, {-130.f, -50.f}, {240.f, 48.f}), "0", 38, Alignment::MiddleCenter,
                  kInk);  // text 3
        ui_.Bilingual("BestCaption", card, Place::At(kCentre, {130.f, -10.f}, {240.f, 40.f}), "Récord", "Best", 26,
                      Alignment::MiddleCenter, kInk);  // text 4
        engine::ui::Text& best = ui_.Label("BestScore", card, Place::At(kCentre, {130.f, -50.f}, {240.f, 48.f}), "0",
                                           38, Alignment::MiddleCenter, kInk);  // text 5
        // Pulses once a new best score is made, in real time: the game is
        // frozen while the panel shows.
        engine::Animator& pulse = best.gameObject().AddComponent<engine::Animator>();
        pulse.SetUpdateMode(engine::Animator::UpdateMode::Unscaled);
        pulse.AddState(engine::AnimatorState::Pulse("NewBest", {1.f, 1.f}, {1.25f, 1.25f}, 0.6f));
        // Off until there is a new best score, so that an ordinary result shows the figure at
        // rest.
        pulse.SetEnabled(false);

        // Per star: the empty slot, the point the lit star grows from, the lit star.
        GameObject& stars =
            ui_.Rect("Stars", panel, Place::At(kCentre, {0.f, 120.f}, {420.f, 120.f})).gameObject();  // child 2
        // Each pass adds three children, which puts star `i` at index 3 * i + 2: 2, 5 and 8.
        // Another child per star would break that count. The stars stand at x -130, 0 and 130, the
        // middle one 14 units higher. The empty slot stays in view beneath while the lit star is
        // hidden.
        for (int i = 0; i < 3; ++i) {
            const float x = -130.f + 130.f * static_cast<float>(i);
            const float y = i == 1 ? 14.f : 0.f;
            ui_.Picture("Slot" + std::to_string(i + 1), stars, Place::At(kCentre, {x, y}, {100.f, 100.f}), "star_empty")
                .SetRaycastTarget(false);
            ui_.Rect("Centre" + std::to_string(i + 1), stars, Place::At(kCentre, {x, y}, {10.f, 10.f}));
            GameObject& star = ui_.Picture("Star" + std::to_string(i + 1), stars,
                                           Place::At(kCentre, {x, y}, {100.f, 100.f}), "star_full")
                                   .gameObject();
            star.SetActive(false);
        }
        objects_.starsContainer.Reset(&stars);

        engine::ui::RectTransform& remaining =
            ui_.Rect("RemainingBombs", panel, Place::At(kCentre, {0.f, -115.f}, {520.f, 70.f}));  // child 3
        auto& grid = remaining.gameObject().AddComponent<engine::ui::GridLayout>();
        // The container starts empty, and the grid lines up the icons that are added to it. The
        // cell matches the 64 by 64 size that ScoreIcons gives them. Seven icons take 7 * 64 + 6 *
        // 12 = 520 units, exactly the container's width, and an eighth would go beyond it.
        grid.cellSize = {64.f, 64.f};
        grid.spacing = {12.f, 0.f};
        grid.childAlignment = Alignment::MiddleCenter;
        objects_.remainingBombsContainer.Reset(&remaining.gameObject());

        GameObject& buttons =
            // High enough that the captions under the buttons stay inside the card's border.
            ui_.Rect("Buttons", panel, Place::At(kCentre, {0.f, -152.f}, {520.f, 110.f})).gameObject();  // child 4
        objects_.selectLevelButton.Reset(&EndButton(buttons, "Levels", -150.f, "icon_levels",
                                                    Caption{"Niveles", "Levels"}, &GameController::LevelSelection));
        objects_.restartLevelButton.Reset(&EndButton(buttons, "Restart", 0.f, "icon_restart",
                                                     Caption{"Repetir", "Replay"}, &GameController::RestartLevel));
        objects_.nextLevelButton.Reset(
            &EndButton(buttons, "Next", 150.f, "icon_next", Caption{"Siguiente", "Next"}, &GameController::NextLevel));
        // The buttons start hidden, and each can be shown on its own through its reference in
        // `objects_`. The loop takes whatever the row holds at this point, so a button added to
        // the row above it starts hidden as well.
        for (GameObject* b : buttons.children()) b->SetActive(false);

        GameObject& decoration = ui_.Picture("ThreeStars", panel, Place::At(kCentre, {250.f, 270.f}, {230.f, 96.f}),
                                             ArtInGameLanguage("praise_perfect"))
                                     .gameObject();  // child 5
        decoration.transform().SetLocalRotation(-12.f);
        decoration.SetActive(false);

        objects_.levelSuccessPanel.Reset(&panel);
        ScoreIcons();
    }

    // Prepares templates and puts nothing on the canvas. Each one carries a name and a `build`
    // function that furnishes the root object it is handed, so the icons and bursts come into
    // being only when a template is used.
    void ScoreIcons() {
        engine::Runtime& runtime = ui_.runtime();
        // The art's name is copied into a string of the lambda's own, because the template is kept
        // for longer than a view can be relied on. The runtime is captured by reference and has to
        // outlive the templates.
        const auto icon = [&runtime](std::string_view name, std::string_view artName) {
            engine::Template t;
            t.name = std::string(name);
            t.build = [&runtime, art = std::string(artName)](GameObject& root) {
                // A builder made on the spot: by the time a template is used, the LevelCanvas and
                // its `ui_` may be long gone.
                UiBuilder ui(runtime);
                auto& rect = root.AddComponent<engine::ui::RectTransform>();
                rect.SetSizeDelta({64.f, 64.f});
                root.AddComponent<engine::ui::Image>().SetSprite(ArtSprite(runtime, art, 100.f));
                // Has no picture of its own; like the stars' centre points, it only marks a
                // position.
                ui.Rect("Centre", root, Place::At(kCentre, {}, {8.f, 8.f}));
            };
            return t;
        };
        for (const BombKindFacts& facts : kBombKinds) {
            // Stored under the kind's own index, so the lookup by kind holds whatever the order of
            // `kBombKinds`.
            objects_.scoreBombs[IndexOf(facts.kind)] = icon(facts.scoreIconTemplate, facts.scoreIconArt);
        }
        engine::Template burst;
        burst.name = "ScoreBombExplosion";
        burst.build = [&runtime](GameObject& root) {
            auto& rect = root.AddComponent<engine::ui::RectTransform>();
            rect.SetSizeDelta({150.f, 150.f});
            root.AddComponent<engine::ui::Image>().SetRaycastTarget(false);
            // The image above gets no sprite here; the pictures go to this component, gathered in
            // number order from explosion0 to explosion7.
            auto& frames = root.AddComponent<ScoreBombBurst>();
            for (int i = 0; i < 8; ++i)
                frames.frames.push_back(ArtSprite(runtime, "explosion" + std::to_string(i), 100.f));
        };
        objects_.scoreBombExplosion = std::move(burst);
    }

    void FailedPanel(GameObject& canvas) {
        GameObject& panel = ui_.Panel("LevelFailedPanel", canvas);
        ui_.Backdrop(panel);
        GameObject& card = ui_.Card(panel, Place::At(kCentre, {}, {560.f, 420.f}));
        ui_.Label("Title", card, Place::At(kTop, {0.f, -70.f}, {460.f, 56.f}), "1-1", 44, Alignment::MiddleCenter,
                  kInk);
        ui_.Bilingual("Subtitle", card, Place::At(kTop, {0.f, -120.f}, {460.f, 40.f}), "¡Casi! Inténtalo otra vez",
                      "So close! Try again", 22, Alignment::MiddleCenter, kInk);
        // What the level reached, filled in when the panel opens.
        objects_.failedPercentageText.Reset(&ui_.Label("Reached", card, Place::At(kTop, {0.f, -170.f}, {460.f, 52.f}),
                                                       "0%", 42, Alignment::MiddleCenter, kInk));
        GameObject& buttons = ui_.Rect("Buttons", card, Place::At(kCentre, {0.f, -50.f}, {400.f, 110.f})).gameObject();
        GameObject& levels = EndButton(buttons, "Levels", -80.f, "icon_levels", Caption{"Niveles", "Levels"},
                                       &GameController::LevelSelection);
        GameObject& restart = EndButton(buttons, "Restart", 80.f, "icon_restart", Caption{"Repetir", "Replay"},
                                        &GameController::RestartLevel);
        // No fade is awaited in this panel, so the captions that EndButton left transparent are
        // made visible at once.
        for (GameObject* b : {&levels, &restart}) {
            if (auto* caption = b->GetComponentInChildren<engine::ui::Text>(true)) caption->SetColor(Color::White());
        }
        objects_.levelFailedPanel.Reset(&panel);
    }

    // Accept runs the same RequestExtraBomb as the button at the top left, so both ways of asking
    // for a bomb take one path. Neither button hides the offer by itself, which leaves closing it
    // to the controller.
    void ExtraBombOffer(GameObject& canvas) {
        GameObject& offer = ui_.Panel("MenuExtraBomb", canvas);
        ui_.Backdrop(offer);
        GameObject& card = ui_.Card(offer, Place::At(kCentre, {}, {560.f, 400.f}));
        // Kept clear of the card's border: two lines if it must.
        ui_.Bilingual("Title", card, Place::At(kTop, {0.f, -96.f}, {420.f, 100.f}),
                      "¿Una bomba más a cambio de un vídeo?", "One more bomb for a video?", 30, Alignment::MiddleCenter,
                      kInk)
            .SetWrap(true);
        ui_.IconButton("Accept", card, Place::At(kCentre, {-90.f, -50.f}, {110.f, 110.f}), "icon_video", 70.f,
                       Call(controller_, &GameController::RequestExtraBomb));
        ui_.IconButton("Decline", card, Place::At(kCentre, {90.f, -50.f}, {110.f, 110.f}), "icon_close", 70.f,
                       Call(controller_, &GameController::NoExtraBomb));
        objects_.menuExtraBomb.Reset(&offer);
    }

    // The roulette that picks an awarded bomb: the four kinds roll in turn in
    // a ring of light, faster, then slower, and stop on one. The images are
    // named after the bomb templates, so the pick tells the kind.
    void Roulette(GameObject& canvas) {
        engine::Runtime& runtime = ui_.runtime();
        engine::ui::Image& picture = ui_.Picture("ExtraBombRoulette", canvas,
                                                 Place::At(kCentre, {0.f, 40.f}, {130.f, 130.f}), "icon_bomb_plain");
        picture.SetRaycastTarget(false);
        ui_.Picture("Glow", picture.gameObject(), Place::At(kCentre, {}, {230.f, 230.f}), "extra_bomb_glow")
            .SetRaycastTarget(false);
        GameObject& holder = picture.gameObject();
        auto& roll = picture.gameObject().AddComponent<TweenyController>();
        roll.tweenyEffectsName = TweenyEffectsName::CHANGE_IMAGES;
        for (const BombKindFacts& facts : kBombKinds) {
            // The shared sprite is const and also serves as the score icon, so it cannot be
            // renamed. Each kind gets a second sprite over the same image, which carries the
            // template's name. A kind whose art is not found is left out of the roll and so cannot
            // be picked.
            if (const auto shared = ArtSprite(runtime, std::string(facts.scoreIconArt), 100.f)) {
                auto own = engine::Sprite::Create(shared->image(), 100.f);
                own->SetName(std::string(facts.templateName));
                roll.changeImagesEffectProps.images.push_back(std::move(own));
            }
        }
        ChangeImagesEffectProps& p = roll.changeImagesEffectProps;
        // Eight steps of 0.05 lead from the longest time between changes, 0.5, to the shortest,
        // 0.1.
        p.maxTimeToChange = 0.5f;
        p.decrementalTime = 0.05f;
        p.minTimeToChange = 0.1f;
        p.minTimeDuration = 1.f;
        engine::AudioSystem& audio = runtime.System<engine::AudioSystem>();
        p.changesImagesSfx = audio.LoadClip("audio/roulette_tick.wav");
        p.changesImagesFinalSfx = audio.LoadClip("audio/roulette_final.wav");
        // The object is hidden, while the reference stored next is to the component on it; for the
        // roll to be seen, the object has to be activated too.
        holder.SetActive(false);
        objects_.extraBombEffect.Reset(&roll);
    }

    // Drawn last, over everything: backdrop, title, and a third child that
    // goes away when the fade begins.
    void LoadingOverlay(GameObject& canvas) {
        GameObject& overlay = ui_.Rect("LoadingOverlay", canvas, Place::Fill()).gameObject();
        // A plain backdrop: one full-screen textured quad is more than the
        // headless (software) renderer can draw.
        engine::ui::Image& backdrop = ui_.Picture("PanelFadeLoad", overlay, Place::Fill(), "", kNight);
        engine::ui::Image& title =
            ui_.Picture("RotuloFadeLoad", overlay, Place::At(kCentre, {0.f, 40.f}, {520.f, 120.f}), "button_wide");
        ui_.Label("Name", title.gameObject(), Place::Fill(), GameIdentity().title, 48);
        ui_.Bilingual("Loading", overlay, Place::At(kCentre, {0.f, -80.f}, {400.f, 50.f}), "Cargando...", "Loading...",
                      30);
        // References are kept to the backdrop and the title alone. The loading line has none and
        // is known by being the overlay's third child, so it has to stay in that position.
        objects_.panelFadeLoad.Reset(&backdrop);
        objects_.rotuloFadeLoad.Reset(&title);
    }

    // Over everything, in place of the loading overlay, when the level
    // cannot be played: the player learns why nothing comes and goes back.
    void UnplayablePanel(GameObject& canvas) {
        GameObject& panel = ui_.Panel("UnplayablePanel", canvas);
        // An opaque picture of its own in place of the usual Backdrop, so that nothing of the
        // broken level shows around the card.
        ui_.Picture("Backdrop", panel, Place::Fill(), "", kNight);
        GameObject& card = ui_.Card(panel, Place::At(kCentre, {}, {620.f, 380.f}));
        ui_.Bilingual("Title", card, Place::At(kTop, {0.f, -70.f}, {540.f, 100.f}), "Este nivel no se puede jugar",
                      "This level cannot be played", 30, Alignment::MiddleCenter, kInk);
        GameObject& levels = EndButton(card, "Levels", 0.f, "icon_levels", Caption{"Niveles", "Levels"},
                                       &GameController::LevelSelection);
        // EndButton put the button at the card's centre, as it takes no y; this moves it 40 units
        // down, away from the title.
        levels.GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition({0.f, -40.f});
        // The caption is still transparent at this point, and it lies on the light card, so it
        // gets the dark ink of the card's other text.
        if (auto* caption = levels.GetComponentInChildren<engine::ui::Text>(true)) caption->SetColor(kInk);
        objects_.unplayablePanel.Reset(&panel);
    }

    // Also the source of the runtime for the methods above. It goes away together with this
    // object, so no callback may capture it.
    UiBuilder ui_;
    // Not owned, and needed throughout Build. Callbacks that outlast it take a Ref to the
    // controller instead of this member.
    GameController& controller_;
    LevelSceneObjects& objects_;
};

}  // namespace

// The LevelCanvas is a temporary that ends with this statement. The reference returned is to the
// root object of the tree it built, not to a part of the builder.
GameObject& BuildLevelCanvas(engine::Runtime& runtime, GameController& controller, LevelSceneObjects& objects) {
    return LevelCanvas(runtime, controller, objects).Build();
}

}  // namespace zb
