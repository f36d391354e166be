#pragma once
// Sharing on the desktop, as a desktop person expects it: the whole text goes
// on the clipboard (the share button then shows a short "copied" notice),
// and on request the e-mail program opens with the subject and body filled
// in, through a percent-encoded "mailto:" address given to the URL opener.

#include <string>

#include "services/ShareClient.h"

namespace engine {
class Runtime;
}

namespace zb {

class DesktopShareClient : public ShareClient {
public:
    explicit DesktopShareClient(engine::Runtime& runtime) : runtime_(runtime) {}
    ShareOutcome Share(const ShareRequest& request) override;
    bool ComposeEmail(const std::string& subject, const std::string& body) override;

    // "mailto:?subject=...&body=...", every byte outside the unreserved
    // characters percent-encoded (spaces as %20, line breaks as %0D%0A).
    static std::string MailtoAddress(const std::string& subject, const std::string& body);

private:
    engine::Runtime& runtime_;
};

}  // namespace zb
