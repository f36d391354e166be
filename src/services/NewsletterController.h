#pragma once
// The newsletter form: the player types an address into a text field and
// presses subscribe; the address goes to the maker's newsletter service as a
// url-encoded form. The outcome is written to the log only.
//
// Each press sends its own request (presses while one is pending send more,
// in parallel); a request is cancelled when its sequence stops, that is when
// the form's object is deactivated or destroyed.

#include <ctime>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine::ui {
class InputField;
}

namespace zb {

class MultiLangTextController;

class NewsletterController : public engine::Component {
public:
    static constexpr const char* kPath = "/post_newsletter_QVX.php";
    static constexpr const char* kUsername = "temp";
    static constexpr const char* kAlreadySubscribed = "El email ya existe en BD.";
    static constexpr const char* kSubscribed = "¡Te has subscrito con éxito!";

    // --- set when the scene is built -------------------------------------
    engine::Ref<engine::ui::InputField> inputEmail;
    // The line under the field that tells the player what became of a press
    // (sending, subscribed, already subscribed, not sent); optional.
    engine::Ref<MultiLangTextController> statusText;

    void Awake() override;

    // Bound to the field's edits: `email` = the field's text.
    void SetEmail();
    // Bound to the subscribe button.
    void NewsletterSubscriptionButton();
    engine::Sequence NewsletterSubscriptionAction();

    // The last text copied from the field; none until the first copy.
    std::optional<std::string> email;
    std::string origin;  // the game's package identifier (a setting)
    std::string apikey;  // the service's access key (a setting, never logged)

    // "dd/MM/yyyy HH:mm:ss" of the device's local time `when`.
    static std::string SubscriptionDate(std::time_t when);

private:
    void ShowStatus(const char* spanish, const char* english);
};

}  // namespace zb
