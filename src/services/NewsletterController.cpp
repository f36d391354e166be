/*
 * Posts the typed address as a form to the newsletter service and logs the answer. Awake reads the
 * settings, SetEmail copies the field's text, and the button starts a sequence that builds the
 * form, sends it and waits for the result.
 */
#include "services/NewsletterController.h"

#include <ctime>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/InputField.h"
#include "engine/web/WebRequest.h"
#include "services/MakerWebServer.h"
#include "services/Settings.h"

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
    // The request lives in this sequence: stopping it cancels the request.
    engine::web::WebRequest request = MakerWebServer::Of(runtime()).PostForm(kPath, form);
    request.Send(runtime());
    const engine::web::WebRequest* pending = &request;
    // The request stays in the coroutine's frame during the wait, so the captured pointer remains
    // valid.
    auto answered = [pending] { return pending->isDone(); };
    co_await engine::Wait::Until(answered);

    const engine::web::WebResult& result = request.result();
    if (result.isNetworkError() || result.isHttpError()) {
        engine::Log::Info(result.error.empty() ? std::string(engine::web::OutcomeName(result.outcome)) : result.error);
    } else if (result.status == 200) {
        // Status 200 is read as an address already known; another status that passes the error
        // test, such as 201, counts as a new subscription.
        engine::Log::Info(kAlreadySubscribed);
    } else {
        engine::Log::Info(kSubscribed);
    }
}

}  // namespace zb
