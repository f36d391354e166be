/*
 * Builds the level-selection scene: sky and playground behind, then a controller object, then a
 * canvas whose widgets call that controller. Data goes to the controller first (card templates,
 * world list, sounds). The canvas builder then creates the widgets and stores references to the
 * ones the controller has to update, such as counters, lists and panels. Worlds and levels sit
 * side by side in one wide container seen through a masked window, so changing panel means sliding
 * that container. On return from a level, the container is placed on the levels side straight
 * away.
 */
#include "scenes/LevelSelectionScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/Animator.h"
#include "engine/graphics/AnimatorState.h"
#include "engine/graphics/Sprite.h"
#include "engine/ui/BackStack.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/VerticalLayout.h"
#include "frontend/LevelSelectionController.h"
#include "scenes/BubbleButtons.h"
#include "scenes/LevelSelectionPlayground.h"
#include "scenes/LongLivedObjects.h"
#include "scenes/SkyAndScenery.h"
#include "scenes/templates/SoundClips.h"
#include "state/EstadoJuego.h"
#include "support/ArtSprites.h"
#include "support/BackLayers.h"
#include "support/SceneNames.h"
#include "support/UiBuilder.h"
#include "support/WorldTable.h"
#include <functional>
#include <string>
#include <utility>

namespace zb {

namespace {

using namespace canvas_terms;

// Anchors are fractions of the parent's rectangle, so offsets given with these two count from the
// middle of its left or right edge.
constexpr Vec2 kLeft{0.f, 0.5f};
constexpr Vec2 kRight{1.f, 0.5f};
// Label outlines on this canvas (units are 2.67 screen pixels).
constexpr float kOutlineDistance = 0.75f;

// The screen is 480 x 270 interface units here; each panel is 270 wide and
// the container slides 270 between them.
constexpr Vec2 kReference{480.f, 270.f};
// Serves as the size of the masked window and of both panels inside it; the three must stay equal
// or a strip of the neighbouring panel would show.
constexpr Vec2 kPanelSize{270.f, 218.f};
constexpr Vec2 kWorldCardSize{250.f, 110.f};
// Five columns and four rows of these fit inside the levels card's inner
// border without scrolling (5 x 38 + 4 x 6 = 214 of its 230, 4 x 38 + 3 x 4
// = 164 high).
constexpr Vec2 kLevelCardSize{38.f, 38.f};
constexpr Vec2 kLevelCardSpacing{6.f, 4.f};
// Leaves 8 units spare across and 2 down around five columns and four rows. A fifth row would need
// 5 x 38 + 4 x 4 = 206 units of height and would have to scroll.
constexpr Vec2 kLevelGridSize{222.f, 166.f};

// A template of one of this canvas's elements (a card, a badge): its root
// is an interface rectangle that `fill` places and fills with the canvas's
// builder.
using ElementFill = std::function<void(UiBuilder& ui, GameObject& root, engine::ui::RectTransform& rect)>;
// The closure owns `fill` and calls it again for each instance, long after this function has
// returned. A fill must therefore not capture locals by reference; the ones below capture nothing
// and get all they need as arguments.
engine::Template ElementTemplate(engine::Runtime& runtime, const char* name, ElementFill fill) {
    engine::Template t;
    t.name = name;
    t.build = [&runtime, fill = std::move(fill)](GameObject& root) {
        UiBuilder ui(runtime);
        // Each instance gets a fresh builder, so the outline distance has to be set again here;
        // the canvas's own builder does not pass its setting on.
        ui.SetOutlineDistance(kOutlineDistance);
        fill(ui, root, root.AddComponent<engine::ui::RectTransform>());
    };
    return t;
}

// World card: child 0 the card, child 1 the star count, child 2 the picture.
engine::Template WorldCardTemplate(engine::Runtime& runtime) {
    // Child indices come from the order of creation, so a new child must go after the existing
    // three or the indices listed above shift.
    return ElementTemplate(runtime, "WorldPanel", [](UiBuilder& ui, GameObject& root, engine::ui::RectTransform& rect) {
        rect.SetSizeDelta(kWorldCardSize);
        auto& button = root.AddComponent<engine::ui::Button>();
        // The root has no picture of its own, so the button uses the card's image, which is also
        // the part that receives the press. The decorations on top turn raycasts off to let
        // presses through to it.
        button.SetTargetGraphic(ui.Card(root, Place::Fill()).GetComponent<engine::ui::Image>());
        GameObject& stars = ui.Rect("Stars", root, Place::At(kRight, {-50.f, -28.f}, {80.f, 26.f})).gameObject();
        ui.Picture("Star", stars, Place::At(kLeft, {10.f, 0.f}, {22.f, 22.f}), "star_full").SetRaycastTarget(false);
        // Dark ink on the cream card, starting clear of the star.
        ui.Label("Count", stars, Place::At(kRight, {-27.f, 0.f}, {54.f, 26.f}), "0/0", 14, Alignment::MiddleLeft, kInk);
        // Centred 70 units from the left edge and 124 wide, the picture covers 8 to 132 of the
        // card's 250 units, with 9 free above and below.
        engine::ui::RectTransform& pictureRect = ui.Rect("Picture", root, Place::At(kLeft, {70.f, 0.f}, {124.f, 92.f}));
        pictureRect.gameObject().AddComponent<engine::ui::RawImage>().SetRaycastTarget(false);
    });
}

engine::Template PadlockTemplate(engine::Runtime& runtime) {
    return ElementTemplate(
        runtime, "WorldPadlock", [](UiBuilder& ui, GameObject& root, engine::ui::RectTransform& rect) {
            // Anchored to its parent's right edge: centred 56 units in and 90 wide, it covers the
            // strip from 11 to 101 units inside that edge, clear of a world card's picture.
            rect.SetAnchors(kRight, kRight);
            rect.SetAnchoredPosition({-56.f, 0.f});
            rect.SetSizeDelta({90.f, 70.f});
            ui.Picture("Lock", root, Place::At(kTop, {0.f, -20.f}, {40.f, 40.f}), "icon_lock").SetRaycastTarget(false);
            // This row holds the star requirement. It is anchored to the padlock's bottom edge
            // while the lock hangs from the top edge; the "0" is a placeholder.
            GameObject& need = ui.Rect("Need", root, Place::At({0.5f, 0.f}, {0.f, 10.f}, {90.f, 22.f})).gameObject();
            ui.Picture("Star", need, Place::At(kLeft, {22.f, 0.f}, {18.f, 18.f}), "star_full").SetRaycastTarget(false);
            ui.Label("Stars", need, Place::At(kRight, {-30.f, 0.f}, {50.f, 22.f}), "0", 14, Alignment::MiddleLeft,
                     kInk);
        });
}

// Level card: child 0 background, 1 number, 2/4/6 star slots, 3/5/7 stars
// (hidden); the card's own animator bursts its bubble.
engine::Template LevelCardTemplate(engine::Runtime& runtime) {
    return ElementTemplate(runtime, "LevelPanel", [](UiBuilder& ui, GameObject& root, engine::ui::RectTransform& rect) {
        rect.SetSizeDelta(kLevelCardSize);
        auto& button = root.AddComponent<engine::ui::Button>();
        // Created without an art name because the bubble sprite comes from its own function on the
        // next line.
        engine::ui::Image& bubble = ui.Picture("Background", root, Place::Fill(), "");
        bubble.SetSprite(BubbleSprite(ui.runtime()));
        button.SetTargetGraphic(&bubble);
        // A card starts out unpressable; whoever fills it in has to enable the button for a level
        // that can be played.
        button.SetInteractable(false);
        // Dark ink on the pale bubble (a locked level's number is greyed by the controller).
        ui.Label("Number", root, Place::At(kCentre, {0.f, 3.f}, {36.f, 22.f}), "1", 15, Alignment::MiddleCenter, kInk);
        // Each pass adds a slot and then its star, which gives the alternating indices 2/3, 4/5
        // and 6/7. The positions come out as (-10, -10), (0, -12) and (10, -10), a shallow arc
        // with the middle star lowest.
        for (int i = 0; i < 3; ++i) {
            const Vec2 at{-10.f + 10.f * static_cast<float>(i), i == 1 ? -12.f : -10.f};
            ui.Picture("Slot" + std::to_string(i + 1), root, Place::At(kCentre, at, {11.f, 11.f}), "star_empty")
                .SetRaycastTarget(false);
            engine::ui::Image& star =
                ui.Picture("Star" + std::to_string(i + 1), root, Place::At(kCentre, at, {11.f, 11.f}), "star_full");
            star.SetRaycastTarget(false);
            // The star has the same place and size as its slot and is created after it, so
            // activating it is enough to cover the empty one.
            star.gameObject().SetActive(false);
        }
        AddBubbleAnimator(ui.runtime(), bubble.gameObject());
    });
}

engine::Template KeyBadgeTemplate(engine::Runtime& runtime) {
    return ElementTemplate(runtime, "LevelKeyLocked",
                           [](UiBuilder& ui, GameObject& root, engine::ui::RectTransform& rect) {
                               // In the card's upper right corner, clear of the number's digits.
                               rect.SetAnchors(kTopRight, kTopRight);
                               // The 18-unit badge is centred 5 units inside the corner, so it
                               // sticks out 4 units past the top and right edges.
                               rect.SetAnchoredPosition({-5.f, -5.f});
                               rect.SetSizeDelta({18.f, 18.f});
                               auto& image = root.AddComponent<engine::ui::Image>();
                               image.SetSprite(ArtSprite(ui.runtime(), "icon_key", 100.f));
                               image.SetRaycastTarget(false);
                           });
}

// Lives only for the statement that calls Build(), while the widgets and their listeners stay. A
// listener must therefore never capture `this` or a member; the lambdas here hold engine::Ref
// handles and check them on each call, since the target may have been destroyed by then.
class LevelSelectionCanvas {
public:
    LevelSelectionCanvas(engine::Runtime& runtime, LevelSelectionController& controller)
        : ui_(runtime), controller_(controller) {
        ui_.SetOutlineDistance(kOutlineDistance);
    }

