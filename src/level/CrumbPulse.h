#pragma once
// Once the level is won (90 % of the ground destroyed) and play goes on, a
// soft pulse around what is left of the ground, so that the last throws are
// not blind: a faint glow over each patch of remaining opaque pixels,
// breathing in and out, following the ground as blasts carve it. It reads
// the grounds and the level controller and changes neither; it is gone once
// an end panel shows.

#include <cstddef>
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

class GroundScript;

class CrumbPulse : public engine::Component {
public:
    static constexpr int kCellPixels = 16;      // a patch: one square of the ground picture
    static constexpr int kLeastPixels = 6;      // a patch with fewer opaque pixels is dust, not shown
    static constexpr size_t kMostGlows = 60;    // more patches are gathered into larger squares
    static constexpr float kRescanSeconds = 0.25f;
    static constexpr float kBreathSeconds = 1.4f;  // one pulse, in unscaled time
    static constexpr float kLeastAlpha = 0.3f;
    static constexpr float kMostAlpha = 0.85f;
    static constexpr float kGlowOverCell = 2.2f;  // a glow's width over its patch's
    static constexpr float kLeastGlowWidth = 1.2f;  // world units: a lone crumb still catches the eye

    // --- set when the scene is built -------------------------------------
    std::shared_ptr<const engine::Sprite> glowSprite;
    engine::Color glowColour{1.f, 0.93f, 0.55f, 1.f};
    int sortingOrder = 2;

    // The glows shown now (for tests and the autoplay's watchers).
    size_t glowsShown() const { return shown_; }
    // Where the glows are (world points), in no particular order.
    std::vector<engine::Vec2> GlowPositions() const;

    void Update() override;

private:
    // Places one glow per patch of what is left of every ground.
    void Rescan();
    void Hide();
    engine::SpriteRenderer& GlowAt(size_t index);

    std::vector<engine::Ref<engine::SpriteRenderer>> glows_;
    size_t shown_ = 0;
    float sinceScan_ = kRescanSeconds;
};

}  // namespace zb
