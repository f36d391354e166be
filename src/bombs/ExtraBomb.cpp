/*
 * Runs a bonus target from its appearance to its capture or disappearance. Start registers for
 * three notifications, and hooked bombs raise a count until the matching pictures grow in. When
 * that growth ends bombLife becomes 0, and from then on misses count. A blast leads either to a
 * push that starts the fall, which Update watches down to the capture height, or to a fade step
 * whose target bombLife selects. While falling or captured is set, further hits and misses are
 * ignored.
 */
#include "bombs/ExtraBomb.h"

#include <cmath>
#include <string>

#include "bombs/BombKind.h"
#include "bombs/BombNotifications.h"
#include "bombs/LevelLink.h"
#include "engine/core/ComponentList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/NotificationCenter.h"

namespace zb {

namespace {
constexpr std::string_view kPictureMark = "Bomb";
}  // namespace

bool ExtraBomb::ShowsKind(std::string_view childName, std::string_view prefabName) {
    if (childName.find(kPictureMark) == std::string_view::npos) return true;  // frames, glows
    // The kind pictures all have "Bomb" in their names, so the plain one is matched by its whole
    // name.
    if (childName == kPictureMark && prefabName == kPictureMark) return true;
    for (const BombKindFacts& facts : kBombKinds) {
        // An empty mark is found in every string and would make any two names match.
        if (facts.nameMark.empty()) continue;
        if (childName.find(facts.nameMark) != std::string_view::npos &&
            prefabName.find(facts.nameMark) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

void ExtraBomb::OnAttached() { engine::ComponentList<ExtraBomb>::Add(*this); }

std::vector<ExtraBomb*> ExtraBomb::All(const engine::Runtime& runtime) {
    return engine::ComponentList<ExtraBomb>::Find(runtime, true);
}

void ExtraBomb::Start() {
    engine::Transform& self = transform();
    const engine::Vec3 own = self.localScale();
    const engine::Vec3 parentScale = self.parent() ? self.parent()->localScale() : engine::Vec3{1.f, 1.f, 1.f};
    // Dividing by the parent's local scale cancels it: 0.02 under a parent of 0.5 becomes 0.02 *
    // 25 / 0.5 = 1.
    self.SetLocalScale({own.x * kSceneScale / parentScale.x, own.y * kSceneScale / parentScale.y, 1.f});

    myRigidbody.Reset(GetComponent<engine::Rigidbody2D>());
    // The farther from the middle of the scene, the heavier.
    if (engine::Rigidbody2D* body = myRigidbody.Get()) body->SetMass(body->mass() + std::fabs(self.position().x));
    mySpritesRenderers.clear();
    for (engine::SpriteRenderer* renderer : gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        mySpritesRenderers.emplace_back(renderer);
    }

    NotificationCenter& hub = NotificationCenter::DefaultCenter();
    hub.AddObserver(*this, notify::kIsBombOnTheHook);
    hub.AddObserver(*this, notify::kBombExplodes);
    hub.AddObserver(*this, notify::kMiniGBFinished);
    // Covers an activationMoment of -1, which equals the starting count; hook notices only bring
    // the count to 0 and above.
    CheckExtraBombActivation();
}

void ExtraBomb::IsBombOnTheHook(const Notification&) {
    numBombsOnTheHook += 1;
    if (activationMoment >= numBombsOnTheHook) CheckExtraBombActivation();
}

void ExtraBomb::CheckExtraBombActivation() {
    // Equality with a count that only rises shows the pictures once. For activationMoment 2 the
    // count goes -1, 0, 1, 2, so the third hooked bomb triggers it.
    if (numBombsOnTheHook != activationMoment) return;
    for (engine::GameObject* child : gameObject().children()) {
        if (!ShowsKind(child->name(), prefabBomb.name)) continue;
        StartSequence(
            ChangeScaleAndActiveObject(engine::Ref<engine::GameObject>(child), child->transform().localScale()));
    }
}

engine::Sequence ExtraBomb::ChangeScaleAndActiveObject(engine::Ref<engine::GameObject> child,
                                                       engine::Vec3 originalScale) {
    if (engine::GameObject* c = child.Get()) {
        c->transform().SetLocalScale({0.f, 0.f, 0.f});
        c->SetActive(true);
    }
    for (;;) {
        // Looked up again each frame, since the child may be gone after the wait. Each pass adds
        // 1/25 of the full size, so an x scale of 2 grows by 0.08 a frame.
        engine::GameObject* c = child.Get();
        if (!c || !(c->transform().localScale().x < originalScale.x)) break;
        c->transform().SetLocalScale(c->transform().localScale() + originalScale * (1.f / kGrowFrames));
        co_await engine::Wait::EndOfFrame();
    }
    bombLife = 0;
}

void ExtraBomb::BombExplodes(const Notification& notification) {
    engine::Transform* const* exploded = notification.DataAs<engine::Transform*>();
    lastExplodedBomb.Reset(exploded && *exploded ? &(*exploded)->gameObject() : nullptr);
    if (numBombsOnTheHook < activationMoment) return;  // not shown yet
    engine::GameObject* blast = lastExplodedBomb.Get();
    if (!blast) return;
    lastExplodedBombPosition = blast->transform().position();
    CheckExtraBombHit();
}

void ExtraBomb::CheckExtraBombHit() {
    engine::GameObject* blast = lastExplodedBomb.Get();
    if (!blast || falling || captured) return;
    const bool mini = IsMiniName(blast->name());
    const engine::Vec3 here = transform().position();
    distanceToLastExplodedBomb = (here - lastExplodedBombPosition).Length();
    // At a distance of 1.3 a full-size blast hits but a mini one does not, and that mini miss
    // starts no fade.
    if (distanceToLastExplodedBomb < kMiniReach || (distanceToLastExplodedBomb < kBombReach && !mini)) {
        falling = true;
        if (LevelLink* level = LevelLink::Current()) level->SetExtraBombCaptured(true);
        const engine::Vec3 away = here - lastExplodedBombPosition;
        const float length = away.Length();
        // A blast exactly at the target's position gives no direction to normalise, so the push
        // goes straight up.
        force = length > 0.f ? away * (1.f / length) : engine::Vec3{0.f, 1.f, 0.f};
        StopAllSequences();  // growing or fading stops where it is
        if (engine::Rigidbody2D* body = myRigidbody.Get()) {
            body->SetBodyType(engine::BodyType::Dynamic);
            body->AddImpulseAtPoint(force.xy(), lastExplodedBombPosition.xy());
        }
        return;
    }
    if (bombLife >= 0 && !mini) StartSequence(ChangeAlphaAndDeactiveObject());
}

void ExtraBomb::Update() {
    if (falling && transform().position().y < kCaptureHeight) {
        // Cleared first so that the gift is handed over once, not on every later frame.
        falling = false;
        ExtraBombCaptured();
    }
}

void ExtraBomb::ExtraBombCaptured() {
    captured = true;
    for (engine::GameObject* child : gameObject().children()) child->SetActive(false);
    if (LevelLink* level = LevelLink::Current()) {
        level->AddExtraBombs(prefabBomb, numGiftBombs, transform());
    }
}

void ExtraBomb::MiniGBFinished(const Notification&) {
    // A green shot whose minis have all stopped counts as one miss.
    if (numBombsOnTheHook >= activationMoment && bombLife >= 0 && !falling && !captured) {
        StartSequence(ChangeAlphaAndDeactiveObject());
    }
}

// Each running fade lowers alpha by 1/255 a frame: from 255 to the first target, 0.66, takes 87
// frames and ends at 168. bombLife is read afresh on every pass, so when two misses overlap, the
// sequence that finishes first raises it and the other carries on to the next target.
engine::Sequence ExtraBomb::ChangeAlphaAndDeactiveObject() {
    for (;;) {
        engine::SpriteRenderer* first = mySpritesRenderers.empty() ? nullptr : mySpritesRenderers.front().Get();
        if (!first || bombLife < 0 || bombLife >= static_cast<int32_t>(alphas.size())) co_return;
        if (first->color().a > alphas[static_cast<size_t>(bombLife)]) {
            for (const engine::Ref<engine::SpriteRenderer>& ref : mySpritesRenderers) {
                engine::SpriteRenderer* renderer = ref.Get();
                if (!renderer) continue;
                engine::Color colour = renderer->color();
                const long step = std::lround(colour.a * 255.f) - 1;
                // Whole steps of 1/255 reach exactly 0, which the last target requires; the clamp
                // holds renderers that began fainter than the first.
                colour.a = static_cast<float>(step < 0 ? 0 : step) / 255.f;
                renderer->SetColor(colour);
            }
            co_await engine::Wait::EndOfFrame();
            continue;
        }
        if (bombLife == 2) {
            gameObject().SetActive(false);
        } else {
            bombLife += 1;
        }
        co_return;
    }
}

}  // namespace zb
