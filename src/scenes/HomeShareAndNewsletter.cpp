#include "scenes/HomeShareAndNewsletter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/BackStack.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "services/NewsletterController.h"
#include "services/ShareController.h"
#include "support/BackLayers.h"
#include "support/MultiLangTextController.h"
#include "support/SoundManager.h"
#include "support/UiBuilder.h"
#include <functional>

namespace zb {

namespace {

using namespace canvas_terms;

constexpr Color kFieldColour{1.f, 1.f, 1.f, 0.92f};
constexpr Color kHintColour{0.45f, 0.42f, 0.4f, 1.f};
constexpr float kMenuClickVolume = 0.7f;

std::function<void()> Show(GameObject& panel, bool shown) {
    engine::Ref<GameObject> target(&panel);
    return [target, shown] {
        if (SoundManager* sound = SoundManager::soundManager()) sound->playMenuButton(kMenuClickVolume);
        if (GameObject* p = target.Get()) p->SetActive(shown);
    };
}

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
    notice.SetActive(false);
    share.copiedNotice.Reset(&notice);
}

void NewsletterPanel(UiBuilder& ui, GameObject& canvas, GameObject& services) {
    NewsletterController& newsletter = services.AddComponent<NewsletterController>();
    GameObject& panel = ui.Panel("NewsletterPanel", canvas);
    ui.IconButton("NewsletterButton", canvas, Place::At(kTopRight, {-180.f, -70.f}, {96.f, 96.f}), "icon_mail", 58.f,
                  Show(panel, true));
    ui.Backdrop(panel);
    GameObject& card = ui.Card(panel, Place::At(kCentre, {}, {640.f, 380.f}));
    ui.Bilingual("Title", card, Place::At(kTop, {0.f, -70.f}, {580.f, 70.f}), "Noticias de nuestros juegos",
                 "News of our games", 38, Alignment::MiddleCenter, kInk);

    engine::ui::Image& box =
        ui.Picture("EmailField", card, Place::At(kCentre, {0.f, 10.f}, {520.f, 70.f}), "", kFieldColour);
    engine::ui::InputField& field = box.gameObject().AddComponent<engine::ui::InputField>();
    field.characterLimit = 254;  // the longest e-mail address
    engine::ui::Text& typed =
        ui.Label("Typed", box.gameObject(), Place::Fill(), "", 28, Alignment::MiddleCenter, kInk, false);
    MultiLangText& hint = ui.Bilingual("Hint", box.gameObject(), Place::Fill(), "tu correo electrónico",
                                       "your e-mail address", 26, Alignment::MiddleCenter, kHintColour, false);
    field.SetTextComponent(&typed);
    field.SetPlaceholder(&hint);
    newsletter.inputEmail.Reset(&field);
    engine::Ref<NewsletterController> target(&newsletter);
    field.onValueChanged.AddListener([target](const std::string&) {
        if (NewsletterController* n = target.Get()) n->SetEmail();
    });

    // What became of the last press, under the field; hidden until then.
    MultiLangText& status = ui.Bilingual("Status", card, Place::At(kCentre, {0.f, -42.f}, {580.f, 40.f}), "Enviando…",
                                         "Sending…", 22, Alignment::MiddleCenter, kInk, false);
    status.gameObject().SetActive(false);
    newsletter.statusText.Reset(status.gameObject().GetComponent<MultiLangTextController>());
    engine::ui::Button& subscribe =
        ui.Press("Subscribe", card, Place::At(kCentre, {-60.f, -110.f}, {260.f, 80.f}), "button_wide",
                 Call(newsletter, &NewsletterController::NewsletterSubscriptionButton));
    ui.Bilingual("Label", subscribe.gameObject(), Place::Fill(), "Suscribirme", "Subscribe", 30);
    engine::ui::Button& close = ui.IconButton("Close", card, Place::At(kCentre, {150.f, -110.f}, {80.f, 80.f}),
                                              "icon_close", 48.f, Show(panel, false));
    ui.runtime().System<engine::ui::BackStack>().AddPanel(panel, back_layers::kForm, close);
}

}  // namespace

void BuildShareAndNewsletter(engine::Runtime& runtime, GameObject& canvas) {
    UiBuilder ui(runtime);
    GameObject& services = runtime.CreateObject("HomeServices", &canvas);
    ShareButton(ui, canvas, services);
    NewsletterPanel(ui, canvas, services);
}

}  // namespace zb