    // Siblings created later lie over earlier ones, so the hint and the unlock dialog come last to
    // cover the bar and the board.
    void Build() {
        engine::ui::RectTransform& root = engine::ui::RectTransform::Create(ui_.runtime(), "Canvas", nullptr);
        root.gameObject().AddComponent<engine::ui::Canvas>().SetReferenceResolution(kReference);
        GameObject& canvas = root.gameObject();
        TopBar(canvas);
        Board(canvas);
        NotEnoughKeysPanel(canvas);
        UnlockPanel(canvas);
    }

private:
    void TopBar(GameObject& canvas) {
        ui_.IconButton("HomeButton", canvas, Place::At(kTopLeft, {26.f, -26.f}, {38.f, 38.f}), "icon_home", 24.f,
                       Call(controller_, &LevelSelectionController::LoadHome));

        GameObject& stars =
            ui_.Picture("TotalStars", canvas, Place::At(kTopRight, {-56.f, -24.f}, {86.f, 32.f}), "button_wide")
                .gameObject();
        ui_.Picture("Star", stars, Place::At(kLeft, {18.f, 0.f}, {24.f, 24.f}), "star_full").SetRaycastTarget(false);
        // The controller keeps this reference and writes the real total into it; "0" is only what
        // the label is created with.
        controller_.totalStarsText.Reset(
            &ui_.Label("Count", stars, Place::At(kRight, {-30.f, 0.f}, {50.f, 28.f}), "0", 16));

        // The keys plate spans 107 to 193 units from the right edge and the stars plate 13 to 99,
        // which leaves a gap of 8 between them. Widening either one uses up that gap.
        GameObject& keys =
            ui_.Picture("TotalKeys", canvas, Place::At(kTopRight, {-150.f, -24.f}, {86.f, 32.f}), "button_wide")
                .gameObject();
        ui_.Picture("Key", keys, Place::At(kLeft, {18.f, 0.f}, {24.f, 24.f}), "icon_key").SetRaycastTarget(false);
        controller_.totalKeysText.Reset(
            &ui_.Label("Count", keys, Place::At(kRight, {-30.f, 0.f}, {50.f, 28.f}), "0", 16));
    }

