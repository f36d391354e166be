// Lifecycle order of components: creation, enabling, first frame, ticks,
// disabling and destruction, in scenes, templates and plain code.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/Harness.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::testing::Harness;

// Where recorders write; while it is null their events are dropped. It must not outlive the vector
// it points to.
std::vector<std::string>* g_events = nullptr;

// Writes "id.Hook" into the shared list, so one list shows the order across several objects. Ticks
// are logged only on request, which keeps them out of tests that run frames just to look at waking
// or destruction.
class Recorder : public Component {
public:
    explicit Recorder(std::string id) : id_(std::move(id)) {}
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override {
        if (logTicks) Log("Update");
    }
    void FixedUpdate() override {
        if (logTicks) Log("FixedUpdate");
    }
    void LateUpdate() override {
        if (logTicks) Log("LateUpdate");
    }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
    bool logTicks = false;

private:
    void Log(const char* what) {
        if (g_events) g_events->push_back(id_ + "." + what);
    }
    std::string id_;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_events = &events; }
    // Runs before the fixture's members are destroyed, so a hook called while the harness goes
    // down finds null and logs nothing.
    void TearDown() override { g_events = nullptr; }
    // Hands over the events so far and leaves the list empty, so the next expectation sees only
    // what happened since.
    std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }
    std::vector<std::string> events;
    Harness h;
};

using Events = std::vector<std::string>;

