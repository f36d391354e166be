/*
 * Shares text through the SDL clipboard and e-mail through a mailto address that the runtime
 * opens. Nothing is kept between calls, and each call reports whether it could hand its text over.
 */
#include "services/DesktopShareClient.h"

#include <SDL2/SDL.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace zb {

namespace {

std::string PercentEncode(const std::string& text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    // Bytes are taken as unsigned so that the shift and mask below give indices from 0 to 15. A
    // UTF-8 "é" is the bytes C3 and A9 and becomes "%C3%A9".
    for (const unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "%0D%0A";  // mail bodies break lines with CR LF
        } else {
            out += '%';
            out += kDigits[c >> 4];
            out += kDigits[c & 15];
        }
    }
    return out;
}

}  // namespace

std::string DesktopShareClient::MailtoAddress(const std::string& subject, const std::string& body) {
    return "mailto:?subject=" + PercentEncode(subject) + "&body=" + PercentEncode(body);
}

ShareOutcome DesktopShareClient::Share(const ShareRequest& request) {
    // The clipboard belongs to SDL's video subsystem, so a run without video reports Unavailable
    // before trying it.
    if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_SetClipboardText(request.text.c_str()) != 0) {
        engine::Log::Info(std::string("share: no clipboard here (") + SDL_GetError() + ")");
        return ShareOutcome::Unavailable;
    }
    engine::Log::Info("share: the text is on the clipboard");
    return ShareOutcome::CopiedToClipboard;
}

bool DesktopShareClient::ComposeEmail(const std::string& subject, const std::string& body) {
    return runtime_.app().OpenURL(MailtoAddress(subject, body));
}

}  // namespace zb
