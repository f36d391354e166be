#pragma once
// The destructible ground: the behaviour on the root of every level
// template. It keeps a working copy of the ground picture, carves a disc of
// transparent pixels for every explosion that reaches it, re-counts what is
// left and reports it to the level controller, halts flying bombs where they
// touch opaque pixels, and decorates its edges with short-lived blurred
// stars.
//
// Its trigger shape (made once, from the intact picture) only bounds where
// overlaps are reported; whether something touches ground is decided by
// reading pixels of the working image.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bombs/BombTuning.h"
#include "bombs/CarvedExplosions.h"
#include "bombs/GroundMapping.h"
#include "bombs/PixelPoint.h"
#include "bombs/ShadedGround.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Sequence.h"
#include "engine/core/Template.h"
#include "engine/graphics/Image.h"

namespace engine {
class CircleCollider;
class Collider;
class SpriteRenderer;
}  // namespace engine

namespace zb {

class TweenyController;

class GroundScript : public engine::Component, public MappedGround<GroundScript> {
public:
    // Pixels of the ground picture per world unit at scale 1.
    static constexpr float kPixelsPerUnit = tuning::kGroundPixelsPerUnit;
    // Game time between an explosion reaching the ground and its hole.
    static constexpr float kWaitBeforeCarving = 0.1f;

    GroundScript();

    // --- set by the level template -----------------------------------------
    std::shared_ptr<const engine::Image> baseTexture;  // the intact picture; never changed
    engine::Ref<engine::SpriteRenderer> visibleTexture;
    engine::Ref<engine::GameObject> blurredStarsContainer;
    std::optional<engine::Template> efectoTrozos;  // debris, one copy per hole
    std::vector<std::string> levelBombs;           // bomb template names, launch order

    // --- kept at run time -----------------------------------------------------
    std::shared_ptr<engine::Image> cloneTexture;  // the working image
    engine::Ref<engine::SpriteRenderer> sr;
    // Explosions some ground has already carved for, shared by all grounds.
    static CarvedExplosions explosions;
    std::vector<engine::Ref<TweenyController>> blurredStarsPool;
    engine::Ref<TweenyController> lastSpawnedBlurredStar;
    engine::RandomGenerator randomBlurredStar;
    // Bodies this ground has stopped; never cleared.
    std::vector<engine::Ref<engine::Collider>> collisionedZimblies;

    // --- operations -------------------------------------------------------------
    // WidthWorld, HeightWorld, WidthPixel, HeightPixel and World2Pixel come
    // from MappedGround.
    // Gives `sr` a new sprite of the working image (whole picture, centre
    // pivot, 50 pixels per unit).
    void UpdateTexture();
    // Carves the hole of one explosion, whose circle collider is `col`.
    engine::Sequence MakeAHole(engine::Ref<engine::CircleCollider> col);
    // The work of one hole, all in one frame: clears the disc, paints the
    // drawn picture again around it, gives `sr` its new sprite,
    // reports what is left, and hides the showing star if `explosion` is
    // near it. It costs the disc's own area: the count of opaque pixels is
    // kept by subtracting the ones the disc clears, and the outline and the
    // star points are rebuilt only when next read.
    void CarveHole(PixelPoint centre, int radius, engine::CircleCollider* explosion);
    // Opaque pixels left in the working image; recounted in full only when
    // the image was changed by anything but a hole.
    int32_t RemainingOpaquePixels();
    // Candidate star positions (ground-local) on the current outline,
    // scanned again on the first read after the working image changed.
    const std::vector<engine::Vec2>& BlurredPoints();
    // Scans the current outline for star points now.
    void UpdateBlurredPoints();
    engine::Sequence UpdateBlurredStars();
    void SpawnBlurredStar(engine::Vec2 position);
    void CheckDeactiveBlurredStar(engine::CircleCollider& colExplosion);

    void Start() override;
    void LateUpdate() override;
    // An explosion's trigger reaches the ground.
    void OnTriggerEnter(engine::Collider& other) override;
    // The stop test of bodies tagged "Bomb", at every physics step of the overlap.
    void OnTriggerStay(engine::Collider& other) override;

private:
    friend class MappedGround<GroundScript>;
    engine::Vec2 DrawnSize() const;
    int32_t CountTransparent();
    bool BlurredPointsCurrent() const;

    std::vector<engine::Vec2> blurredPoints_;  // ground-local
    // Revision of the working image the star points were scanned on, and
    // the one the remaining count holds for.
    std::uint64_t pointsRevision_ = 0;
    bool pointsScanned_ = false;
    int32_t remainingOpaque_ = 0;
    std::uint64_t countedRevision_ = 0;
    bool counted_ = false;
    void SpawnDebris(const engine::CircleCollider& col, PixelPoint centre);
    // The picture `visibleTexture` draws (the ground over its shadow) when
    // there is a display, and the working image's revision it was painted for.
    std::optional<ShadedGround> shaded_;
    std::uint64_t shadedRevision_ = 0;
    void FollowWorkingImage();

public:
    // The working image was changed inside `changed` by something other
    // than a hole, and nothing else changed it since the drawn picture last
    // followed it: the drawn picture follows that rectangle alone (any other
    // change is followed in full at the end of the frame).
    void FollowWorkingImage(const engine::PixelRect& changed);
};

}  // namespace zb