    // A vertical scroll view over `size` whose content is returned.
    engine::ui::RectTransform& ScrollList(GameObject& parent, const std::string& name, const Place& place,
                                          engine::ui::ScrollView*& view) {
        // This rectangle is the fixed window. The content created below moves inside it, and
        // `view` is an output that hands the scroll component back to the caller.
        engine::ui::RectTransform& viewport = ui_.Rect(name, parent, place);
        engine::ui::ScrollView& scroll = viewport.gameObject().AddComponent<engine::ui::ScrollView>();
        scroll.horizontal = false;
        // An invisible plate catches the drags between the cards.
        ui_.Picture("DragArea", viewport.gameObject(), Place::Fill(), "", {1.f, 1.f, 1.f, 0.f});
        // Created after the drag plate so that cards inside the content lie above it and get their
        // presses first. It starts at the window's size, and the caller may resize it.
        engine::ui::RectTransform& content =
            ui_.Rect(name + "Content", viewport.gameObject(), Place::At(kTop, {}, {place.size.x, place.size.y}));
        // With the pivot on the top edge and a zero offset, the content's top lines up with the
        // window's top, and added height extends downwards. A centred pivot would push the first
        // rows out above the window.
        content.SetPivot({0.5f, 1.f});
        scroll.SetContent(&content);
        view = &scroll;
        return content;
    }