TEST_F(LifecycleTest, ActiveObjectWakesAtOnceAndStartsBeforeItsFirstTick) {
    GameObject& o = h.Create("o");
    auto& a = o.AddComponent<Recorder>("a");
    a.logTicks = true;
    EXPECT_EQ(TakeEvents(), (Events{"a.Awake", "a.OnEnable"}));
    h.Frames(1);  // a 1/60 s frame makes no physics step yet
    EXPECT_EQ(TakeEvents(), (Events{"a.Start", "a.Update", "a.LateUpdate"}));
    h.Frames(1);  // 2/60 s > 0.02 s: one fixed step comes first
    // Start is missing here because it is sent once, ahead of the first tick, and not again in
    // later frames.
    EXPECT_EQ(TakeEvents(), (Events{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, BuildScopeWakesEachObjectsComponentsInTurnDepthFirst) {
    {
        // The waking happens when this scope object is destroyed, so the braces matter: the order
        // can only be checked after them. Each component gets both Awake and OnEnable before the
        // next one's Awake.
        engine::Runtime::BuildScope scope(h.rt());
        GameObject& root = h.Create("root");
        root.AddComponent<Recorder>("root1");
        root.AddComponent<Recorder>("root2");
        GameObject& child = h.Create("child", &root);
        child.AddComponent<Recorder>("child");
        GameObject& second = h.Create("second");
        second.AddComponent<Recorder>("second");
        EXPECT_TRUE(events.empty()) << "nothing wakes before the scope ends";
    }
    EXPECT_EQ(TakeEvents(), (Events{"root1.Awake", "root1.OnEnable", "root2.Awake", "root2.OnEnable", "child.Awake",
                                    "child.OnEnable", "second.Awake", "second.OnEnable"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationOnly) {
    GameObject& o = h.Create("o");
    o.SetActive(false);
    o.AddComponent<Recorder>("a");
    h.Frames(2);
    EXPECT_TRUE(TakeEvents().empty());
    o.SetActive(true);
    EXPECT_EQ(TakeEvents(), (Events{"a.Awake", "a.OnEnable"}));
    o.SetActive(false);
    o.SetActive(true);
    // Awake is not repeated: the second activation only enables. Start is still owed, as no frame
    // has run since the object woke, and toggling must neither lose nor double it.
    EXPECT_EQ(TakeEvents(), (Events{"a.OnDisable", "a.OnEnable"}));
    h.Frames(1);
    EXPECT_EQ(TakeEvents(), (Events{"a.Start"}));
}

TEST_F(LifecycleTest, DisabledComponentWakesButStartsOnlyOnceEnabled) {
    GameObject& o = h.Create("o");
    {
        // The scope holds back waking until the component has been disabled. Without it, adding to
        // an active object would send OnEnable at once, before SetEnabled(false) could run.
        engine::Runtime::BuildScope scope(h.rt());
        o.AddComponent<Recorder>("a").SetEnabled(false);
    }
    EXPECT_EQ(TakeEvents(), (Events{"a.Awake"}));
    h.Frames(3);
    EXPECT_TRUE(TakeEvents().empty());
    o.GetComponent<Recorder>()->SetEnabled(true);
    h.Frames(1);
    EXPECT_EQ(TakeEvents(), (Events{"a.OnEnable", "a.Start"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToFrameEndAndTakesChildren) {
    GameObject& parent = h.Create("parent");
    parent.AddComponent<Recorder>("p");
    GameObject& child = h.Create("child", &parent);
    child.AddComponent<Recorder>("c");
    engine::Ref<GameObject> parentRef(parent), childRef(child);
    engine::Ref<Recorder> recRef(child.GetComponent<Recorder>());
    // Throws away the waking events, so the lists below hold only what follows the call to
    // Destroy.
    TakeEvents();
    h.rt().Destroy(parent);
    EXPECT_TRUE(parentRef) << "still there until the frame ends";
    EXPECT_TRUE(TakeEvents().empty());
    h.Frames(1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(recRef);
    const Events e = TakeEvents();
    // Both started in that frame, then were torn down deepest first.
    EXPECT_EQ(e, (Events{"p.Start", "c.Start", "c.OnDisable", "c.OnDestroy", "p.OnDisable", "p.OnDestroy"}));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForScaledTime) {
    GameObject& o = h.Create("o");
    engine::Ref<GameObject> ref(o);
    h.rt().Destroy(o, 0.5f);
    // The frames add up to 0.45 s here, short of the 0.5 s delay, and to 0.55 s after the next
    // call, just past it.
    h.Seconds(0.45f);
    EXPECT_TRUE(ref);
    h.Seconds(0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, TemplateInstantiatedInactiveWakesAtActivation) {
    engine::Template t;
    t.name = "Thing";
    t.active = false;
    t.localPosition = {1.f, 2.f, 0.f};
    t.build = [](GameObject& root) {
        root.AddComponent<Recorder>("t");
        root.runtime().CreateObject("Child", &root);
    };
    GameObject& parent = h.Create("parent");
    parent.transform().SetPosition({10.f, 0.f, 0.f});
    // The template is inactive, so building it wakes nothing. Its local position is kept under the
    // parent: x is 10 + 1 = 11.
    GameObject& a = h.rt().Instantiate(t, {.parent = &parent, .keepTemplateLocalPlacement = true});
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_EQ(a.name(), "Thing");
    EXPECT_EQ(a.childCount(), 1u);
    EXPECT_FLOAT_EQ(a.transform().position().x, 11.f);
    a.SetActive(true);
    EXPECT_EQ(TakeEvents(), (Events{"t.Awake", "t.OnEnable"}));

    // The options override the template: active = true wakes the object during Instantiate
    // although the template says inactive, and the given position replaces its local one.
    GameObject& b = h.rt().Instantiate(t, {.position = engine::Vec3{5.f, 5.f}, .active = true});
    EXPECT_EQ(TakeEvents(), (Events{"t.Awake", "t.OnEnable"}));
    EXPECT_FLOAT_EQ(b.transform().position().y, 5.f);
}

TEST_F(LifecycleTest, InstantiatingVisitsOnlyWhatItBuildsNotTheWholeScene) {
    // A scene already holding many objects, then many small templates placed
    // one after another, as a level places its bombs and decorations: each
    // placing brings its own two objects up to date, not the scene's others.
    constexpr int kSceneObjects = 2000;
    // Odd placings go under the crowded container and even ones to the top level, so neither the
    // parent's children nor the other root objects may be visited.
    constexpr int kPlaced = 300;
    GameObject& container = h.Create("Container");
    for (int i = 0; i < kSceneObjects; ++i) h.Create("Old" + std::to_string(i), i % 2 ? &container : nullptr);
    engine::Template bomb;
    bomb.name = "Bomb";
    bomb.build = [](GameObject& root) {
        root.AddComponent<Recorder>("bomb");
        root.runtime().CreateObject("Trail", &root);
    };
    const uint64_t before = h.rt().objectsReconciled();
    for (int i = 0; i < kPlaced; ++i) h.rt().Instantiate(bomb, {.parent = i % 2 ? &container : nullptr});
    // Each placing builds a root and its Trail, so 300 placings make 600 visits. Going over the
    // whole scene each time would cost at least 2000 visits per placing.
    EXPECT_EQ(h.rt().objectsReconciled() - before, 2u * kPlaced);
    size_t woken = 0;
    // The comparison adds 0 or 1, so this counts the Awake events alone and passes over each
    // OnEnable.
    for (const std::string& e : TakeEvents()) woken += e == "bomb.Awake";
    EXPECT_EQ(woken, static_cast<size_t>(kPlaced));
}

TEST(RefTest, DestroyedObjectsAndComponentsReadAbsentEvenWhenMemoryIsReused) {
    Harness h;
    std::vector<engine::Ref<GameObject>> old;
    for (int i = 0; i < 50; ++i) old.emplace_back(h.Create("old"));
    // Read before the destruction, since a reference to a destroyed object gives 0 as its id.
    const uint64_t firstId = old[0].Id();
    for (auto& r : old) h.rt().Destroy(*r);
    h.Frames(1);
    for (int i = 0; i < 50; ++i) h.Create("new");  // may land on the freed addresses
    for (auto& r : old) {
        EXPECT_FALSE(r);
        EXPECT_EQ(r.Get(), nullptr);
        EXPECT_EQ(r.Id(), 0u);
    }
    // Even an object that landed on an old address must carry an id of its own, or an old
    // reference could take it for the one it knew.
    EXPECT_NE(h.rt().objects().back()->InstanceId(), firstId);
}

TEST(HierarchyTest, WorldTransformComposesThroughParentsAndReparentingKeepsIt) {
    Harness h;
    GameObject& parent = h.Create("parent");
    parent.transform().SetPosition({2.f, 1.f});
    parent.transform().SetLocalRotation(90.f);
    parent.transform().SetLocalScale({2.f, 2.f, 1.f});
    GameObject& child = h.Create("child", &parent);
    child.transform().SetLocalPosition({1.f, 0.f});
    // The local (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0, 2), then moved by the
    // parent's (2, 1) to (2, 3).
    const engine::Vec3 p = child.transform().position();
    EXPECT_NEAR(p.x, 2.f, 1e-5f);
    EXPECT_NEAR(p.y, 3.f, 1e-5f);
    EXPECT_FLOAT_EQ(child.transform().lossyScale().x, 2.f);
    // With true the world placement is kept, so the child, now without a parent, must itself carry
    // the scale of 2 and the 90 degrees it used to inherit.
    child.SetParent(nullptr, true);
    EXPECT_NEAR(child.transform().position().y, 3.f, 1e-5f);
    EXPECT_FLOAT_EQ(child.transform().lossyScale().x, 2.f);
    EXPECT_FLOAT_EQ(child.transform().rotation(), 90.f);
}

// Parenting an object under itself or its own descendant is a caller's
// fault: debug builds stop at it, release builds refuse it and keep the tree.
#ifdef NDEBUG
TEST(HierarchyTest, ALoopInTheTreeIsRefusedAndLogged) {
    Harness h;
    GameObject& root = h.Create("root");
    GameObject& child = h.Create("child", &root);
    GameObject& grandchild = h.Create("grandchild", &child);
    // Tries a loop through two levels, then the shortest one, an object under itself. Each link is
    // checked afterwards, since a refusal must leave the tree as it was.
    root.SetParent(&grandchild, false);
    root.SetParent(&root, false);
    EXPECT_EQ(root.parent(), nullptr);
    EXPECT_EQ(grandchild.parent(), &child);
    EXPECT_EQ(child.parent(), &root);
    EXPECT_TRUE(h.LogContains("Assert failed: an object parented under itself or one of its descendants"));
}
#else
TEST(HierarchyDeathTest, ALoopInTheTreeStopsADebugBuild) {
    Harness h;
    GameObject& root = h.Create("root");
    GameObject& child = h.Create("child", &root);
    // The statement runs in a child process, so the stop does not end the test program.
    EXPECT_DEATH(root.SetParent(&child, false), "an object parented under itself or one of its descendants");
}
#endif

TEST(HierarchyTest, QueriesFollowHierarchyOrderAndActivation) {
    Harness h;
    GameObject& root = h.Create("root");
    GameObject& a = h.Create("a", &root);
    GameObject& a1 = h.Create("a1", &a);
    GameObject& b = h.Create("b", &root);
    a1.AddComponent<Recorder>("a1");
    b.AddComponent<Recorder>("b");
    g_events = nullptr;  // recorders log nowhere here
    std::vector<std::string> sink;
    g_events = &sink;
    b.SetTag("Marked");
    // Takes a1 out of the active objects too, although only its parent was switched off. The plain
    // query therefore finds b, while the one that includes inactive objects meets a1 first,
    // because a comes before b.
    a.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), b.GetComponent<Recorder>());
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(true), a1.GetComponent<Recorder>());
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true).size(), 2u);
    EXPECT_EQ(a1.GetComponentInParent<Recorder>(true), a1.GetComponent<Recorder>());
    EXPECT_EQ(h.rt().FindWithTag("Marked"), &b);
    EXPECT_EQ(h.rt().Find("a1"), nullptr) << "inactive objects are not found";
    // Children are counted whether active or not: the inactive a still holds index 0.
    EXPECT_EQ(root.GetChild(1), &b);
    // The sink is declared after the harness and so is destroyed before it. Left set, the pointer
    // would let recorders write into a dead vector while the harness goes down.
    g_events = nullptr;
}

}  // namespace

namespace {

// Systems whose hooks count their calls; the first one makes a new system
// (its first use) in its own input hook, as a click handler can.
struct LateComer : engine::EngineSystem {
    explicit LateComer(engine::Runtime&) {}
    // Lower than the other two, so the new system belongs in front of the one whose hook is
    // running and shifts both back. A walk by plain index would then call Maker again.
    int Order() const override { return -50; }
    void OnInput() override { ++inputs; }
    int inputs = 0;
};
struct Maker : engine::EngineSystem {
    explicit Maker(engine::Runtime& rt) : runtime(rt) {}
    int Order() const override { return -10; }
    void OnInput() override {
        ++inputs;
        // Makes the system on the first call only; in later frames it finds the one already there.
        runtime.System<LateComer>();
    }
    engine::Runtime& runtime;
    int inputs = 0;
};
struct Counter : engine::EngineSystem {
    explicit Counter(engine::Runtime&) {}
    // Comes after Maker, so its input hook is still due when the new system appears. Its update
    // count shows that the hooks after that are not disturbed either.
    int Order() const override { return 10; }
    void OnInput() override { ++inputs; }
    void OnUpdate() override { ++updates; }
    int inputs = 0;
    int updates = 0;
};

}  // namespace

TEST(EngineSystemTest, ASystemMadeDuringAHookRunsNoSystemTwiceAndSkipsNone) {
    engine::testing::Harness h;
    Maker& maker = h.rt().System<Maker>();
    Counter& counter = h.rt().System<Counter>();
    h.Frames(1);
    EXPECT_EQ(maker.inputs, 1);
    EXPECT_EQ(counter.inputs, 1) << "the new system sorts before it; it must still be called once";
    EXPECT_EQ(counter.updates, 1);
    // Gets the system that Maker made during the frame, so its count tells whether it was called
    // in that same frame.
    LateComer& late = h.rt().System<LateComer>();
    EXPECT_EQ(late.inputs, 0) << "a system made during a hook joins from the next frame";
    h.Frames(1);
    EXPECT_EQ(counter.inputs, 2);
    EXPECT_EQ(late.inputs, 1);
}
