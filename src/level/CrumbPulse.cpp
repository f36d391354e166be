/*
 * Lays softly pulsing glows over what is left of the ground once the level's target value has
 * reached kSuccessPercent and no result or extra-bomb panel is open. Update decides whether to
 * show them, calls Rescan at intervals to place them, and sets their colour every frame. Glow
 * objects are pooled in glows_: the first shown_ entries are in use, the rest stay inactive until
 * a later scan needs them.
 */
#include "level/CrumbPulse.h"

#include <algorithm>
#include <cmath>

#include "bombs/GroundPixels.h"
#include "bombs/GroundScript.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteRenderer.h"
#include "level/GameController.h"

namespace zb {

namespace {

constexpr float kTwoPi = 6.2831853f;

// A patch of opaque pixels: the centre of its square in picture pixels (x
// from the left, y from the bottom) and the square's side.
struct Patch {
    float x, y, side;
};

// Cuts the picture into squares of `cell` pixels and keeps those with at least kLeastPixels opaque
// ones, so nearly empty squares get no glow. Squares at the right and top edges are counted only
// as far as the picture reaches, which keeps GetPixel in range.
std::vector<Patch> PatchesOf(const engine::Image& picture, int cell) {
    std::vector<Patch> patches;
    const int w = picture.Width(), h = picture.Height();
    for (int cy = 0; cy < h; cy += cell) {
        for (int cx = 0; cx < w; cx += cell) {
            int opaque = 0;
            for (int y = cy; y < std::min(h, cy + cell); ++y)
                for (int x = cx; x < std::min(w, cx + cell); ++x) opaque += IsOpaque(picture.GetPixel(x, y)) ? 1 : 0;
            if (opaque >= CrumbPulse::kLeastPixels)
                patches.push_back({static_cast<float>(cx) + 0.5f * static_cast<float>(cell),
                                   static_cast<float>(cy) + 0.5f * static_cast<float>(cell), static_cast<float>(cell)});
        }
    }
    return patches;
}

}  // namespace

// Glows that were destroyed are left out, so the list can be shorter than shown_.
std::vector<engine::Vec2> CrumbPulse::GlowPositions() const {
    std::vector<engine::Vec2> at;
    for (size_t i = 0; i < shown_ && i < glows_.size(); ++i) {
        if (const engine::SpriteRenderer* glow = glows_[i].Get())
            at.push_back(glow->gameObject().transform().position().xy());
    }
    return at;
}

void CrumbPulse::Update() {
    const GameController* level = GameController::instance();
    const auto showing = [](const GameController::ObjectRef& panel) {
        const engine::GameObject* p = panel.Get();
        return p && p->activeSelf();
    };
    const bool inPlay = level && level->GetTargetSliderValue() >= kSuccessPercent &&
                        !showing(level->levelSuccessPanel) && !showing(level->levelFailedPanel) &&
                        !showing(level->menuExtraBomb);
    if (!inPlay) {
        Hide();
        // A full interval is stored so that the first frame back in play scans at once instead of
        // waiting with no glows.
        sinceScan_ = kRescanSeconds;
        return;
    }
    sinceScan_ += runtime().time().deltaTime;
    // A scan reads every pixel of each ground picture, so it runs only once per interval, while
    // the colour below changes each frame.
    if (sinceScan_ >= kRescanSeconds) {
        sinceScan_ = 0.f;
        Rescan();
    }
    const float phase = std::fmod(runtime().time().unscaledTime, kBreathSeconds) / kBreathSeconds;
    // Turns the phase into a smooth rise and fall: 0 gives 0, a quarter gives 0.5, half gives 1,
    // and it is back at 0 when the cycle restarts, so there is no jump.
    const float breath = 0.5f - 0.5f * std::cos(kTwoPi * phase);
    engine::Color colour = glowColour;
    colour.a = kLeastAlpha + (kMostAlpha - kLeastAlpha) * breath;
    // shown_ stays within glows_ because Rescan counts only glows it obtained from GlowAt, which
    // grows the pool as needed.
    for (size_t i = 0; i < shown_; ++i) {
        if (engine::SpriteRenderer* glow = glows_[i].Get()) glow->SetColor(colour);
    }
}

// `used` runs on across all grounds, so kMostGlows limits the glows of one ground and not their
// total.
void CrumbPulse::Rescan() {
    size_t used = 0;
    for (GroundScript* ground : runtime().FindObjectsOfType<GroundScript>()) {
        const std::shared_ptr<engine::Image>& picture = ground->cloneTexture;
        if (!picture || picture->Width() <= 0 || picture->Height() <= 0) continue;
        // Patches of one square each; when there are too many for the glows,
        // larger squares gather them.
        std::vector<Patch> patches;
        // The loop always ends: once the square is as large as the longer side, the whole picture
        // is a single square. A 200 by 100 picture gets there as soon as the cell reaches 200.
        for (int cell = kCellPixels;; cell *= 2) {
            patches = PatchesOf(*picture, cell);
            if (patches.size() <= kMostGlows || cell >= std::max(picture->Width(), picture->Height())) break;
        }
        const engine::Transform& place = ground->gameObject().transform();
        const engine::Vec3 scale = place.lossyScale();
        const engine::Vec2 centre = place.position().xy();
        const float unitsX = ground->WidthWorld() / static_cast<float>(picture->Width());
        const float unitsY = ground->HeightWorld() / static_cast<float>(picture->Height());
        for (const Patch& patch : patches) {
            // Measured from the picture's centre. In a picture 100 pixels wide at 0.02 units per
            // pixel, a patch at x = 75 lies 25 * 0.02 = 0.5 units to the right, and a ground scale
            // of 2 makes that 1.
            const engine::Vec2 local{(patch.x - 0.5f * static_cast<float>(picture->Width())) * unitsX,
                                     (patch.y - 0.5f * static_cast<float>(picture->Height())) * unitsY};
            engine::SpriteRenderer& glow = GlowAt(used++);
            engine::Transform& t = glow.gameObject().transform();
            t.SetPosition({centre.x + local.x * scale.x, centre.y + local.y * scale.y, 0.f});
            // The glow is scaled from its picture's own width to the patch's.
            const engine::Sprite* sprite = glowSprite.get();
            const float pictureWidth = sprite ? sprite->size().x : 1.f;
            // The absolute value keeps the width positive for a mirrored ground, and the lower
            // bound keeps glows over tiny patches visible.
            const float width = std::max(kLeastGlowWidth, kGlowOverCell * patch.side * unitsX * std::fabs(scale.x));
            // A wanted width of 0.5 with a picture 2 units wide gives a scale of 0.25; an empty
            // picture keeps scale 1 and avoids dividing by zero.
            const float s = pictureWidth > 0.f ? width / pictureWidth : 1.f;
            t.SetLocalScale({s, s, 1.f});
            glow.gameObject().SetActive(true);
        }
    }
    // Needs the old shown_, so that is updated afterwards: going from 10 glows to 6 switches off
    // entries 6 to 9.
    for (size_t i = used; i < shown_ && i < glows_.size(); ++i) {
        if (engine::SpriteRenderer* glow = glows_[i].Get()) glow->gameObject().SetActive(false);
    }
    shown_ = used;
}

// Glows are only deactivated, so the next scan can use the same objects again.
void CrumbPulse::Hide() {
    for (size_t i = 0; i < shown_ && i < glows_.size(); ++i) {
        if (engine::SpriteRenderer* glow = glows_[i].Get()) glow->gameObject().SetActive(false);
    }
    shown_ = 0;
}

// Fills the pool up to the index asked for. New glows start inactive, and Rescan activates each
// one after placing it, so none appears at a default position.
engine::SpriteRenderer& CrumbPulse::GlowAt(size_t index) {
    while (glows_.size() <= index) {
        engine::GameObject& object = runtime().CreateObject("CrumbGlow", &gameObject());
        auto& renderer = object.AddComponent<engine::SpriteRenderer>(glowSprite, glowColour);
        renderer.SetSortingOrder(sortingOrder);
        object.SetActive(false);
        glows_.emplace_back(&renderer);
    }
    if (engine::SpriteRenderer* glow = glows_[index].Get()) return *glow;
    // A glow destroyed by someone else is made again.
    engine::GameObject& object = runtime().CreateObject("CrumbGlow", &gameObject());
    auto& renderer = object.AddComponent<engine::SpriteRenderer>(glowSprite, glowColour);
    renderer.SetSortingOrder(sortingOrder);
    // The replacement takes the same slot, so the indices of the other glows do not shift.
    glows_[index].Reset(&renderer);
    return renderer;
}

}  // namespace zb
