#include "services/NewsletterController.h"

#include <ctime>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/InputField.h"
#include "engine/web/WebRequest.h"
#include "services/MakerWebServer.h"
#include "services/Settings.h"
#include "support/MultiLangText.h"
#include "support/MultiLangTextController.h"

namespace zb {

void NewsletterController::Awake() {
    const Settings& settings = Settings::Get(runtime());
    origin = settings.String("packageId", "");
    apikey = settings.String("newsletterApiKey", "");
}

void NewsletterController::SetEmail() {
    if (const engine::ui::InputField* field = inputEmail.Get()) email = field->text();
}

// An earlier copy wins over the field's present text. A field the player emptied may have left a
// copy too, the empty string, and that is sent as it is.
void NewsletterController::NewsletterSubscriptionButton() {
    // A press before any edit reached SetEmail sends what the field shows.
    if (!email) SetEmail();
    StartSequence(NewsletterSubscriptionAction());
}

void NewsletterController::ShowStatus(const char* spanish, const char* english) {
    MultiLangTextController* line = statusText.Get();
    if (!line) return;
    // Both texts are kept on the label: shown for the first time, its
    // controller picks the game's language from them.
    if (auto* label = line->GetComponent<MultiLangText>()) {
        label->SetText(spanish);
        label->englishText = english;
    }
    line->gameObject().SetActive(true);
    line->UpdateMLTexts(spanish, english);
}

std::string NewsletterController::SubscriptionDate(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof(text), "%d/%m/%Y %H:%M:%S", &local);
    return text;
}

engine::Sequence NewsletterController::NewsletterSubscriptionAction() {
    const std::vector<engine::web::FormField> form{
        {"email", email.value_or("")},
        {"username", kUsername},
        {"origin", origin},
        {"subscription_date", SubscriptionDate(std::time(nullptr))},
        {"apikey", apikey},
    };
    // The address goes as typed (the service decides about it); the player is
    // told at once when it does not look like one.
    const std::string& typed = email.value_or("");
    const bool looksLikeAnAddress = typed.find('@') != std::string::npos && typed.front() != '@' &&
                                    typed.back() != '@';
    if (looksLikeAnAddress) {
        ShowStatus("Enviando…", "Sending…");
    } else {
        ShowStatus("Escribe una dirección de correo válida", "Type a valid e-mail address");
    }
    // The request lives in this sequence: stopping it cancels the request.
    engine::web::WebRequest request = MakerWebServer::Of(runtime()).PostForm(kPath, form);
    request.Send(runtime());
    const engine::web::WebRequest* pending = &request;
    auto answered = [pending] { return pending->isDone(); };
    co_await engine::Wait::Until(answered);

    const engine::web::WebResult& result = request.result();
    if (result.isNetworkError() || result.isHttpError()) {
        engine::Log::Info(result.error.empty() ? std::string(engine::web::OutcomeName(result.outcome)) : result.error);
        if (looksLikeAnAddress) ShowStatus("No se pudo enviar: inténtalo más tarde", "Not sent: please try again later");
    } else if (result.status == 200) {
        engine::Log::Info(kAlreadySubscribed);
        if (looksLikeAnAddress) ShowStatus("Esa dirección ya estaba suscrita", "That address was already subscribed");
    } else {
        engine::Log::Info(kSubscribed);
        // What was typed wrong stays said, whatever the service made of it.
        if (looksLikeAnAddress) ShowStatus("¡Suscrito! Gracias", "Subscribed! Thank you");
    }
}

}  // namespace zb
