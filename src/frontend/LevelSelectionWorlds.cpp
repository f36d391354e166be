// The worlds side of the level selection: world cards, the slide between
// the two panels, the arrow and the ways back.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "frontend/CardChild.h"
#include "frontend/LevelSelectionController.h"
#include "state/EstadoJuego.h"
#include "support/MultiLangTextController.h"
#include "support/SceneNames.h"
#include "support/SoundManager.h"
#include "support/TweenyController.h"

namespace zb {

namespace {

// The second '-'-separated piece of a template name: "Level-2-7" -> "2".
std::string WorldPiece(const std::string& name) {
    // For "Level-2-7" the hyphens are at 5 and 7, so one character is taken from position 6. A
    // name without a hyphen gives an empty piece, and one with a single hyphen gives all that
    // follows it.
    const size_t first = name.find('-');
    if (first == std::string::npos) return {};
    const size_t second = name.find('-', first + 1);
    return name.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

constexpr float kRotateSpeed = 500.f;
constexpr float kArrowDown = -90.f;
constexpr float kArrowUp = 90.f;

}  // namespace

// The pieces are compared as whole text, so world 1 does not pick up templates of world 12, and a
// piece written "02" does not count for world 2.
int32_t LevelSelectionController::CountLevelsOfWorld(const std::vector<engine::Template>& templates, int32_t world) {
    const std::string wanted = std::to_string(world);
    return static_cast<int32_t>(std::count_if(templates.begin(), templates.end(),
                                              [&](const engine::Template& t) { return WorldPiece(t.name) == wanted; }));
}

void LevelSelectionController::Start() {
    if (SoundManager* sound = SoundManager::soundManager()) StartSequence(sound->ChangeMusic(true, kMenuMusicVolume));
    // Must come before SetUpWorlds and SetUpLevels, which count levels from this list; while it is
    // empty every world has zero levels.
    if (const EstadoJuego* state = EstadoJuego::estadoJuego()) resourceLevels = state->resourceLevels;
    ShowKeys();
    SetUpWorldsContainer();
    SetUpWorlds();
    // A scene that starts on the levels panel shows the current world's levels.
    const engine::ui::RectTransform* container = scrollViewContainer.Get();
    // Exact comparison is enough here and in BackKey, because MoveScrollViewContainer ends by
    // writing the target itself rather than a value close to it.
    if (container && container->anchoredPosition() == targetPositionLevels) SetUpLevels();
}

void LevelSelectionController::ShowKeys() {
    const EstadoJuego* state = EstadoJuego::estadoJuego();
    if (engine::ui::Text* keys = totalKeysText.Get()) keys->SetText(std::to_string(state ? state->levelKeys : 0));
}

// On the levels panel, back slides to the worlds; at any other container position it leaves for
// the home scene.
void LevelSelectionController::BackKey() {
    const engine::ui::RectTransform* container = scrollViewContainer.Get();
    if (container && container->anchoredPosition() == targetPositionLevels) {
        BackButtonToWorldsPanel();
    } else {
        LoadHome();
    }
}

engine::Vec2 LevelSelectionController::PointerPosition() const { return runtime().input().PointerPosition(); }

void LevelSelectionController::ClickButton() {
    if (SoundManager* sound = SoundManager::soundManager()) sound->playMenuButton(kMenuClickVolume);
}

void LevelSelectionController::ClearCards(engine::GameObject* container) {
    if (!container) return;
    // A copy of the child list, so the loop does not depend on what destroying a card does to the
    // container's own list.
    const std::vector<engine::GameObject*> cards = container->children();
    for (engine::GameObject* card : cards) {
        // Hidden first, so the old card is out of sight whenever the destruction takes effect,
        // even with new cards added right after.
        card->SetActive(false);
        runtime().Destroy(*card);
    }
}

void LevelSelectionController::SetUpWorldsContainer() {
    engine::GameObject* container = worldsContainer.Get();
    if (!container) return;
    if (auto* rect = engine::ui::RectTransform::Of(*container)) {
        // The container grows with the number of worlds: five entries make it five card heights
        // tall.
        rect->SetHeightKeepingAnchors(kWorldCardHeight * static_cast<float>(worldsDataUI.size()));
    }
}

// Rebuilds the cards from nothing. totalStars has to restart at zero, since each SetUpWorld call
// adds to it and a second visit would otherwise count the same stars twice.
void LevelSelectionController::SetUpWorlds() {
    ClearCards(worldsContainer.Get());
    totalStars = 0;
    // The rising order matters: SetUpWorld compares the running total with the world's price, so
    // the stars of earlier worlds must already be in it.
    for (int32_t index = 1; index <= static_cast<int32_t>(worldsDataUI.size()); ++index) SetUpWorld(index);
    if (engine::ui::Text* text = totalStarsText.Get()) text->SetText(std::to_string(totalStars));
}

// Adds the world's stars to the running total, then makes either a closed card with a padlock and
// price or an open one with its star count. Relies on SetUpWorlds for the reset and for an index
// from 1 to the size of worldsDataUI.
void LevelSelectionController::SetUpWorld(int32_t index) {
    engine::GameObject* container = worldsContainer.Get();
    if (!container || !worldPanelPrefab) {
        engine::Log::Error("the level selection has no worlds container or world card");
        return;
    }
    // Worlds are numbered from 1 and the list from 0, so world 1 reads entry 0.
    const WorldDataUI& world = worldsDataUI[static_cast<size_t>(index - 1)];
    engine::GameObject& card = runtime().Instantiate(*worldPanelPrefab, {.parent = container, .active = true});
    engine::GameObject* starCount = CardChild(card, 1);
    engine::GameObject* picture = CardChild(card, 2);
    if (picture) {
        if (auto* raw = picture->GetComponent<engine::ui::RawImage>()) raw->SetTexture(world.image);
    }

    numLevelsOfWorld = CountLevelsOfWorld(resourceLevels, index);
    numStarsOfWorld = 0;
    if (const EstadoJuego* state = EstadoJuego::estadoJuego()) {
        for (const Level& level : state->levels) {
            if (level.numWorld == index) numStarsOfWorld += level.numStars;
        }
    }
    totalStars += numStarsOfWorld;

    auto* button = card.GetComponent<engine::ui::Button>();
    // The total here covers this world and those before it. With 12 stars in world 1, 5 in world 2
    // and none in world 3, a price of 20 for world 3 compares 17 < 20 and keeps it closed; a price
    // of exactly 17 opens it.
    if (totalStars < world.necessaryStars) {
        if (starCount) starCount->SetActive(false);
        if (picture) {
            if (auto* graphic = picture->GetComponent<engine::ui::Graphic>())
                graphic->SetColor(kClosedWorldTint.ToColor());
        }
        if (worldPadlockPrefab) {
            engine::GameObject& padlock = runtime().Instantiate(*worldPadlockPrefab, {.parent = &card, .active = true});
            if (auto* text = padlock.GetComponentInChildren<engine::ui::Text>(true))
                text->SetText(std::to_string(world.necessaryStars));
        }
        if (button) {
            // Still pressable: a tap says what opens it.
            const engine::Ref<LevelSelectionController> self(this);
            const engine::Ref<engine::GameObject> tapped(&card);
            const int32_t needed = world.necessaryStars;
            // The price is captured by value and the card and controller through references
            // checked at the tap, so the listener does nothing once either is gone.
            button->onClick.AddListener([self, tapped, needed] {
                LevelSelectionController* c = self.Get();
                if (!c || !tapped) return;
                c->ClickButton();
                const std::string stars = std::to_string(needed);
                // Read at the tap and not captured, so the hint shows the finished total over all
                // worlds instead of the partial sum held while this card was being built.
                const std::string have = std::to_string(c->totalStars);
                c->ShowLockHint(*tapped, "Consigue " + stars + " estrellas para abrir este mundo (tienes " + have + ")",
                                "Collect " + stars + " stars to open this world (you have " + have + ")");
            });
        }
        return;
    }
    if (starCount) {
        if (auto* text = starCount->GetComponentInChildren<engine::ui::Text>(true)) {
            // Three stars per level is the most a world can give: 20 stars over 12 levels reads
            // "20/36".
            text->SetText(std::to_string(numStarsOfWorld) + "/" + std::to_string(3 * numLevelsOfWorld));
        }
    }
    if (button) {
        engine::Ref<LevelSelectionController> self(this);
        button->onClick.AddListener([self, index] {
            if (LevelSelectionController* c = self.Get()) c->SelectWorld(c->PointerPosition(), index);
        });
    }
}

// Used for closed worlds and for key levels alike. If one of the rectangles is missing, the hint
// still plays, only at the place it had before.
void LevelSelectionController::ShowLockHint(const engine::GameObject& card, const std::string& spanish,
                                            const std::string& english) {
    engine::Animator* hint = notEnoughKeysPanel.Get();
    if (!hint) return;
    engine::GameObject& holder = hint->gameObject();
    if (auto* line = holder.GetComponentInChildren<MultiLangTextController>(true)) line->UpdateMLTexts(spanish, english);
    // Over the tapped card: its screen centre in the hint's parent's units.
    const engine::ui::RectTransform* cardRect = engine::ui::RectTransform::Of(card);
    engine::ui::RectTransform* hintRect = engine::ui::RectTransform::Of(holder);
    const engine::GameObject* parent = holder.parent();
    const engine::ui::RectTransform* parentRect = parent ? engine::ui::RectTransform::Of(*parent) : nullptr;
    if (cardRect && hintRect && parentRect && parentRect->size().x > 0.f) {
        const engine::Rect area = parentRect->placement().screenBounds;
        // Screen pixels become the parent's units. A parent 1080 units wide covering 540 pixels
        // gives 2 units per pixel, so a card centred 100 pixels right of the parent's centre puts
        // the hint at x = 200. The offset is taken from the parent's centre, which suits a hint
        // anchored there.
        const float unitsPerPixel = parentRect->size().x / area.width;
        hintRect->SetAnchoredPosition((cardRect->placement().screenBounds.Center() - area.Center()) * unitsPerPixel);
    }
    holder.SetActive(true);
    hint->Play(kNotEnoughKeysState);
}

// buttonLocked goes up here and comes down at the end of MoveScrollViewContainer, so taps on other
// worlds are ignored through the click delay and the slide.
void LevelSelectionController::SelectWorld(engine::Vec2 mousePos, int32_t index) {
    if (buttonLocked) return;
    buttonLocked = true;
    // Must precede SetUpLevels, which takes the world to draw from the game state.
    if (EstadoJuego* state = EstadoJuego::estadoJuego()) state->ChooseWorld(index);
    ClearCards(levelsContainer.Get());
    SetUpLevels();
    StartSequence(ChangePanelEffect(targetPositionLevels, mousePos));
}

engine::Sequence LevelSelectionController::ChangePanelEffect(engine::Vec2 targetPosition, engine::Vec2 mousePos) {
    (void)targetPosition;
    (void)mousePos;
    co_await engine::Wait::Seconds(0.1f);
    ClickButton();
    co_await engine::Wait::Seconds(0.6f);
    // The slide runs as a sequence of its own, about 0.7 seconds after the tap, and it is the
    // slide that releases buttonLocked.
    StartSequence(MoveScrollViewContainer(targetPositionLevels));
}

// Moves the container in a straight line at constant speed, one step per frame, then resets the
// list and lets buttons work again.
engine::Sequence LevelSelectionController::MoveScrollViewContainer(engine::Vec2 targetPosition) {
    for (;;) {
        // Fetched anew each frame, since the object may be destroyed while the sequence waits.
        engine::ui::RectTransform* container = scrollViewContainer.Get();
        if (!container) co_return;
        const engine::Vec2 current = container->anchoredPosition();
        if (current == targetPosition) break;
        const engine::Vec2 toGo = targetPosition - current;
        const float distance = toGo.Length();
        const float step = scrollMovementSpeed * runtime().time().deltaTime;
        // At speed 2000 and a frame of 0.02 seconds the step is 40: from 100 units away it covers
        // 40 / 100 of the way, from 30 away it lands on the target. Without that last case it
        // would overshoot and the equality test that ends the loop might never hold. The distance
        // is not zero here, as that test has already passed.
        container->SetAnchoredPosition(step >= distance ? targetPosition : current + toGo * (step / distance));
        co_await engine::Wait::NextFrame();
    }
    ResetScroll(targetPosition);
    buttonLocked = false;
}

// Acts only on arrival at the worlds panel, when the levels list is off to the side and its jump
// to the top goes unnoticed.
void LevelSelectionController::ResetScroll(engine::Vec2 targetPosition) {
    if (targetPosition != targetPositionWorlds) return;
    engine::GameObject* levels = levelsContainer.Get();
    if (!levels) return;
    if (engine::GameObject* parent = levels->parent()) {
        // The scroll view is the viewport holding the levels list.
        for (engine::GameObject* node = parent; node; node = node->parent()) {
            if (auto* scroll = node->GetComponent<engine::ui::ScrollView>()) {
                // Stopped before the list is moved, so that leftover scrolling does not carry it
                // away from the top again.
                scroll->StopMovement();
                break;
            }
        }
    }
    // Back to the top of the list for the next world.
    if (auto* rect = engine::ui::RectTransform::Of(*levels))
        rect->SetAnchoredPosition({rect->anchoredPosition().x, 0.f});
}

void LevelSelectionController::BackButtonToWorldsPanel() {
    if (buttonLocked) return;
    buttonLocked = true;
    // Redrawn before the slide begins, so the cards that come into view already carry the current
    // stars and locks.
    SetUpWorlds();
    ClickButton();
    StartSequence(MoveScrollViewContainer(targetPositionWorlds));
}

// The arrow turns only at the two ends of the scroll range: below 0.001 it goes to -90 degrees, at
// exactly 1 to 90. Values between leave it as it is, and so does any scrolling while a panel
// change holds buttonLocked.
void LevelSelectionController::WorldsScrollChange(engine::Vec2 value) {
    if (buttonLocked) return;
    engine::GameObject* arrow = moreWorlds.Get();
    if (!arrow) return;
    const engine::Vec3 angles = arrow->transform().localEulerAngles();
    float target = 0.f;
    if (value.y < 0.001f) {
        const float z = angles.z;
        // -90 and 270 are the same rotation, and the angle may be reported either way; without
        // both tests, each further scroll event near the end would start another turn.
        if (z == kArrowDown || z == 270.f) return;
        target = kArrowDown;
    } else if (value.y == 1.f) {
        target = kArrowUp;
    } else {
        return;
    }
    StartSequence(TweenyController::RotateEffectFromCode(*arrow, angles, {angles.x, angles.y, target}, kRotateSpeed));
}

void LevelSelectionController::LoadHome() {
    ClickButton();
    runtime().scenes().LoadScene(scene_names::kHome);
}

}  // namespace zb
