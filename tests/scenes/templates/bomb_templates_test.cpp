// The bomb templates and the explosion objects: what the queue, the bomb and
// the ground find on them.

#include "scenes/templates/BombTemplates.h"

#include <gtest/gtest.h>

#include "bombs/Bomb.h"
#include "bombs/BombTuning.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/Animator.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/TrailRenderer.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint.h"
#include "engine/testing/Harness.h"
#include "support/ADesactivar.h"
#include "tests/level/LevelSceneFixture.h"

namespace zb {
namespace {

using engine::GameObject;

// The parameterised suite makes one bomb of each listed kind from its registered template and
// checks the parts found on it. The pool tests fill a container with explosion objects, checking
// their size and then following one from being shown to hiding itself. The last test builds a
// whole level and reads its bomb queue. Templates have to be registered with a runtime before
// FindBombTemplate can find them there.
class BombTemplateKinds : public ::testing::TestWithParam<const char*> {};

TEST_P(BombTemplateKinds, AreStoredInactiveWithTheirPartsAndTheBehaviourDisabled) {
    engine::testing::Harness h;
    RegisterBombTemplates(h.rt());
    const engine::Template* t = FindBombTemplate(h.rt(), GetParam());
    ASSERT_NE(t, nullptr);
    GameObject& bomb = h.rt().Instantiate(*t, {.parent = &h.Create("BaseGame")});
    EXPECT_EQ(bomb.name(), GetParam());
    EXPECT_FALSE(bomb.activeSelf());
    EXPECT_EQ(bomb.tag(), "Bomb");
    ASSERT_NE(bomb.GetComponent<Bomb>(), nullptr);
    // The object's active flag and the behaviour's enabled flag are separate switches, and a
    // stored bomb must have both off.
    EXPECT_FALSE(bomb.GetComponent<Bomb>()->enabled());
    ASSERT_NE(bomb.GetComponent<engine::Rigidbody2D>(), nullptr);
    EXPECT_TRUE(bomb.GetComponent<engine::Rigidbody2D>()->isKinematic()) << "it waits in the queue unmoved";
    EXPECT_NE(bomb.GetComponent<engine::SpringJoint>(), nullptr);
    EXPECT_NE(bomb.GetComponent<engine::CircleCollider>(), nullptr);
    ASSERT_NE(bomb.GetComponent<engine::TrailRenderer>(), nullptr);
    EXPECT_FALSE(bomb.GetComponent<engine::TrailRenderer>()->emitting());
    // The bomb is inactive at this point, so the search is told to include inactive objects.
    const auto* animator = bomb.GetComponentInChildren<engine::Animator>(true);
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->HasState("Explode"));
    // The picture is found by position, so it has to stay the bomb's first child.
    GameObject* picture = bomb.GetChild(0);
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(picture->GetComponent<engine::SpriteRenderer>(), nullptr);

    if (KindOfBomb(GetParam()) == BombKind::Purple) {
        const auto* purple = picture->GetComponent<engine::Animator>();
        ASSERT_NE(purple, nullptr);
        EXPECT_TRUE(purple->HasState("PurpleON"));
        EXPECT_TRUE(purple->HasState("PurpleOff"));
        ASSERT_GE(picture->childCount(), 1u);
        // The marks hang under the picture's last child; anything added to the picture after it
        // would break this lookup.
        EXPECT_EQ(picture->GetChild(picture->childCount() - 1)->childCount(), 3u) << "one mark per mini bomb";
    }
}

// Each name serves as template name, expected object name and input to KindOfBomb. A new kind is
// covered only once it is listed here.
INSTANTIATE_TEST_SUITE_P(Kinds, BombTemplateKinds, ::testing::Values("Bomb", "GhostBomb", "GreenBomb", "PurpleBomb"));

TEST(BombTemplates, AnUnknownNameIsLogged) {
    engine::testing::Harness h;
    RegisterBombTemplates(h.rt());
    // An unknown name gives null rather than a substitute bomb, and the log carries the name that
    // was asked for.
    EXPECT_EQ(FindBombTemplate(h.rt(), "RainbowBomb"), nullptr);
    EXPECT_TRUE(h.LogContains("RainbowBomb"));
}

TEST(ExplosionPool, MembersAreInactiveTriggersOfTheBlastSizeWhateverTheContainer) {
    engine::testing::Harness h;
    for (const float scale : {1.f, 0.03f}) {
        GameObject& container = h.Create("ExplosionsContainer");
        // The scale is set before the pool is filled, so the filling code can allow for it. For
        // the same world radius, a container at 0.03 needs about 33 times the local size that one
        // at 1 needs.
        container.transform().SetLocalScale({scale, scale, 1.f});
        FillExplosionPool(h.rt(), container, 3);
        ASSERT_EQ(container.childCount(), 3u);
        for (GameObject* member : container.children()) {
            EXPECT_FALSE(member->activeSelf());
            EXPECT_EQ(member->tag(), "Explosion");
            const auto* trigger = member->GetComponent<engine::CircleCollider>();
            ASSERT_NE(trigger, nullptr);
            EXPECT_TRUE(trigger->isTrigger());
            EXPECT_NEAR(trigger->worldRadius(), tuning::kExplosionWorldRadius, 1e-5f) << "scale " << scale;
        }
    }
}

TEST(ExplosionPool, AShownExplosionHidesItselfAfterItsEffect) {
    engine::testing::Harness h;
    GameObject& container = h.Create("ExplosionsContainer");
    FillExplosionPool(h.rt(), container, 1);
    GameObject& blast = *container.GetChild(0);
    blast.SetActive(true);
    // The two waits bracket the lifetime: the first ends 0.1 s before it, the second 0.1 s after
    // it.
    h.Seconds(tuning::kExplosionLifetime - 0.1f);
    EXPECT_TRUE(blast.activeSelf());
    h.Seconds(0.2f);
    EXPECT_FALSE(blast.activeSelf()) << "free for the next bomb";
}

TEST(BombTemplates, TheQueueHoldsTheLevelsBombsInOrderEachInactiveAndDisarmed) {
    zbtest::TestLevel level;
    // This order is neither alphabetical nor the same when reversed, so a queue that sorted or
    // turned the list round would fail.
    level.bombs = {"GhostBomb", "Bomb", "PurpleBomb"};
    zbtest::LevelScene s(level);
    // One frame runs before the queue is read.
    s.h().Frames(1);
    const auto& bombs = s.gc().levelBombs;
    ASSERT_EQ(bombs.size(), 3u);
    const char* names[] = {"GhostBomb", "Bomb", "PurpleBomb"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(bombs[i]->name(), names[i]);
        EXPECT_FALSE(bombs[i]->activeSelf());
        EXPECT_FALSE(bombs[i]->GetComponent<Bomb>()->enabled());
    }
}

}  // namespace
}  // namespace zb
