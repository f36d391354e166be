/*
 * Tests three components that act once after a delay: one hides its object, one destroys it and
 * one makes a button interactable. The tests set everything up, start the wait by showing the
 * object or running a frame, and then check just before and just after the deadline. They also
 * pause the game or hide the object midway to see which waits go on.
 */
#include <gtest/gtest.h>

#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "support/ADesactivar.h"
#include "support/ADestruir.h"
#include "support/DelayedEnable.h"

namespace {

using engine::testing::Harness;

TEST(ADesactivarTest, EachActivationStartsAFreshFullWait) {
    Harness h;
    engine::GameObject& praise = h.Create("Praise");
    praise.SetActive(false);
    EXPECT_FLOAT_EQ(praise.AddComponent<zb::ADesactivar>().lifeTime, 1.f);

    praise.SetActive(true);
    // Were this half second counted towards the second wait, the object would vanish 0.5 s after
    // being shown again, well before the 0.95 s check.
    h.Seconds(0.5f);
    praise.SetActive(false);  // ends the pending wait
    praise.SetActive(true);
    h.Seconds(0.95f);  // 1.45 s after the first activation
    EXPECT_TRUE(praise.activeSelf());
    h.Seconds(0.1f);
    EXPECT_FALSE(praise.activeSelf());
}

TEST(ADesactivarTest, PausedGameKeepsTheObjectShown) {
    Harness h;
    engine::GameObject& label = h.Create("Label");
    label.SetActive(false);
    label.AddComponent<zb::ADesactivar>().lifeTime = 0.5f;
    h.rt().time().timeScale = 0.f;
    label.SetActive(true);
    h.Seconds(2.f);
    EXPECT_TRUE(label.activeSelf());
    h.rt().time().timeScale = 1.f;
    // Slightly more than the full 0.5 s is needed, so none of the two paused seconds counted.
    h.Seconds(0.52f);
    EXPECT_FALSE(label.activeSelf());
}

TEST(ADestruirTest, ZeroLifeTimeDestroysAtTheEndOfTheFirstFrame) {
    Harness h;
    engine::GameObject& smoke = h.Create("Smoke");
    // Set after the component was added to an active object, and still in time, because the value
    // is read no earlier than the first frame.
    smoke.AddComponent<zb::ADestruir>().lifeTime = 0.f;
    engine::Ref<engine::GameObject> ref(smoke);
    h.Frames(1);
    EXPECT_FALSE(ref);
}

TEST(ADestruirTest, DestructionIsScheduledOnceAndDeactivationDoesNotStopIt) {
    Harness h;
    engine::GameObject& smoke = h.Create("Smoke");
    EXPECT_FLOAT_EQ(smoke.AddComponent<zb::ADestruir>().lifeTime, 1.f);
    engine::Ref<engine::GameObject> ref(smoke);
    // The countdown has to be scheduled while the object is active; only then does hiding it test
    // anything. One frame plus 0.9 s stays below the 1 s lifetime, and 0.15 s more passes it.
    h.Frames(1);
    smoke.SetActive(false);
    h.Seconds(0.9f);
    EXPECT_TRUE(ref);
    h.Seconds(0.15f);
    EXPECT_FALSE(ref);
}

}  // namespace

namespace {

TEST(DelayedEnableTest, ButtonBecomesInteractableAfterRealTimeEvenWhilePaused) {
    Harness h;
    engine::GameObject& panel = h.Create("PausePanel");
    panel.SetActive(false);
    auto& button = panel.AddComponent<engine::ui::Button>();
    button.SetInteractable(false);
    EXPECT_FLOAT_EQ(panel.AddComponent<zb::DelayedEnable>().delay, 1.5f);

    h.rt().time().timeScale = 0.f;
    panel.SetActive(true);
    // 1.45 s and then 1.55 s bracket the default delay of 1.5 s, all with the game clock stopped.
    h.Seconds(1.45f);
    EXPECT_FALSE(button.interactable());
    h.Seconds(0.1f);
    EXPECT_TRUE(button.interactable());
}

TEST(DelayedEnableTest, HidingThePanelEarlyLeavesTheButtonAsItWas) {
    Harness h;
    engine::GameObject& panel = h.Create("EndPanel");
    auto& button = panel.AddComponent<engine::ui::Button>();
    button.SetInteractable(false);
    panel.SetActive(false);
    panel.AddComponent<zb::DelayedEnable>().delay = 0.5f;
    panel.SetActive(true);
    // Hidden at 0.3 s of 0.5 s; the full second afterwards would have been enough for a wait that
    // survived.
    h.Seconds(0.3f);
    panel.SetActive(false);
    h.Seconds(1.f);
    EXPECT_FALSE(button.interactable());
}

}  // namespace
