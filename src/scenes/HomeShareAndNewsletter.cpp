/*
 * Builds the home canvas's sharing and newsletter features and the notice for a page that did not
 * open. One "HomeServices" object carries the three service components; it stands beside the
 * panels, so hiding a panel does not switch them off. Each helper first adds its component, then
 * makes the widgets whose presses call it, and gives it references to the widgets it has to show
 * or read. The press handlers never hold the local UiBuilder, which is gone when the build ends.
 */
#include "scenes/HomeShareAndNewsletter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/BackStack.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Text.h"
#include "services/NewsletterController.h"
#include "services/PageOpeningNotice.h"
#include "services/ShareController.h"
#include "support/BackLayers.h"
#include "support/MultiLangTextController.h"
#include "support/SoundManager.h"
#include "support/UiBuilder.h"
#include <functional>
#include <memory>

namespace zb {

namespace {

using namespace canvas_terms;

constexpr Color kFieldColour{1.f, 1.f, 1.f, 0.92f};
constexpr Color kHintColour{0.45f, 0.42f, 0.4f, 1.f};
constexpr Vec2 kFieldSize{520.f, 70.f};
constexpr float kFieldBorder = 3.f;   // the dark frame around the field
constexpr float kFieldPadding = 18.f;  // from the field's edges to the typing
constexpr float kCaretRoom = 14.f;     // the caret's place before the hint
constexpr float kMenuClickVolume = 0.7f;

// Returns a press handler that clicks and then shows or hides the panel, so opening and closing
// share one piece of code. The click is skipped when there is no sound manager, and the panel is
// reached through a reference that may have become empty by the time of the press.
std::function<void()> Show(GameObject& panel, bool shown) {
    engine::Ref<GameObject> target(&panel);
    return [target, shown] {
        if (SoundManager* sound = SoundManager::soundManager()) sound->playMenuButton(kMenuClickVolume);
        if (GameObject* p = target.Get()) p->SetActive(shown);
    };
}

// The controller is added before the widgets because both the share button and the notice's e-mail
// button bind to it.
void ShareButton(UiBuilder& ui, GameObject& canvas, GameObject& services) {
    ShareController& share = services.AddComponent<ShareController>();
    ui.IconButton("ShareButton", canvas, Place::At(kTopRight, {-70.f, -70.f}, {96.f, 96.f}), "icon_share", 58.f,
                  Call(share, &ShareController::OnAndroidTextSharingClick));

    // The desktop's notice: the text is on the clipboard; e-mail it?
    GameObject& notice = ui.Rect("CopiedNotice", canvas, Place::At(kTop, {0.f, -250.f}, {560.f, 120.f})).gameObject();
    ui.Picture("Card", notice, Place::Fill(), "panel");
    ui.Bilingual("Text", notice, Place::At({0.f, 0.5f}, {225.f, 0.f}, {410.f, 100.f}),
                 "Texto copiado: pégalo donde quieras", "Copied: paste it anywhere you like", 24,
                 Alignment::MiddleCenter, kInk);
    ui.IconButton("EmailButton", notice, Place::At({1.f, 0.5f}, {-70.f, 0.f}, {90.f, 90.f}), "icon_mail", 54.f,
                  Call(share, &ShareController::SendByEmail));
    // The notice starts hidden, and the controller is given the reference it needs to bring it up.
    notice.SetActive(false);
    share.copiedNotice.Reset(&notice);
}

// The sign that a page the player asked for did not open in a browser.
void NoBrowserNotice(UiBuilder& ui, GameObject& canvas, GameObject& services) {
    PageOpeningNotice& opening = services.AddComponent<PageOpeningNotice>();
    // This has the same place and size as the "copied" notice, so the two would cover each other
    // if both were up.
    GameObject& notice = ui.Rect("NoBrowserNotice", canvas, Place::At(kTop, {0.f, -250.f}, {560.f, 120.f})).gameObject();
    ui.Picture("Card", notice, Place::Fill(), "panel");
    ui.Bilingual("Text", notice, Place::At(kCentre, {}, {480.f, 100.f}), "No se pudo abrir el navegador",
                 "No browser could open the page", 24, Alignment::MiddleCenter, kInk);
    notice.SetActive(false);
    opening.notice.Reset(&notice);
}

void NewsletterPanel(UiBuilder& ui, GameObject& canvas, GameObject& services) {
    NewsletterController& newsletter = services.AddComponent<NewsletterController>();
    // The button comes first, under the panel; what it does is known once
    // the panel and its field are built.
    auto open = std::make_shared<std::function<void()>>();
    // The handler shares ownership of a function that is still empty here and is filled in further
    // down. It looks the function up at each press, so it sees the later assignment, and the test
    // covers a press while it is empty. The function does not capture its own shared pointer, so
    // no ownership cycle keeps it alive.
    ui.IconButton("NewsletterButton", canvas, Place::At(kTopRight, {-180.f, -70.f}, {96.f, 96.f}), "icon_mail", 58.f,
                  [open] {
                      if (*open) (*open)();
                  });
    GameObject& panel = ui.Panel("NewsletterPanel", canvas);
    ui.Backdrop(panel);
    GameObject& card = ui.Card(panel, Place::At(kCentre, {}, {640.f, 380.f}));
    ui.Bilingual("Title", card, Place::At(kTop, {0.f, -70.f}, {580.f, 70.f}), "Noticias de nuestros juegos",
                 "News of our games", 38, Alignment::MiddleCenter, kInk);

    // The address field: a white box in a dark frame, the typing from its
    // left edge after a caret, the hint beside the caret while it is empty.
    ui.Picture("EmailFrame", card, Place::At(kCentre, {0.f, 10.f}, kFieldSize + Vec2{2.f, 2.f} * kFieldBorder), "",
               kInk)
        .SetRaycastTarget(false);
    // The field is drawn over the frame made just before it. The frame is 3 units larger on each
    // side, 526 by 76 against 520 by 70, and that rim is what stays visible.
    engine::ui::Image& box = ui.Picture("EmailField", card, Place::At(kCentre, {0.f, 10.f}, kFieldSize), "", kFieldColour);
    // The typed text does not wrap, so a long address can grow wider than the box; the mask cuts
    // it off at the edges.
    box.gameObject().AddComponent<engine::ui::RectMask>();
    engine::ui::InputField& field = box.gameObject().AddComponent<engine::ui::InputField>();
    field.characterLimit = 254;  // the longest e-mail address
    // Padding is taken from the width alone: 520 - 2 x 18 leaves 484 units for the typing. The
    // hint gives up another 14 for the caret and gets 470.
    const Vec2 inside = kFieldSize - Vec2{2.f * kFieldPadding, 0.f};
    engine::ui::Text& typed =
        ui.Label("Typed", box.gameObject(), Place::At(kCentre, {}, inside), "", 28, Alignment::MiddleLeft, kInk, false);
    typed.SetWrap(false);
    MultiLangText& hint =
        ui.Bilingual("Hint", box.gameObject(), Place::At(kCentre, {kCaretRoom, 0.f}, inside - Vec2{kCaretRoom, 0.f}),
                     "tu correo electrónico", "your e-mail address", 26, Alignment::MiddleLeft, kHintColour, false);
    field.SetTextComponent(&typed);
    field.SetPlaceholder(&hint);
    // Opening the form puts the keyboard on the field, its caret blinking.
    engine::Ref<engine::ui::InputField> fieldRef(&field);
    *open = [show = Show(panel, true), fieldRef] {
        // The panel is switched on first, so that the focus goes to a field that is already
        // active.
        show();
        if (engine::ui::InputField* f = fieldRef.Get()) f->runtime().System<engine::ui::UiSystem>().Focus(f);
    };
    // The controller gets the field before the listener below is added, so SetEmail can read the
    // text from it; that is why the listener ignores the string it receives.
    newsletter.inputEmail.Reset(&field);
    engine::Ref<NewsletterController> target(&newsletter);
    field.onValueChanged.AddListener([target](const std::string&) {
        if (NewsletterController* n = target.Get()) n->SetEmail();
    });

    // What became of the last press, under the field; hidden until then.
    MultiLangText& status = ui.Bilingual("Status", card, Place::At(kCentre, {0.f, -42.f}, {580.f, 40.f}), "Enviando…",
                                         "Sending…", 22, Alignment::MiddleCenter, kInk, false);
    status.gameObject().SetActive(false);
    // The controller works with the component that handles the label's two languages, not with the
    // bare text, so it is looked up on the label's object.
    newsletter.statusText.Reset(status.gameObject().GetComponent<MultiLangTextController>());
    engine::ui::Button& subscribe =
        ui.Press("Subscribe", card, Place::At(kCentre, {-60.f, -110.f}, {260.f, 80.f}), "button_wide",
                 Call(newsletter, &NewsletterController::NewsletterSubscriptionButton));
    ui.Bilingual("Label", subscribe.gameObject(), Place::Fill(), "Suscribirme", "Subscribe", 30);
    engine::ui::Button& close = ui.IconButton("Close", card, Place::At(kCentre, {150.f, -110.f}, {80.f, 80.f}),
                                              "icon_close", 48.f, Show(panel, false));
    // The close button is registered along with the panel, so the back key can close the form
    // before it reaches the menu's own action.
    ui.runtime().System<engine::ui::BackStack>().AddPanel(panel, back_layers::kForm, close);
}

}  // namespace

// The order of the calls sets what covers what: the form lies over the share button and the
// "copied" notice, while the browser notice is made last and stays visible over an open form.
void BuildShareAndNewsletter(engine::Runtime& runtime, GameObject& canvas) {
    UiBuilder ui(runtime);
    GameObject& services = runtime.CreateObject("HomeServices", &canvas);
    ShareButton(ui, canvas, services);
    NewsletterPanel(ui, canvas, services);
    NoBrowserNotice(ui, canvas, services);
}

}  // namespace zb