    void Board(GameObject& canvas) {
        // On the right, leaving the playground on the left in view.
        engine::ui::RectTransform& board = ui_.Rect("Board", canvas, Place::At(kCentre, {95.f, -14.f}, kPanelSize));
        // The container is twice as wide as the board, so without this mask the panel that is not
        // in use would be drawn beside it.
        board.gameObject().AddComponent<engine::ui::RectMask>();
        // The panels' centres are at -135 and +135 in the container. With the container at x 135
        // the worlds panel fills the window, at -135 the levels panel does. It starts at the
        // controller's worlds position.
        engine::ui::RectTransform& container =
            ui_.Rect("ScrollViewContainer", board.gameObject(),
                     Place::At(kCentre, controller_.targetPositionWorlds, {2.f * kPanelSize.x, kPanelSize.y}));
        controller_.scrollViewContainer.Reset(&container);

        // The worlds panel, on the left half.
        GameObject& worlds =
            ui_.Rect("WorldsPanel", container.gameObject(), Place::At(kCentre, {-kPanelSize.x * 0.5f, 0.f}, kPanelSize))
                .gameObject();
        engine::ui::ScrollView* worldsScroll = nullptr;
        engine::ui::RectTransform& worldList =
            ScrollList(worlds, "Worlds", Place::At(kCentre, {}, kPanelSize), worldsScroll);
        // Narrows the content to the card width and makes it one card step high.
        worldList.SetSizeDelta({kWorldCardSize.x, LevelSelectionController::kWorldCardHeight});
        auto& layout = worldList.gameObject().AddComponent<engine::ui::VerticalLayout>();
        // Card height plus spacing equals kWorldCardHeight, so cards repeat at exactly the step
        // the controller works with. A change to the card's height is absorbed by the spacing as
        // long as it stays below that step.
        layout.spacing = LevelSelectionController::kWorldCardHeight - kWorldCardSize.y;
        layout.stretchWidth = false;
        layout.childAlignment = Alignment::UpperCenter;
        controller_.worldsContainer.Reset(&worldList.gameObject());
        engine::Ref<LevelSelectionController> self(&controller_);
        worldsScroll->onValueChanged.AddListener([self](Vec2 value) {
            if (LevelSelectionController* c = self.Get()) c->WorldsScrollChange(value);
        });
        // The arrow points left in its own frame: turned 90 it points down
        // (more worlds below), -90 up.
        GameObject& arrow =
            ui_.Rect("MoreWorlds", worlds, Place::At({1.f, 0.f}, {-12.f, 22.f}, {18.f, 18.f})).gameObject();
        engine::ui::Image& arrowPicture = ui_.Picture("Picture", arrow, Place::Fill(), "arrow");
        arrowPicture.SetRaycastTarget(false);
        // The picture is turned inside its holder so that it points left in the holder's frame.
        // Turning only the holder then switches between down and up, and this inner rotation must
        // stay as it is.
        arrowPicture.gameObject().transform().SetLocalRotation(90.f);
        arrow.transform().SetLocalRotation(90.f);
        controller_.moreWorlds.Reset(&arrow);

        // The levels panel, on the right half.
        GameObject& levels =
            ui_.Rect("LevelsPanel", container.gameObject(), Place::At(kCentre, {kPanelSize.x * 0.5f, 0.f}, kPanelSize))
                .gameObject();
        ui_.Card(levels, Place::Fill()).GetComponent<engine::ui::Image>()->SetRaycastTarget(false);
        ui_.IconButton("BackButton", levels, Place::At(kTopLeft, {20.f, -20.f}, {30.f, 30.f}), "icon_back", 18.f,
                       Call(controller_, &LevelSelectionController::BackButtonToWorldsPanel));
        ui_.Bilingual("Title", levels, Place::At(kTop, {0.f, -20.f}, {180.f, 26.f}), "Niveles", "Levels", 17,
                      Alignment::MiddleCenter, kInk);
        engine::ui::ScrollView* levelsScroll = nullptr;
        // The window spans 11 to 177 units above the card's bottom edge. The title begins at 185,
        // so scrolled cards are at least 8 units clear of it.
        engine::ui::RectTransform& levelList =
            ScrollList(levels, "Levels", Place::At({0.5f, 0.f}, {0.f, 94.f}, kLevelGridSize), levelsScroll);
        (void)levelsScroll;
        auto& grid = levelList.gameObject().AddComponent<engine::ui::GridLayout>();
        grid.cellSize = kLevelCardSize;
        grid.spacing = kLevelCardSpacing;
        grid.columns = 5;
        grid.fitHeight = true;
        grid.childAlignment = Alignment::UpperCenter;
        controller_.levelsContainer.Reset(&levelList.gameObject());
    }

