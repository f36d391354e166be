#include "bombs/GroundScript.h"

#include <algorithm>

#include <cmath>
#include <string>

#include "bombs/BlurredPointScan.h"
#include "bombs/Bomb.h"
#include "bombs/BombKind.h"
#include "bombs/ColliderBox.h"
#include "bombs/ContactRing.h"
#include "bombs/GroundDebris.h"
#include "bombs/GroundPixels.h"
#include "bombs/LevelLink.h"
#include "bombs/MiniGreenBomb.h"
#include "bombs/PoolPick.h"
#include "bombs/SceneTags.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/Rigidbody2D.h"
#include "state/ScoreThresholds.h"
#include "support/TweenyController.h"

namespace zb {

CarvedExplosions GroundScript::explosions;

namespace {

constexpr float kStarIntervalSeconds = 3.f;
constexpr float kStarIntervalJitter = 0.5f;
constexpr float kStarAlwaysHideDistance = 1.19f;
constexpr float kStarHideDistance = 1.4f;

}  // namespace

GroundScript::GroundScript() : randomBlurredStar(engine::Random::MakeGenerator()) {}

// ---------------------------------------------------------------- measures

// The drawn box of an unrotated ground is its sprite's size times its world
// scale; taken that way it is exact (50 pixels per unit at scale 1) instead
// of picking up rounding from where the ground stands.
engine::Vec2 GroundScript::DrawnSize() const {
    if (!sr || !sr->sprite()) return {};
    if (transform().rotation() != 0.f) {
        const engine::Rect box = sr->bounds();
        return {box.width, box.height};
    }
    const engine::Vec3 scale = transform().lossyScale();
    const engine::Vec2 size = sr->sprite()->size();
    return {size.x * std::fabs(scale.x), size.y * std::fabs(scale.y)};
}

int32_t GroundScript::CountTransparent() { return cloneTexture ? CountTransparentPixels(*cloneTexture) : 0; }

// ---------------------------------------------------------------- start-up

void GroundScript::Start() {
    sr = GetComponent<engine::SpriteRenderer>();
    if (!baseTexture || baseTexture->Empty()) {
        engine::Log::Error("ground '" + gameObject().name() + "' has no ground picture; it stays inert");
        return;
    }
    cloneTexture = std::make_shared<engine::Image>(baseTexture->Copy());

    if (!sr) sr = &gameObject().AddComponent<engine::SpriteRenderer>();
    if (visibleTexture && !runtime().display()) {
        // Nothing is drawn: the second renderer shows the working image as it is.
        visibleTexture->SetSprite(engine::Sprite::Create(cloneTexture, kPixelsPerUnit));
    } else if (visibleTexture) {
        // The ground is drawn by the second renderer, over its drop shadow,
        // from one picture: the shadow in the renderer's colour, lying where
        // the renderer stands relative to the ground. The ground's own
        // renderer keeps its sprite (its outline and size) but draws nothing.
        const engine::Vec3 scale = transform().lossyScale();
        const engine::Vec2 offset =
            (visibleTexture->transform().position() - transform().position()).xy() * kPixelsPerUnit;
        const engine::Vec2 offsetPixels{scale.x != 0.f ? offset.x / scale.x : 0.f,
                                        scale.y != 0.f ? offset.y / scale.y : 0.f};
        shaded_.emplace(visibleTexture->color(), offsetPixels);
        shaded_->Follow(*cloneTexture);
        shadedRevision_ = cloneTexture->Revision();
        // The pivot puts the ground's centre at the ground's own position.
        const engine::Image& picture = *shaded_->picture();
        const PixelPoint origin = shaded_->groundOrigin();
        const engine::Vec2 pivot{
            (static_cast<float>(origin.x) + 0.5f * static_cast<float>(cloneTexture->Width()) + offsetPixels.x) /
                static_cast<float>(picture.Width()),
            (static_cast<float>(origin.y) + 0.5f * static_cast<float>(cloneTexture->Height()) + offsetPixels.y) /
                static_cast<float>(picture.Height())};
        visibleTexture->SetColor(engine::Color::White());
        visibleTexture->SetSprite(engine::Sprite::Create(
            shaded_->picture(),
            engine::Rect{0.f, 0.f, static_cast<float>(picture.Width()), static_cast<float>(picture.Height())}, pivot,
            kPixelsPerUnit));
        sr->SetEnabled(false);
    }

    if (cloneTexture->Format() != engine::PixelFormat::RGBA32) engine::Log::Warning("Texture must be RGBA32");
    if (cloneTexture->Edges() != engine::EdgeMode::Clamp) engine::Log::Warning("edge mode must be Clamp");

    UpdateTexture();

    // The trigger shape bounds where overlaps are reported; it is made once,
    // from the intact picture.
    const engine::OutlineMesh& outline = sr->sprite()->outline();
    std::vector<engine::PolygonCollider::Path> paths;
    for (size_t i = 0; i < outline.paths.size(); ++i) {
        const auto vertices = outline.PathVertices(i);
        paths.emplace_back(vertices.begin(), vertices.end());
    }
    auto* shape = GetComponent<engine::PolygonCollider>();
    if (!shape) shape = &gameObject().AddComponent<engine::PolygonCollider>();
    shape->SetPaths(std::move(paths));
    shape->SetTrigger(true);
    auto* body = GetComponent<engine::Rigidbody2D>();
    if (!body) body = &gameObject().AddComponent<engine::Rigidbody2D>(engine::BodyType::Kinematic);
    body->SetBodyType(engine::BodyType::Kinematic);
    body->SetContinuousDetection(true);

    remainingOpaque_ = cloneTexture->Width() * cloneTexture->Height() - CountTransparent();
    countedRevision_ = cloneTexture->Revision();
    counted_ = true;
    if (LevelLink* level = LevelLink::Current()) level->SetNumOriginalPixels(remainingOpaque_);

    blurredStarsPool.clear();
    if (blurredStarsContainer) {
        for (TweenyController* star : blurredStarsContainer->GetComponentsInChildren<TweenyController>(true)) {
            blurredStarsPool.emplace_back(star);
        }
    }

    UpdateBlurredPoints();
    StartSequence(UpdateBlurredStars());
}

void GroundScript::LateUpdate() { FollowWorkingImage(); }

void GroundScript::FollowWorkingImage() {
    // Changes made other than by a hole: the whole drawn picture again.
    if (!shaded_ || !cloneTexture || shadedRevision_ == cloneTexture->Revision()) return;
    shaded_->Follow(*cloneTexture);
    shadedRevision_ = cloneTexture->Revision();
}

void GroundScript::FollowWorkingImage(const engine::PixelRect& changed) {
    if (!shaded_ || !cloneTexture) return;
    shaded_->Follow(*cloneTexture, changed);
    shadedRevision_ = cloneTexture->Revision();
}

void GroundScript::UpdateTexture() {
    if (!sr || !cloneTexture) return;
    sr->SetSprite(engine::Sprite::Create(cloneTexture, kPixelsPerUnit));
}

// ---------------------------------------------------------------- holes

void GroundScript::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(tags::kExplosion)) return;
    auto* circle = other.gameObject().GetComponent<engine::CircleCollider>();
    if (!circle || !cloneTexture) return;
    if (!explosions.Add(other.gameObject())) return;
    StartSequence(MakeAHole(engine::Ref<engine::CircleCollider>(circle)));
}

