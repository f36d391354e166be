#pragma once
// The last shot's flight, drawn faintly while the player aims the next bomb:
// positions of the launched bomb sampled along its flight (one every
// kDotSpacing world units, up to kMaxDots) become small faint dots, shown
// once that bomb has gone off and until the next bomb is launched. A player
// compares the pull of the next shot with the path of the last one.
//
// The dots are children of this behaviour's object, so a restart of the
// level, which loads the scene again, starts without them. Whether they are
// shown at all is the player's choice (ShotTrailSetting), kept across runs.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace zb {

class Bomb;

class ShotTrail : public engine::Component {
public:
    static constexpr float kDotSpacing = 0.3f;
    static constexpr int kMaxDots = 150;

    // --- set by the scene ---------------------------------------------------
    std::shared_ptr<const engine::Sprite> dotSprite;
    engine::Color dotColor{1.f, 1.f, 1.f, 0.45f};
    int sortingOrder = 0;

    void Awake() override;
    void LateUpdate() override;

    // The player's setting, read from the data folder at creation; changing
    // it saves it there.
    bool shown() const { return shown_; }
    void SetShown(bool shown);
    void ToggleShown() { SetShown(!shown_); }

    // The dots of the last finished flight, oldest first (empty before the
    // first one), whether they are drawn or not.
    const std::vector<engine::Vec2>& lastFlight() const { return lastFlight_; }
    // True while they are drawn.
    bool dotsShowing() const { return showing_; }

private:
    void Record(const Bomb& bomb);
    void Finish();
    void ShowDots(bool show);

    bool shown_ = true;
    engine::Ref<Bomb> flying_;        // the bomb whose flight is being recorded
    engine::Ref<Bomb> lastRecorded_;  // never recorded twice
    std::vector<engine::Vec2> recording_;
    std::vector<engine::Vec2> lastFlight_;
    std::vector<engine::Ref<engine::SpriteRenderer>> dots_;
    bool showing_ = false;
};

}  // namespace zb
