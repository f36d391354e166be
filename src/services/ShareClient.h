#pragma once
// The platform's share sheet as the share button uses it. On a phone the one
// call is the system's seven steps: make an intent, set its action and type,
// put the subject and the text, wrap it in a chooser with a title, start it.
// The desktop build uses DesktopShareClient; tests use TestShareClient.

#include <string>

namespace zb {

struct ShareRequest {
    std::string action = "android.intent.action.SEND";
    std::string type = "text/plain";
    std::string subject;
    std::string text;
    std::string chooserTitle = "Share via";

    bool operator==(const ShareRequest&) const = default;
};

enum class ShareOutcome {
    ChooserShown,       // the system took it over (phones)
    CopiedToClipboard,  // the desktop put the text on the clipboard
    Unavailable,        // nothing could be done here (logged)
};

class ShareClient {
public:
    virtual ~ShareClient() = default;
    virtual ShareOutcome Share(const ShareRequest& request) = 0;
    // Opens the person's e-mail program with the subject and body filled in,
    // where the platform has one; false otherwise.
    virtual bool ComposeEmail(const std::string& subject, const std::string& body) = 0;
};

}  // namespace zb