    // Grows, holds for a moment and shrinks away.
    void NotEnoughKeysPanel(GameObject& canvas) {
        // The hint over a locked card: what opens it (the controller sets the text).
        GameObject& holder = ui_.Rect("NotEnoughKeysPanel", canvas, Place::At(kCentre, {}, {250.f, 96.f})).gameObject();
        GameObject& card = ui_.Card(holder, Place::Fill());
        // It lies over the card it explains: presses go through to the card.
        if (auto* picture = card.GetComponent<engine::ui::Image>()) picture->SetRaycastTarget(false);
        ui_.Picture("Key", card, Place::At(kLeft, {30.f, 0.f}, {36.f, 36.f}), "icon_lock").SetRaycastTarget(false);
        ui_.Bilingual("Text", card, Place::At(kCentre, {22.f, 0.f}, {186.f, 80.f}), "Necesitas una llave",
                      "You need a key", 14, Alignment::MiddleCenter, kInk)
            .SetWrap(true);
        // The hint is hidden by scale, not by deactivating its object, so the controller can play
        // the state directly on this animator.
        engine::Animator& animator = holder.AddComponent<engine::Animator>();
        using engine::AnimationTrack;
        animator.AddState(
            {.name = "Hidden", .tracks = {AnimationTrack::Scale("", {{0.f, {0.f, 0.f, 1.f}}})}, .loop = false});
        // Pops up to 1.1 in 0.15 s, settles at 1 by 0.25, holds until 1.6 and is gone by 1.8. It
        // does not loop, so the last key leaves the hint at zero scale, ready to be played again.
        animator.AddState({.name = LevelSelectionController::kNotEnoughKeysState,
                           .tracks = {AnimationTrack::Scale("", {{0.f, {0.f, 0.f, 1.f}},
                                                                 {0.15f, {1.1f, 1.1f, 1.f}},
                                                                 {0.25f, {1.f, 1.f, 1.f}},
                                                                 {1.6f, {1.f, 1.f, 1.f}},
                                                                 {1.8f, {0.f, 0.f, 1.f}}})},
                           .loop = false});
        // Keeps the hint unseen even before the animator has applied its first state.
        holder.transform().SetLocalScale({0.f, 0.f, 1.f});
        controller_.notEnoughKeysPanel.Reset(&animator);
    }