void GroundScript::SpawnDebris(const engine::CircleCollider& col, PixelPoint centre) {
    if (!efectoTrozos || !baseTexture) return;
    SpawnGroundDebris(runtime(), *efectoTrozos, gameObject().parent(), col.transform().position(), *baseTexture,
                      centre);
}

engine::Sequence GroundScript::MakeAHole(engine::Ref<engine::CircleCollider> col) {
    if (!col) co_return;
    const PixelPoint centre = World2Pixel(MeasuredBox(*col).center);
    SpawnDebris(*col, centre);

    co_await engine::Wait::Seconds(kWaitBeforeCarving);
    if (!col || !cloneTexture) co_return;

    const int radius = Mapping().HalfWidthToPixels(MeasuredBox(*col).size.x);
    col->SetEnabled(false);
    CarveHole(centre, radius, col.Get());
}

int32_t GroundScript::RemainingOpaquePixels() {
    if (!cloneTexture) return 0;
    if (!counted_ || countedRevision_ != cloneTexture->Revision()) {
        remainingOpaque_ = CountOpaquePixels(*cloneTexture);
        countedRevision_ = cloneTexture->Revision();
        counted_ = true;
    }
    return remainingOpaque_;
}

void GroundScript::CarveHole(PixelPoint centre, int radius, engine::CircleCollider* explosion) {
    if (!cloneTexture) return;
    const int32_t before = RemainingOpaquePixels();
    const std::uint64_t revisionBefore = cloneTexture->Revision();
    remainingOpaque_ = before - CarveDisc(*cloneTexture, centre, radius);
    countedRevision_ = cloneTexture->Revision();
    // A drawn picture that was up to date follows the hole's rectangle alone.
    if (shaded_ && shadedRevision_ == revisionBefore) {
        // The disc's square; spans beyond the border land on the edge pixels.
        const int w = cloneTexture->Width(), h = cloneTexture->Height();
        const int x0 = std::clamp(centre.x - radius, 0, w - 1), x1 = std::clamp(centre.x + radius, 0, w - 1);
        const int y0 = std::clamp(centre.y - radius, 0, h - 1), y1 = std::clamp(centre.y + radius, 0, h - 1);
        shaded_->Follow(*cloneTexture, engine::PixelRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1});
        shadedRevision_ = cloneTexture->Revision();
        // Sent now, so that holes carved in the same frame each send their
        // own square rather than the rectangle around all of them.
        runtime().System<engine::GraphicsSystem>().TextureFor(shaded_->picture());
    }
    UpdateTexture();

    if (LevelLink* level = LevelLink::Current()) level->SetTargetSliderValue(remainingOpaque_);

    if (explosion) CheckDeactiveBlurredStar(*explosion);
    // The star points follow the new outline on their next read.
}

