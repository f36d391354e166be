/*
 * Opens a page and, if the scene has a follower, runs a sequence that waits for the outcome and
 * shows the notice for a while on failure. Each new opening first stops the previous sequence and
 * hides its notice.
 */
#include "services/PageOpeningNotice.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace zb {

void PageOpeningNotice::OpenPage(engine::Runtime& runtime, const std::string& url) {
    runtime.app().OpenURL(url);
    PageOpeningNotice* follower = runtime.FindObjectOfType<PageOpeningNotice>();
    if (!follower) return;
    follower->following_.Stop();
    if (engine::GameObject* shown = follower->notice.Get()) shown->SetActive(false);
    follower->following_ = follower->StartSequence(follower->Follow());
}

// A sequence stopped during its wait never reaches its own hiding step.
void PageOpeningNotice::OnDisable() {
    if (engine::GameObject* shown = notice.Get()) shown->SetActive(false);
}

engine::Sequence PageOpeningNotice::Follow() {
    using Opening = engine::Application::Opening;
    engine::Application& app = runtime().app();
    for (float waited = 0.f; app.LastOpening() == Opening::Pending && waited < kOpenerWait;) {
        co_await engine::Wait::RealFrame();
        waited += runtime().time().unscaledDeltaTime;
    }
    if (app.LastOpening() != Opening::Failed) co_return;
    engine::Log::Info("page opening: no browser opened the page; the player is told so");
    engine::GameObject* shown = notice.Get();
    if (!shown) co_return;
    shown->SetActive(true);
    co_await engine::Wait::RealSeconds(kNoticeSeconds);
    // Looked up again because the object may have been destroyed during the wait.
    if (engine::GameObject* still = notice.Get()) still->SetActive(false);
}

}  // namespace zb