    void UnlockPanel(GameObject& canvas) {
        GameObject& panel = ui_.Panel("UnlockLevelPanel", canvas);
        ui_.Backdrop(panel);
        GameObject& card = ui_.Card(panel, Place::At(kCentre, {}, {240.f, 170.f}));
        ui_.Bilingual("Title", card, Place::At(kTop, {0.f, -28.f}, {220.f, 40.f}), "¿Abrir con una llave?",
                      "Open it with a key?", 17, Alignment::MiddleCenter, kInk);
        ui_.Picture("Key", card, Place::At(kCentre, {0.f, 4.f}, {46.f, 46.f}), "icon_key").SetRaycastTarget(false);
        // Confirm and cancel sit 40 units either side of the centre and are 44 wide, so 36 units
        // separate them.
        engine::ui::Image& confirmPicture =
            ui_.Picture("Confirm", card, Place::At({0.5f, 0.f}, {-40.f, 34.f}, {44.f, 44.f}), "button_round");
        engine::ui::Button& confirm = confirmPicture.gameObject().AddComponent<engine::ui::Button>();
        ui_.Picture("Icon", confirm.gameObject(), Place::At(kCentre, {}, {28.f, 28.f}), "icon_check")
            .SetRaycastTarget(false);
        engine::Ref<LevelSelectionController> self(&controller_);
        engine::Ref<engine::ui::Button> confirmRef(&confirm);
        // The button itself is passed to the controller. Its interactable flag doubles as the sign
        // that an unlock is under way, and the cancel listener below reads it.
        confirm.onClick.AddListener([self, confirmRef] {
            LevelSelectionController* c = self.Get();
            engine::ui::Button* b = confirmRef.Get();
            if (c && b) c->UnlockLevelKey_Button(*b);
        });
        engine::Ref<GameObject> panelRef(&panel);
        ui_.IconButton("Cancel", card, Place::At({0.5f, 0.f}, {40.f, 34.f}, {44.f, 44.f}), "icon_close", 28.f,
                       [self, panelRef, confirmRef] {
                           // While a key is being spent the panel closes by itself.
                           const engine::ui::Button* b = confirmRef.Get();
                           // A disabled confirm button blocks cancelling. If the button no longer
                           // exists, the test does not apply and the panel closes as usual.
                           if (b && !b->interactable()) return;
                           if (LevelSelectionController* c = self.Get()) c->ClickButton();
                           if (GameObject* p = panelRef.Get()) p->SetActive(false);
                       });
        controller_.unlockLevelPanel.Reset(&panel);
    }

