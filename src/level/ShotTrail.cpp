#include "level/ShotTrail.h"

#include "bombs/Bomb.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/SpriteRenderer.h"
#include "level/GameController.h"
#include "state/ShotTrailSetting.h"

namespace zb {

void ShotTrail::Awake() { shown_ = ShotTrailSetting::Load(runtime().app().persistentDataPath()).shown; }

void ShotTrail::SetShown(bool shown) {
    shown_ = shown;
    if (runtime().app().dataFolderUsable()) ShotTrailSetting{shown}.Save(runtime().app().persistentDataPath());
}

void ShotTrail::LateUpdate() {
    GameController* controller = GameController::instance();
    Bomb* bomb = controller ? controller->actualBomb.Get() : nullptr;
    // A newly launched bomb starts a new recording; the last flight's dots
    // go away while it flies.
    if (bomb && bomb->launched && bomb != lastRecorded_.Get()) {
        if (flying_) Finish();
        flying_.Reset(bomb);
        lastRecorded_.Reset(bomb);
        recording_.clear();
    }
    if (flying_) {
        // The flight ends where the bomb goes off (or is taken away, as a
        // power does with the bomb it splits).
        if (flying_->exploding) {
            Record(*flying_);
            Finish();
        } else {
            Record(*flying_);
        }
    } else if (lastRecorded_.Get() == nullptr && !recording_.empty()) {
        Finish();
    }
    ShowDots(shown_ && !flying_ && !lastFlight_.empty());
}

void ShotTrail::Record(const Bomb& bomb) {
    const engine::Vec2 here = bomb.transform().position().xy();
    if (static_cast<int>(recording_.size()) >= kMaxDots) return;
    if (!recording_.empty() && (here - recording_.back()).Length() < kDotSpacing) return;
    recording_.push_back(here);
}

void ShotTrail::Finish() {
    flying_.Reset(nullptr);
    lastFlight_ = std::move(recording_);
    recording_.clear();
    // Lay the dots out again for the new flight.
    for (size_t i = 0; i < lastFlight_.size(); ++i) {
        if (i == dots_.size()) {
            engine::GameObject& dot = runtime().CreateObject("Dot" + std::to_string(i), &gameObject());
            auto& renderer = dot.AddComponent<engine::SpriteRenderer>(dotSprite, dotColor);
            renderer.SetSortingOrder(sortingOrder);
            dots_.emplace_back(&renderer);
        }
        if (engine::SpriteRenderer* renderer = dots_[i].Get())
            renderer->transform().SetPosition({lastFlight_[i], transform().position().z});
    }
    // Hidden until the next frame's check shows them.
    for (const engine::Ref<engine::SpriteRenderer>& renderer : dots_) {
        if (renderer) renderer->gameObject().SetActive(false);
    }
    showing_ = false;
}

void ShotTrail::ShowDots(bool show) {
    if (show == showing_) return;
    showing_ = show;
    for (size_t i = 0; i < dots_.size(); ++i) {
        if (engine::SpriteRenderer* renderer = dots_[i].Get())
            renderer->gameObject().SetActive(show && i < lastFlight_.size());
    }
}

}  // namespace zb
