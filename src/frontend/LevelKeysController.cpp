/*
 * Runs the daily key check as one sequence: it asks the server for a date, refuses a malformed or
 * implausibly late one, lets the game state count the day, then plays the fragment and key
 * animations and keeps the progress. The rewarded extra fragment arrives by notification and
 * follows the same order, with the state changed before the panel shows it. Both paths share
 * showingFormedKey_, which overrides the fragment counter while a finished key is on show. The
 * game state is fetched again after waits, since it may have gone meanwhile.
 */
#include "frontend/LevelKeysController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/web/WebRequest.h"
#include "frontend/ServerDateText.h"
#include "services/Analytics.h"
#include "services/MakerWebServer.h"
#include "services/RewardNotifications.h"
#include "state/EstadoJuego.h"
#include "support/NotificationCenter.h"
#include "support/TweenyController.h"

namespace zb {

namespace {

constexpr float kMenuClickVolume = 0.7f;

// Exact float comparison is enough here, because a fragment is lit by assigning Color::White() and
// darkened by assigning kDarkFragment. Alpha is not looked at.
bool IsWhite(const engine::ui::Image& image) {
    const engine::Color c = image.color();
    return c.r == 1.f && c.g == 1.f && c.b == 1.f;
}

// A null parent gives null, so lookups can be chained and a panel that is gone simply skips its
// steps.
engine::GameObject* ChildOf(engine::GameObject* parent, size_t index) {
    return parent ? parent->GetChild(index) : nullptr;
}

}  // namespace

void LevelKeysController::Start() {
    StartSequence(CheckLevelKeys());
    NotificationCenter::DefaultCenter().AddObserver(*this, notify::kGetExtraFragment);
}

// Undoes the registration made in Start, so that no notification reaches a destroyed component.
void LevelKeysController::OnDestroy() {
    NotificationCenter::DefaultCenter().RemoveObserver(*this, notify::kGetExtraFragment);
}

// The flag wins over the counter: a key just formed lights all three fragments whatever
// concurrentDays holds by then. Otherwise a lacking game state counts as zero fragments.
int32_t LevelKeysController::FragmentsToShow() const {
    if (showingFormedKey_) return kFragmentsPerKey;
    const EstadoJuego* state = EstadoJuego::estadoJuego();
    return state ? state->concurrentDays : 0;
}

void LevelKeysController::ShowKeys() const {
    const EstadoJuego* state = EstadoJuego::estadoJuego();
    if (engine::ui::Text* text = totalKeysText.Get(); text && state) text->SetText(std::to_string(state->levelKeys));
}

void LevelKeysController::PlaySfx(const SoundManager::Clip& clip, float volume) const {
    if (SoundManager* sound = SoundManager::soundManager()) sound->playSfx(clip, volume);
}

void LevelKeysController::MenuClick() const {
    if (SoundManager* sound = SoundManager::soundManager()) sound->playMenuButton(kMenuClickVolume);
}

// The result is an exclusive bound, the first midnight after the allowed days. With the device on
// 10 March (UTC) it is 13 March 00:00, as 10 + 2 + 1 = 13, so a server time late on 12 March still
// passes the >= test in CheckLevelKeys.
DotNetDateTime LevelKeysController::LatestBelievableDate() const {
    // Days from 0001-01-01 to 1970-01-01, where the system clock counts from.
    constexpr int64_t kUnixEpochDays = 719'162;
    // Rounding down, not toward zero, keeps a clock set before 1970 on its own day.
    const auto sinceEpoch = std::chrono::floor<std::chrono::days>(deviceClock().time_since_epoch()).count();
    const int64_t days = kUnixEpochDays + sinceEpoch + kMaxDaysAheadOfDevice + 1;  // to the end of that day
    const std::optional<DotNetDateTime> latest = DotNetDateTime::FromDays(days);
    // A device clock too far out for FromDays gives the largest date-time as the bound, so the
    // server's date is then hardly limited at all.
    return latest ? *latest : *DotNetDateTime::FromTicks(DotNetDateTime::kMaxTicks);
}

// Every refusal of the server's answer returns before the game state is touched, so a failed check
// leaves the counter as it was.
engine::Sequence LevelKeysController::CheckLevelKeys() {
    EstadoJuego* state = EstadoJuego::estadoJuego();
    if (!state || state->levelKeysChecked) co_return;

    // The request lives in this sequence: stopping it (the back key, the
    // scene going away) cancels the request.
    engine::web::WebRequest request = MakerWebServer::Of(runtime()).Get(kClockPath);
    request.Send(runtime());
    // The request stays in the sequence's own frame across the wait, so the pointer held by the
    // condition remains valid until the answer is in.
    const engine::web::WebRequest* pending = &request;
    auto answered = [pending] { return pending->isDone(); };
    co_await engine::Wait::Until(answered);

    const engine::web::WebResult& result = request.result();
    if (!result.succeeded()) {
        engine::Log::Info(std::string("key check: no server date (") + engine::web::OutcomeName(result.outcome) +
                          (result.error.empty() ? "" : ": " + result.error) +
                          "); it runs again at the next home start");
        co_return;
    }
    const std::optional<DotNetDateTime> serverTime = ParseServerDateText(result.text);
    if (!serverTime) {
        // The body goes to analytics as it came, cut to a sensible length.
        const std::string body = result.text.substr(0, kMaxRecordedBodyBytes);
        Analytics::Of(runtime()).Record("Error Formato Fecha", "Formato server: ", body);
        engine::Log::Info("key check: the server date is not in the form MM-dd-yyyy HH:mm:ss");
        co_return;
    }

    const DotNetDateTime latest = LatestBelievableDate();
    if (serverTime->Ticks() >= latest.Ticks()) {
        // A broken server clock: taken as a day it would never be counted
        // past again, so it is refused as a malformed answer is.
        const std::string body = result.text.substr(0, kMaxRecordedBodyBytes);
        Analytics::Of(runtime()).Record("Error Formato Fecha", "Formato server: ", body);
        engine::Log::Info("key check: the server date " + body + " lies more than " +
                          std::to_string(kMaxDaysAheadOfDevice) + " days ahead of this device's clock; it is not used");
        co_return;
    }

    // The pointer taken before the request may be stale after the wait, so it is fetched anew.
    state = EstadoJuego::estadoJuego();
    if (!state) co_return;
    // This has to precede the counting: a stored day beyond the bound would keep today from
    // counting.
    if (state->ForgetCountedDayFrom(latest)) {
        engine::Log::Info("key check: the last counted day lies more than " + std::to_string(kMaxDaysAheadOfDevice) +
                          " days ahead of this device's clock; it is forgotten, so today counts again");
    }
    // The counter, the key and the day change together in memory before
    // anything is shown, so that a back key during the animations cannot
    // leave a counted day without its date (counted again at the next start)
    // or three fragments that never become a key.
    const EstadoJuego::KeyFragment counted = state->CountDailyConnection(*serverTime);
    if (counted == EstadoJuego::KeyFragment::NotCounted) co_return;  // nothing to save

    // DayOnly skips the animations but still goes on to KeepKeyProgress, because the counted day
    // has to be kept too.
    if (counted != EstadoJuego::KeyFragment::DayOnly) {
        const bool keyMade = counted == EstadoJuego::KeyFragment::Key;
        if (keyMade) {
            Analytics::Of(runtime()).Record("Consigue Llave");
            // Set before KeyPieceAnimation, which reads it through FragmentsToShow; KeyAnimation
            // clears it.
            showingFormedKey_ = true;
        }
        co_await KeyPieceAnimation();
        if (keyMade) co_await KeyAnimation();
    }
    state = EstadoJuego::estadoJuego();
    if (!state) co_return;
    state->KeepKeyProgress();
    co_await engine::Wait::Seconds(kAfterCheckWait);
}

engine::Sequence LevelKeysController::KeyPieceAnimation() {
    if (engine::ui::Button* button = extraButton.Get()) button->SetInteractable(false);
    if (engine::GameObject* panel = keyPanel.Get()) {
        panel->SetActive(true);
        if (engine::GameObject* fragments = panel->GetChild(0)) fragments->SetActive(true);
    }
    co_await engine::Wait::Seconds(kFirstFragmentDelay);

    // The number to show is read again on each pass, so a fragment earned during a wait is lit in
    // the same run. The list's size bounds the index whatever the counter says.
    for (size_t i = 0; static_cast<int64_t>(i) < FragmentsToShow() && i < keyPartImages.size(); ++i) {
        engine::ui::Image* image = keyPartImages[i].Get();
        if (!image) continue;
        if (gotEffect.build) {
            engine::InstantiateParams burst;
            // As a sibling of the image, the burst is not scaled by the image's own pulse.
            burst.parent = image->gameObject().parent();
            burst.position = image->transform().position();
            runtime().Instantiate(gotEffect, burst);
        }
        if (IsWhite(*image)) continue;  // already lit: the burst and no wait
        image->SetColor(engine::Color::White());
        // Started rather than awaited, so the pulse plays during the interval that follows.
        StartSequence(TweenyController::ScaleEffectFromCode(image->gameObject(), {1.f, 1.f}, {1.2f, 1.2f}, 1.f, false));
        PlaySfx(keyPartSfx, 0.6f);
        co_await engine::Wait::Seconds(kFragmentInterval);
    }
    // With all three lit the button stays disabled, until a later run ends with fewer.
    if (FragmentsToShow() != kFragmentsPerKey) {
        if (engine::ui::Button* button = extraButton.Get()) button->SetInteractable(true);
    }
}

// Swaps the fragments view for the whole key. The flag is cleared only after the swap, and the
// displayed key total is updated then, so the number changes as the key appears.
engine::Sequence LevelKeysController::KeyAnimation() {
    co_await engine::Wait::Seconds(kKeyDelay);
    engine::GameObject* panel = keyPanel.Get();
    if (engine::GameObject* fragments = ChildOf(panel, 0)) fragments->SetActive(false);
    engine::GameObject* wholeKey = ChildOf(panel, 1);
    if (wholeKey) wholeKey->SetActive(true);
    PlaySfx(keyFullSfx2, 0.3f);
    PlaySfx(keyFullSfx, 0.6f);
    if (engine::GameObject* key = ChildOf(wholeKey, 2)) {
        StartSequence(TweenyController::ScaleEffectFromCode(*key, {0.f, 0.f}, {1.f, 1.f}, 2.f, false));
    }
    showingFormedKey_ = false;
    ShowKeys();
}

void LevelKeysController::OpenKeyPanel() {
    MenuClick();
    StartSequence(KeyPieceAnimation());
}

// Darkening the images makes IsWhite fail for them, so the next opening lights them one by one
// again.
void LevelKeysController::CloseKeyPanel() {
    for (const auto& ref : keyPartImages) {
        if (engine::ui::Image* image = ref.Get()) image->SetColor(kDarkFragment);
    }
}

// Nothing is earned by the click itself. The request carries the name of the notification this
// class observes, and the fragment is granted in GetExtraFragment.
void LevelKeysController::RequestExtraFragment() {
    MenuClick();
    Analytics::Of(runtime()).Record("Fragment Reward Clicado");
    NotificationCenter::DefaultCenter().PostNotification(*this, notify::kRewardRequest,
                                                         std::string(notify::kGetExtraFragment));
}

void LevelKeysController::GetExtraFragment(const Notification&) { StartSequence(GettingExtraFragment()); }

engine::Sequence LevelKeysController::GettingExtraFragment() {
    EstadoJuego* state = EstadoJuego::estadoJuego();
    if (!state) co_return;
    // As in the daily check, the state changes as a whole before the panel shows it.
    const bool keyMade = state->EarnExtraFragment() == EstadoJuego::KeyFragment::Key;
    if (keyMade) {
        Analytics::Of(runtime()).Record("Consigue Llave Mediante Extra");
        showingFormedKey_ = true;
    }
    co_await KeyPieceAnimation();
    // Not awaited, unlike in the daily check, so keeping the progress does not wait for the key's
    // animation to end.
    if (keyMade) StartSequence(KeyAnimation());
    if (EstadoJuego* still = EstadoJuego::estadoJuego()) still->KeepKeyProgress();
}

}  // namespace zb