    UiBuilder ui_;
    // Besides receiving the button calls, the controller is filled in through this reference: each
    // section resets the handles of the widgets it has just made.
    LevelSelectionController& controller_;
};

}  // namespace

// One entry per table row, in table order, so world number n is entry n - 1. A world whose art is
// not found still gets an entry, with a null picture; dropping it would shift the number of every
// world after it.
std::vector<WorldDataUI> GameWorlds(engine::Runtime& runtime) {
    std::vector<WorldDataUI> worlds;
    for (const WorldRow& row : kWorlds) {
        const std::shared_ptr<engine::Sprite> picture = ArtSprite(runtime, row.card, 100.f);
        worlds.push_back({row.spanishName, row.englishName, picture ? picture->image() : nullptr, row.necessaryStars});
    }
    return worlds;
}

// Only ties the name to the builder function; the scene's objects are created when that function
// is run.
void RegisterLevelSelectionScene(engine::Runtime& runtime) {
    runtime.scenes().Register(scene_names::kLevelSelection, BuildLevelSelectionScene);
}

// The order matters: the canvas reads positions from the controller and writes handles into it, so
// the controller must exist first, and the jump to the levels panel needs the container the canvas
// creates.
void BuildLevelSelectionScene(engine::Runtime& runtime) {
    EnsureLongLivedObjects(runtime);
    BuildSkyOfChosenWorld(runtime, kLevelSelectionCameraX);
    BuildLevelSelectionPlayground(runtime);

    GameObject& controllerObject = runtime.CreateObject("LevelSelectionController");
    LevelSelectionController& controller = controllerObject.AddComponent<LevelSelectionController>();
    // These fields are assigned after AddComponent has returned, so code that runs while the
    // component is being added would still find them empty.
    controller.worldPanelPrefab = WorldCardTemplate(runtime);
    controller.worldPadlockPrefab = PadlockTemplate(runtime);
    controller.levelPanelPrefab = LevelCardTemplate(runtime);
    controller.levelKeyLockedPrefab = KeyBadgeTemplate(runtime);
    controller.worldsDataUI = GameWorlds(runtime);
    controller.keyGrowSfx = SoundClip(runtime, "key_grow");
    controller.lockDownSfx = SoundClip(runtime, "lock_down");
    LevelSelectionCanvas(runtime, controller).Build();
    // The back handler can outlast this function, so it holds a checked handle and not the local
    // reference. The controller's object is passed along as the entry's owner.
    const engine::Ref<LevelSelectionController> selection(&controller);
    runtime.System<engine::ui::BackStack>().Add(controllerObject, back_layers::kScreen, nullptr, [selection] {
        if (LevelSelectionController* c = selection.Get()) c->BackKey();
    });
    // Back from a level, the levels of its world show at once.
    if (runtime.scenes().previousSceneName() == scene_names::kLevel) StartOnLevelsPanel(runtime);
}

// Finds the controller by its object's name, which must match the one used when the scene is
// built. With no game state, controller or container it does nothing and the worlds panel stays in
// view.
void StartOnLevelsPanel(engine::Runtime& runtime) {
    const EstadoJuego* state = EstadoJuego::estadoJuego();
    GameObject* object = runtime.Find("LevelSelectionController");
    LevelSelectionController* controller = object ? object->GetComponent<LevelSelectionController>() : nullptr;
    if (!state || !controller) return;
    // World numbers count from 1. With three worlds, 1 to 3 are accepted, while 0 or 4 leaves the
    // worlds panel showing. The cast keeps the comparison signed.
    if (state->actualWorld < 1 || state->actualWorld > static_cast<int32_t>(controller->worldsDataUI.size())) return;
    if (engine::ui::RectTransform* container = controller->scrollViewContainer.Get()) {
        // Sets the position outright, so there is no slide to watch. It moves only the container
        // and creates no level cards.
        container->SetAnchoredPosition(controller->targetPositionLevels);
    }
}

}  // namespace zb
