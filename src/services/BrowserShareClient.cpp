#include "services/BrowserShareClient.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "services/DesktopShareClient.h"

namespace zb {

namespace {

// 2: the share sheet opened, 1: the text went to the clipboard, 0: neither
// exists here. The sheet and the clipboard answer later; a refusal (the
// person closed the sheet) only reaches the console.
EM_JS(int, ShareInPage, (const char* subject, const char* text), {
    var title = UTF8ToString(subject);
    var body = UTF8ToString(text);
    if (navigator.share) {
        navigator.share({title : title, text : body}).catch(function(e) { console.log('share: ' + e); });
        return 2;
    }
    if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(body).catch(function(e) { console.log('share: clipboard: ' + e); });
        return 1;
    }
    return 0;
});

}  // namespace

ShareOutcome BrowserShareClient::Share(const ShareRequest& request) {
    switch (ShareInPage(request.subject.c_str(), request.text.c_str())) {
        case 2: engine::Log::Info("share: the browser's share sheet opened"); return ShareOutcome::ChooserShown;
        case 1: engine::Log::Info("share: the text is on the clipboard"); return ShareOutcome::CopiedToClipboard;
        default: break;
    }
    if (ComposeEmail(request.subject, request.text)) {
        engine::Log::Info("share: no share sheet nor clipboard here; an e-mail with the text opened");
        return ShareOutcome::ChooserShown;
    }
    engine::Log::Info("share: nothing to share with in this browser");
    return ShareOutcome::Unavailable;
}

bool BrowserShareClient::ComposeEmail(const std::string& subject, const std::string& body) {
    return runtime_.app().OpenURL(DesktopShareClient::MailtoAddress(subject, body));
}

}  // namespace zb

#endif