// ---------------------------------------------------------------- the stop test

void GroundScript::OnTriggerStay(engine::Collider& other) {
    if (!other.gameObject().CompareTag(tags::kBomb) || !cloneTexture) return;
    for (const auto& stopped : collisionedZimblies) {
        if (stopped.Get() == &other) return;
    }
    const engine::Bounds2D box = MeasuredBox(other);
    const PixelPoint zimbleCenter = World2Pixel(box.center);
    const int radius = Mapping().HalfWidthToPixels(box.size.x);
    if (!FirstOpaqueOnRing(*cloneTexture, zimbleCenter, radius)) return;
    collisionedZimblies.emplace_back(&other);
    if (Bomb* bomb = other.gameObject().GetComponent<Bomb>()) {
        bomb->BombStopped();
    } else if (MiniGreenBomb* mini = other.gameObject().GetComponent<MiniGreenBomb>()) {
        mini->MiniGreenStopped();
    }
}

// ---------------------------------------------------------------- blurred stars

bool GroundScript::BlurredPointsCurrent() const {
    return pointsScanned_ && cloneTexture && pointsRevision_ == cloneTexture->Revision();
}

const std::vector<engine::Vec2>& GroundScript::BlurredPoints() {
    if (!BlurredPointsCurrent()) UpdateBlurredPoints();
    return blurredPoints_;
}

void GroundScript::UpdateBlurredPoints() {
    blurredPoints_.clear();
    pointsScanned_ = false;
    if (!sr || !sr->sprite() || !cloneTexture) return;
    // A sprite builds its outline once, from the pixels of that moment: one
    // whose outline is older than the working image gives way to a new one.
    if (sr->sprite()->image() == cloneTexture && sr->sprite()->OutlineStale()) UpdateTexture();
    const engine::Transform& ground = transform();
    blurredPoints_ = ScanBlurredPoints(*cloneTexture, sr->sprite()->vertices(),
                                       [&](engine::Vec2 local) { return World2Pixel(ground.TransformPoint(local)); });
    pointsRevision_ = cloneTexture->Revision();
    pointsScanned_ = true;
}

engine::Sequence GroundScript::UpdateBlurredStars() {
    for (;;) {
        const LevelLink* level = LevelLink::Current();
        const std::vector<engine::Vec2>& points = BlurredPoints();
        if (points.empty() || (level && level->GetTargetSliderValue() >= score::kThreeStarsPercent)) co_return;
        const int point = engine::Random::Range(0, static_cast<int>(points.size()));
        SpawnBlurredStar(points[static_cast<size_t>(point)]);
        co_await engine::Wait::Seconds(kStarIntervalSeconds +
                                       engine::Random::Range(-kStarIntervalJitter, kStarIntervalJitter));
    }
}

void GroundScript::SpawnBlurredStar(engine::Vec2 position) {
    // A free star at random; with every star showing, the one shown longest
    // ago starts again at the new place.
    TweenyController* star = PlaceFromPool(blurredStarsPool, randomBlurredStar, [&](TweenyController& chosen) {
        engine::Transform& placed = chosen.transform();
        placed.SetLocalPosition({position.x, position.y, placed.localPosition().z});
    });
    if (star) lastSpawnedBlurredStar.Reset(star);
}

void GroundScript::CheckDeactiveBlurredStar(engine::CircleCollider& colExplosion) {
    TweenyController* star = lastSpawnedBlurredStar.Get();
    if (!star || !star->gameObject().activeSelf()) return;
    const float distance =
        engine::Vec2::Distance(star->transform().position().xy(), colExplosion.transform().position().xy());
    const bool mini = IsMiniName(colExplosion.gameObject().name());
    if (distance < kStarAlwaysHideDistance || (distance < kStarHideDistance && !mini)) {
        star->gameObject().SetActive(false);
    }
}

}  // namespace zb
