/*
 * Builds the key panel as two overlapping pages, the fragments and the whole key, with a close
 * button over both, and wires it to a LevelKeysController. The controller is made first, on its
 * own object, so the controls can bind to it; it then receives the fragment pictures, the extra
 * button, the panel, the burst and the sounds. Pages are found by child index, so the creation
 * order of fragments, whole key and close button must not change. The back key runs the close
 * button's own handler, which keeps a single closing path.
 */
#include "scenes/KeyPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/BackStack.h"
#include "engine/ui/Button.h"
#include "frontend/LevelKeysController.h"
#include "level/ScoreBombBurst.h"
#include "scenes/templates/SoundClips.h"
#include "support/ADestruir.h"
#include "support/ArtSprites.h"
#include "support/BackLayers.h"
#include "support/UiBuilder.h"

namespace zb {

namespace {

using namespace canvas_terms;

// The burst shown on a fragment as it lights: the explosion frames, then gone.
engine::Template FragmentBurst(engine::Runtime& runtime) {
    engine::Template burst;
    burst.name = "KeyPartGot";
    // The lambda runs at each spawn and holds the runtime by reference, so the runtime must
    // outlive the template stored in the controller.
    burst.build = [&runtime](GameObject& root) {
        auto& rect = root.AddComponent<engine::ui::RectTransform>();
        rect.SetSizeDelta({170.f, 170.f});
        // No sprite is set here: the pictures are in the ScoreBombBurst list below, in playing
        // order. The burst lies over a fragment, so it takes no pointer hits.
        root.AddComponent<engine::ui::Image>().SetRaycastTarget(false);
        auto& frames = root.AddComponent<ScoreBombBurst>();
        for (int i = 0; i < 8; ++i) frames.frames.push_back(ArtSprite(runtime, "explosion" + std::to_string(i), 100.f));
        root.AddComponent<ADestruir>().lifeTime = 1.f;
    };
    return burst;
}

}  // namespace

LevelKeysController& BuildKeyPanel(engine::Runtime& runtime, GameObject& canvas) {
    UiBuilder ui(runtime);

    LevelKeysController& keys = runtime.CreateObject("LevelKeys", &canvas).AddComponent<LevelKeysController>();
    const engine::Ref<LevelKeysController> target(&keys);
    // Turns a controller method into a press handler that does nothing once the controller is
    // gone. It captures the reference by value, so the handler stays valid after this function
    // returns.
    const auto call = [target](void (LevelKeysController::*operation)()) {
        return [target, operation] {
            if (LevelKeysController* k = target.Get()) (k->*operation)();
        };
    };

    GameObject& panel = ui.Rect("KeyPanel", canvas, Place::Fill()).gameObject();
    // Child 0: the fragments.
    GameObject& fragments = ui.Rect("Fragments", panel, Place::Fill()).gameObject();
    ui.Picture("Backdrop", fragments, Place::Fill(), "", kDim);
    GameObject& card = ui.Picture("Card", fragments, Place::At(kCentre, {}, {640.f, 440.f}), "panel").gameObject();
    ui.Bilingual("Title", card, Place::At(kTop, {0.f, -55.f}, {580.f, 60.f}), "Fragmentos de llave", "Key fragments",
                 40, Alignment::MiddleCenter, kInk);
    // Narrower than the card's inner frame, so that a long line breaks in two
    // rather than running into the frame.
    ui.Bilingual("Subtitle", card, Place::At(kTop, {0.f, -110.f}, {480.f, 56.f}),
                 "Juega tres días seguidos para conseguir una llave", "Play three days in a row to get a key", 22,
                 Alignment::MiddleCenter, kInk, false)
        .SetWrap(true);
    // The pieces are offset by -36, 0 and 36 units for indices 0, 1 and 2. They start dark and go
    // into keyPartImages in index order, so position i in the list is the picture of part i.
    for (int i = 0; i < LevelKeysController::kFragmentsPerKey; ++i) {
        engine::ui::Image& part =
            ui.Picture("KeyPart" + std::to_string(i), card,
                       // The three pieces of one key, drawn apart a little.
                       Place::At(kCentre, {-36.f + 36.f * static_cast<float>(i), 10.f}, {260.f, 260.f}),
                       "icon_key_part" + std::to_string(i), LevelKeysController::kDarkFragment);
        part.SetRaycastTarget(false);
        keys.keyPartImages.emplace_back(&part);
    }
    engine::ui::Button& extra = ui.Press("ExtraFragment", card, Place::At(kCentre, {0.f, -140.f}, {260.f, 90.f}),
                                         "button_wide", call(&LevelKeysController::RequestExtraFragment));
    ui.Picture("Icon", extra.gameObject(), Place::At({0.f, 0.5f}, {50.f, 0.f}, {56.f, 56.f}), "icon_video")
        .SetRaycastTarget(false);
    ui.Bilingual("Caption", extra.gameObject(), Place::At(kCentre, {30.f, 0.f}, {170.f, 60.f}), "+1 fragmento",
                 "+1 fragment", 24)
        .SetRaycastTarget(false);
    // The controller keeps the button too, so it can change its state as well as answer its press.
    keys.extraButton.Reset(&extra);

    // Child 1: the whole key; its child 2 is the key picture.
    GameObject& wholeKey = ui.Rect("WholeKey", panel, Place::Fill()).gameObject();
    ui.Picture("Backdrop", wholeKey, Place::Fill(), "", kDim);
    ui.Bilingual("Title", wholeKey, Place::At(kCentre, {0.f, 170.f}, {700.f, 70.f}), "¡Nueva llave!", "New key!", 54);
    ui.Picture("Key", wholeKey, Place::At(kCentre, {0.f, -10.f}, {260.f, 260.f}), "icon_key").SetRaycastTarget(false);
    // Only the fragments page is active at first; the close handler below returns the panel to
    // this state.
    wholeKey.SetActive(false);

    // The close control: darkens the fragments for the next opening and hides the panel.
    const engine::Ref<GameObject> panelRef(&panel);
    // The controller goes first, while the panel is still active. The handler then puts the
    // fragments page back and hides the whole key, so a panel closed on the "New key!" page opens
    // on the fragments next time.
    ui.Press("Close", panel, Place::At(kTopRight, {-70.f, -70.f}, {96.f, 96.f}), "button_round", [target, panelRef] {
        if (LevelKeysController* k = target.Get()) k->CloseKeyPanel();
        if (GameObject* p = panelRef.Get()) {
            if (GameObject* f = p->GetChild(0)) f->SetActive(true);
            if (GameObject* w = p->GetChild(1)) w->SetActive(false);
            p->SetActive(false);
        }
    });
    // Child 2 is the close button just made. A new child placed before it would shift the index
    // and send this icon, and the back key below, to another object.
    if (GameObject* close = panel.GetChild(2)) {
        ui.Picture("Icon", *close, Place::At(kCentre, {}, {60.f, 60.f}), "icon_close").SetRaycastTarget(false);
    }
    panel.SetActive(false);

    // The back key closes the panel as its close control does, and stops
    // the check's animation, as the key does everywhere on the home screen.
    if (GameObject* close = panel.GetChild(2)) {
        const engine::Ref<engine::ui::Button> closeButton(close->GetComponent<engine::ui::Button>());
        // The test lets the back key pass this entry by while the panel is hidden; an empty
        // reference counts as closed.
        runtime.System<engine::ui::BackStack>().Add(
            panel, back_layers::kPanel, [panelRef] { return panelRef && panelRef->activeInHierarchy(); },
            [target, closeButton] {
                // The sequences stop before the close handler runs, so none is left to go on
                // changing the panel after it has been put back for the next opening.
                if (LevelKeysController* k = target.Get()) k->StopAllSequences();
                if (engine::ui::Button* b = closeButton.Get()) b->onClick.Invoke();
            });
    }

    keys.keyPanel.Reset(&panel);
    keys.gotEffect = FragmentBurst(runtime);
    keys.keyPartSfx = SoundClip(runtime, "key_part");
    keys.keyFullSfx = SoundClip(runtime, "key_full");
    keys.keyFullSfx2 = SoundClip(runtime, "key_full_shimmer");
    // The caller needs the controller to add the menu's key total label and to open the panel from
    // the key button.
    return keys;
}

}  // namespace zb
