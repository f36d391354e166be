#pragma once
// Sharing in the browser build: the browser's own share sheet (the Web Share
// API) where it has one; otherwise the text goes on the clipboard, and where
// there is no clipboard either, an e-mail with the text is composed. E-mails
// on request open the "mailto:" address in a new tab, as on the desktop.

#include <string>

#include "services/ShareClient.h"

namespace engine {
class Runtime;
}

namespace zb {

class BrowserShareClient : public ShareClient {
public:
    explicit BrowserShareClient(engine::Runtime& runtime) : runtime_(runtime) {}
    ShareOutcome Share(const ShareRequest& request) override;
    bool ComposeEmail(const std::string& subject, const std::string& body) override;

private:
    engine::Runtime& runtime_;
};

}  // namespace zb
