// Components found through the runtime's lists instead of a walk of every
// object: the list of a class must find what the walk finds, in the same
// order, whatever happened to the objects; and the frame ticks reach every
// class that has one, however it came by it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ComponentList.h"
#include "engine/testing/Harness.h"

namespace {

using engine::Component;
using engine::ComponentList;
using engine::GameObject;
using engine::Runtime;
using engine::testing::Harness;

class Listed : public Component {
public:
    void OnAttached() override { ComponentList<Listed>::Add(*this); }
};

// The list and the walk, side by side, with and without inactive objects.
void ExpectListFindsWhatTheWalkFinds(const Runtime& rt, const std::string& when) {
    for (const bool inactive : {false, true}) {
        EXPECT_EQ(ComponentList<Listed>::Find(rt, inactive), rt.FindObjectsOfType<Listed>(inactive))
            << when << (inactive ? ", inactive ones too" : "");
    }
}

TEST(ComponentListTest, FindsWhatAWalkOfEveryObjectFindsInTheSameOrder) {
    Harness h;
    EXPECT_TRUE(ComponentList<Listed>::Find(h.rt()).empty()) << "no list before the first";
    GameObject& early = h.Create("early");
    GameObject& late = h.Create("late");
    late.AddComponent<Listed>();
    // Added later to an older object: a walk meets it first.
    Listed& second = early.AddComponent<Listed>();
    early.AddComponent<Listed>();
    GameObject& child = h.Create("child", &late);
    child.AddComponent<Listed>();
    ExpectListFindsWhatTheWalkFinds(h.rt(), "after adding");
    EXPECT_EQ(ComponentList<Listed>::Find(h.rt()).front(), &second);

    late.SetActive(false);
    ExpectListFindsWhatTheWalkFinds(h.rt(), "a parent deactivated");
    h.rt().Destroy(second);
    h.rt().Destroy(child);
    ExpectListFindsWhatTheWalkFinds(h.rt(), "destruction queued");
    h.Frames(1);
    ExpectListFindsWhatTheWalkFinds(h.rt(), "destroyed");
    late.SetActive(true);
    h.Create("newest").AddComponent<Listed>();
    ExpectListFindsWhatTheWalkFinds(h.rt(), "after more were added");
    EXPECT_EQ(ComponentList<Listed>::Find(h.rt()).size(), 3u);
}

TEST(ComponentListTest, ListsComponentsBuiltInAScopeBeforeTheyWake) {
    Harness h;
    std::vector<Listed*> seen;
    {
        const Runtime::BuildScope scope(h.rt());
        h.Create("built").AddComponent<Listed>();
        seen = ComponentList<Listed>::Find(h.rt());
    }
    EXPECT_EQ(seen.size(), 1u) << "found like a walk finds it, although it has not woken yet";
}

// Ticks counted per class: one overrides them, one inherits them from its
// parent class, one keeps its override private, one has none.
struct Counts {
    int updates = 0, lateUpdates = 0, fixedUpdates = 0;
};

class Ticking : public Component {
public:
    explicit Ticking(Counts& counts) : counts_(counts) {}
    void Update() override { ++counts_.updates; }
    void LateUpdate() override { ++counts_.lateUpdates; }
    void FixedUpdate() override { ++counts_.fixedUpdates; }

protected:
    Counts& counts_;
};

class InheritsTicks : public Ticking {
public:
    using Ticking::Ticking;
};

class PrivateTicks : public Component {
public:
    explicit PrivateTicks(Counts& counts) : counts_(counts) {}

private:
    void Update() override { ++counts_.updates; }
    Counts& counts_;
};

class NoTicks : public Component {};

TEST(FrameTicksTest, EveryClassWithATickGetsItAndOnlyThoseAreCalled) {
    EXPECT_EQ(engine::FrameCallsOf<NoTicks>(), 0);
    EXPECT_EQ(engine::FrameCallsOf<Ticking>(), engine::kAllFrameCalls);
    EXPECT_EQ(engine::FrameCallsOf<InheritsTicks>(), engine::kAllFrameCalls);
    EXPECT_EQ(engine::FrameCallsOf<PrivateTicks>() & engine::kUpdateCall, engine::kUpdateCall);

    Harness h;
    Counts own, inherited, hidden;
    GameObject& a = h.Create("a");
    a.AddComponent<NoTicks>();
    a.AddComponent<Ticking>(own);
    GameObject& b = h.Create("b");
    b.AddComponent<InheritsTicks>(inherited);
    // An object with no ticking component at first gets one later.
    GameObject& c = h.Create("c");
    c.AddComponent<NoTicks>();
    h.Frames(1);
    c.AddComponent<PrivateTicks>(hidden);
    h.Frames(3);
    EXPECT_EQ(own.updates, 4);
    EXPECT_EQ(own.lateUpdates, 4);
    EXPECT_GT(own.fixedUpdates, 0);
    EXPECT_EQ(inherited.updates, 4);
    EXPECT_EQ(inherited.fixedUpdates, own.fixedUpdates);
    EXPECT_EQ(hidden.updates, 3);
}

}  // namespace
