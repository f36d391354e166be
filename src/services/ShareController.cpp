/*
 * Composes the share text once when the component starts and hands it to a share client at the end
 * of the frame in which the button was pressed. When the client answers that the text went to the
 * clipboard, a second sequence shows the notice for a few seconds. `notice_` holds that timer, so
 * a new press or the e-mail button can stop it; both ways out send the same `subject` and `body`.
 */
#include "services/ShareController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "services/Analytics.h"
#include "services/Settings.h"
#include "services/TextSharing.h"
#include "support/PlayerPreferences.h"
#include "support/SoundManager.h"

namespace zb {

void ShareController::Start() {
    const PlayerPreferences* preferences = PlayerPreferences::Current();
    const bool spanish = preferences && preferences->DisplayLanguage() == PlayerPreferences::kSpanish;
    subject = spanish ? kSubjectSpanish : kSubjectEnglish;
    // The body repeats the subject, then adds the brag and the store page. With no page configured
    // the text simply ends after the last separator.
    body = subject + kSeparator + (spanish ? kBragSpanish : kBragEnglish) + kSeparator +
           Settings::Get(runtime()).String("storePageGame", "");
    client_ = TextSharing::Of(runtime()).CreateClient();
}

void ShareController::OnAndroidTextSharingClick() {
    if (SoundManager* sound = SoundManager::soundManager()) sound->playMenuButton(kMenuClickVolume);
    Analytics::Of(runtime()).Record("Clica Share");
    StartSequence(ShareAndroidText());
}

engine::Sequence ShareController::ShareAndroidText() {
    co_await engine::Wait::EndOfFrame();
    if (!client_) co_return;
    ShareRequest request;
    request.subject = subject;
    request.text = body;
    if (client_->Share(request) == ShareOutcome::CopiedToClipboard && copiedNotice) {
        // The earlier timer has to stop first, or it would hide the notice partway through the new
        // four seconds.
        notice_.Stop();
        notice_ = StartSequence(ShowCopiedNotice());
    }
}

engine::Sequence ShareController::ShowCopiedNotice() {
    engine::GameObject* notice = copiedNotice.Get();
    if (!notice) co_return;
    notice->SetActive(true);
    co_await engine::Wait::RealSeconds(kNoticeSeconds);
    if (engine::GameObject* still = copiedNotice.Get()) still->SetActive(false);
}

void ShareController::SendByEmail() {
    if (SoundManager* sound = SoundManager::soundManager()) sound->playMenuButton(kMenuClickVolume);
    if (!client_ || !client_->ComposeEmail(subject, body)) engine::Log::Info("share: no e-mail program to open");
    notice_.Stop();
    if (engine::GameObject* notice = copiedNotice.Get()) notice->SetActive(false);
}

}  // namespace zb
