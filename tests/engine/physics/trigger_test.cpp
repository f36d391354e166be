#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/CircleCollider.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/engine/physics/ContactLog.h"

namespace {

using engine::BodyType;
using engine::CircleCollider;
using engine::GameObject;
using engine::PolygonCollider;
using engine::Rigidbody2D;
using engine::Vec2;
using engine::testing::Harness;
using physics_test::ContactLog;
using physics_test::Steps;
using physics_test::World;
using Calls = std::vector<std::string>;

// A U-shaped piece of ground: two arms 2 wide rising from a bar, with a
// notch between them (x 2..4, above y = 1).
std::vector<PolygonCollider::Path> UShape() {
    return {{{0, 0}, {6, 0}, {6, 4}, {4, 4}, {4, 1}, {2, 1}, {2, 4}, {0, 4}}};
}

GameObject& MakeGround(Harness& h) {
    auto& ground = h.Create("Ground");
    ground.AddComponent<Rigidbody2D>(BodyType::Kinematic);
    ground.AddComponent<PolygonCollider>(UShape()).SetTrigger(true);
    return ground;
}

GameObject& MakeBall(Harness& h, const std::string& name, Vec2 at, float radius, BodyType type = BodyType::Dynamic) {
    auto& ball = h.Create(name);
    ball.transform().SetPosition(at);
    auto& body = ball.AddComponent<Rigidbody2D>(type);
    body.SetGravityScale(0.f);
    ball.AddComponent<CircleCollider>(radius);
    return ball;
}

// A small dynamic ball crosses the U from left to right at y = 2.5: it is
// inside the left arm, out in the notch, inside the right arm, then out.
// Every step of an overlap gets one stay, also while the ball is wholly
// inside an arm, far from any edge.
TEST(PhysicsTrigger, DynamicCircleThroughAKinematicConcavePolygon) {
    Harness h;
    auto& ground = MakeGround(h);
    auto& groundLog = ground.AddComponent<ContactLog>();
    auto& ball = MakeBall(h, "Ball", {-1.f, 2.5f}, 0.2f);
    auto& ballLog = ball.AddComponent<ContactLog>();
    ball.GetComponent<Rigidbody2D>()->SetVelocity({5.f, 0.f});  // 0.1 per step

    int insideSteps = 0;
    bool sawWhollyInside = false;
    for (int step = 0; step < 100; ++step) {
        Steps(h, 1);
        const float x = ball.transform().position().x;
        // Box2D tests the overlap at the positions the step started from.
        const float tested = x - 0.1f;
        const bool overlapping = (tested > -0.2f && tested < 2.2f) || (tested > 3.8f && tested < 6.2f);
        insideSteps += overlapping;
        if (overlapping && tested > 0.5f && tested < 1.5f) {
            sawWhollyInside = true;
            EXPECT_EQ(ballLog.calls.back(), "stay Ground") << "at x " << tested;
        }
    }
    EXPECT_TRUE(sawWhollyInside);
    EXPECT_EQ(ballLog.Changes(), (Calls{"enter Ground", "exit Ground", "enter Ground", "exit Ground"}));
    EXPECT_EQ(groundLog.Changes(), (Calls{"enter Ball", "exit Ball", "enter Ball", "exit Ball"}));
    EXPECT_NEAR(static_cast<double>(ballLog.Count("stay Ground")), insideSteps, 4.0);
    EXPECT_EQ(groundLog.Count("stay Ball"), ballLog.Count("stay Ground"));
}

// A ball resting wholly inside the ground (it falls asleep there) keeps
// getting stays; moving it out by its transform ends the overlap.
TEST(PhysicsTrigger, RestingWhollyInsideKeepsStaying) {
    Harness h;
    auto& ground = MakeGround(h);
    auto& groundLog = ground.AddComponent<ContactLog>();
    auto& ball = MakeBall(h, "Ball", {1.f, 2.f}, 0.3f);

    Steps(h, 100);  // 2 s: long enough for Box2D to put the body to sleep
    EXPECT_EQ(groundLog.Count("enter Ball"), 1u);
    EXPECT_EQ(groundLog.Count("stay Ball"), 100u);

    ball.transform().SetPosition({3.f, 3.f});  // into the notch
    Steps(h, 1);
    EXPECT_EQ(groundLog.Changes(), (Calls{"enter Ball", "exit Ball"}));
    Steps(h, 5);
    EXPECT_EQ(groundLog.Count("stay Ball"), 100u);
}

// Calls reach every class that handles them, however it came by its
// handler: its own, a base class's, or one it keeps private; classes
// without one are passed over. An object that had no handler when its
// contact began gets the calls as soon as one is added to it.
class StaysOnly : public engine::Component {
public:
    int stays = 0;
    void OnTriggerStay(engine::Collider&) override { ++stays; }
};
class InheritsItsLog : public ContactLog {};
class PrivateEnters : public engine::Component {
public:
    int enters = 0;

private:
    void OnTriggerEnter(engine::Collider&) override { ++enters; }
};

TEST(PhysicsTrigger, EveryHandlerIsCalledWhereverItComesFrom) {
    Harness h;
    auto& ground = MakeGround(h);
    auto& stays = ground.AddComponent<StaysOnly>();
    auto& inherited = ground.AddComponent<InheritsItsLog>();
    auto& ball = MakeBall(h, "Ball", {1.f, 2.f}, 0.3f);
    auto& enters = ball.AddComponent<PrivateEnters>();

    Steps(h, 3);
    EXPECT_EQ(stays.stays, 3);
    EXPECT_EQ(inherited.Count("enter Ball"), 1u);
    EXPECT_EQ(inherited.Count("stay Ball"), 3u);
    EXPECT_EQ(enters.enters, 1);

    // The ball had no stay or exit handler until now.
    auto& late = ball.AddComponent<ContactLog>();
    Steps(h, 2);
    ball.transform().SetPosition({3.f, 3.f});  // into the notch
    Steps(h, 1);
    EXPECT_EQ(late.calls, (Calls{"stay Ground", "stay Ground", "exit Ground"}));
}

// Box2D never pairs two non-dynamic bodies; the engine does, for triggers:
// a static trigger circle (no body) with a kinematic body moved by its
// transform, and a kinematic trigger polygon with a static explosion circle
// that appears. Two static colliders without a body never meet.
TEST(PhysicsTrigger, NonDynamicPairsAreReported) {
    Harness h;
    auto& explosion = h.Create("Explosion");
    explosion.transform().SetPosition({10.f, 0.f});
    explosion.AddComponent<CircleCollider>(1.f).SetTrigger(true);
    auto& explosionLog = explosion.AddComponent<ContactLog>();

    auto& held = MakeBall(h, "Held", {0.f, 0.f}, 0.5f, BodyType::Kinematic);
    auto& heldLog = held.AddComponent<ContactLog>();
    Steps(h, 2);
    EXPECT_TRUE(explosionLog.calls.empty());

    held.transform().SetPosition({9.f, 0.5f});
    Steps(h, 2);
    held.transform().SetPosition({-5.f, 0.f});
    Steps(h, 1);
    EXPECT_EQ(explosionLog.Changes(), (Calls{"enter Held", "exit Held"}));
    EXPECT_EQ(heldLog.Changes(), (Calls{"enter Explosion", "exit Explosion"}));
    EXPECT_EQ(heldLog.Count("stay Explosion"), 2u);

    // The kinematic ground and a pooled explosion that is moved in and activated.
    auto& ground = MakeGround(h);
    auto& groundLog = ground.AddComponent<ContactLog>();
    explosion.SetActive(false);
    explosion.transform().SetPosition({5.f, 3.f});  // over the right arm
    explosion.SetActive(true);
    Steps(h, 1);
    EXPECT_EQ(groundLog.Changes(), Calls{"enter Explosion"});

    // A second static trigger without a body overlapping the first: nothing.
    auto& other = h.Create("Static");
    other.transform().SetPosition({5.5f, 3.f});
    other.AddComponent<CircleCollider>(1.f).SetTrigger(true);
    auto& otherLog = other.AddComponent<ContactLog>();
    Steps(h, 2);
    EXPECT_EQ(otherLog.Changes(), Calls{"enter Ground"});
    EXPECT_EQ(explosionLog.Count("enter Static"), 0u);
}

// Disabling a collider ends its contacts at once (exit calls before the
// next step, nothing more while it stays disabled); enabling it again
// begins them at the next step. A deactivated object is not told, the
// other side is.
TEST(PhysicsTrigger, DisablingAColliderEndsItsContacts) {
    Harness h;
    auto& ground = MakeGround(h);
    auto& groundLog = ground.AddComponent<ContactLog>();
    auto& ball = MakeBall(h, "Ball", {1.f, 2.f}, 0.3f);
    auto& ballLog = ball.AddComponent<ContactLog>();
    auto& circle = *ball.GetComponent<CircleCollider>();
    Steps(h, 3);

    circle.SetEnabled(false);
    EXPECT_EQ(groundLog.Changes(), (Calls{"enter Ball", "exit Ball"}));
    EXPECT_EQ(ballLog.Changes(), (Calls{"enter Ground", "exit Ground"}));
    const size_t stays = groundLog.Count("stay Ball");
    Steps(h, 5);
    EXPECT_EQ(groundLog.Count("stay Ball"), stays);
    EXPECT_FALSE(circle.OverlapPoint({1.f, 2.f}));

    circle.SetEnabled(true);
    Steps(h, 1);
    EXPECT_EQ(groundLog.Changes(), (Calls{"enter Ball", "exit Ball", "enter Ball"}));

    ball.SetActive(false);
    EXPECT_EQ(groundLog.Changes().back(), "exit Ball");
    EXPECT_EQ(ballLog.Changes().back(), "enter Ground");  // inactive: not told
}

// A radius change, or a scale change, is in the world at the next step.
TEST(PhysicsTrigger, SizeChangesTakeEffectAtTheNextStep) {
    struct Change {
        const char* name;
        void (*apply)(GameObject&);
    };
    const Change changes[] = {
        {"radius", [](GameObject& o) { o.GetComponent<CircleCollider>()->SetRadius(1.2f); }},
        {"scale",
         [](GameObject& o) {
             o.transform().SetLocalScale({4.f, -1.f, 1.f});
         }},  // larger |scale| counts
    };
    for (const Change& change : changes) {
        Harness h;
        auto& bomb = MakeBall(h, "Bomb", {0.f, 0.f}, 0.3f, BodyType::Kinematic);
        auto& target = h.Create("Target");
        target.transform().SetPosition({1.5f, 0.f});
        target.AddComponent<CircleCollider>(0.5f).SetTrigger(true);
        auto& log = target.AddComponent<ContactLog>();
        Steps(h, 3);
        EXPECT_TRUE(log.calls.empty()) << change.name;

        change.apply(bomb);
        Steps(h, 1);
        EXPECT_EQ(log.Changes(), Calls{"enter Bomb"}) << change.name;
        EXPECT_NEAR(bomb.GetComponent<CircleCollider>()->bounds().size.x, 2.4f, 1e-5f) << change.name;
    }
}

// Contacts reach the behaviours of the collider's object and of its body's
// object (a parent), disabled ones too.
TEST(PhysicsTrigger, DeliveredToBodyObjectAndDisabledBehaviours) {
    Harness h;
    MakeGround(h);
    auto& bomb = h.Create("Bomb");
    bomb.transform().SetPosition({1.f, 2.f});
    bomb.AddComponent<Rigidbody2D>().SetGravityScale(0.f);
    auto& bombLog = bomb.AddComponent<ContactLog>();
    bombLog.SetEnabled(false);
    auto& picture = h.Create("Picture", &bomb);
    picture.AddComponent<CircleCollider>(0.2f);
    auto& pictureLog = picture.AddComponent<ContactLog>();

    Steps(h, 1);
    EXPECT_EQ(bombLog.Changes(), Calls{"enter Ground"});
    EXPECT_EQ(pictureLog.Changes(), Calls{"enter Ground"});
    EXPECT_EQ(picture.GetComponent<CircleCollider>()->attachedBody(), bomb.GetComponent<Rigidbody2D>());
}

// Behaviours may change the world from inside contact calls: destroy the
// other object, disable their own collider, create new colliders.
class Explodes : public engine::Component {
public:
    int created = 0;
    void OnTriggerEnter(engine::Collider& other) override {
        runtime().Destroy(other.gameObject());
        GetComponent<CircleCollider>()->SetEnabled(false);
        auto& debris = runtime().CreateObject("Debris");
        debris.transform().SetPosition(transform().position());
        debris.AddComponent<Rigidbody2D>();
        debris.AddComponent<CircleCollider>(0.1f);
        ++created;
    }
};

// Writes the trigger calls it receives into a list that outlives it.
class Echo : public engine::Component {
public:
    explicit Echo(std::vector<std::string>& out) : out_(out) {}
    void OnTriggerEnter(engine::Collider& other) override { out_.push_back("enter " + other.gameObject().name()); }
    void OnTriggerStay(engine::Collider& other) override { out_.push_back("stay " + other.gameObject().name()); }
    void OnTriggerExit(engine::Collider& other) override { out_.push_back("exit " + other.gameObject().name()); }

private:
    std::vector<std::string>& out_;
};

TEST(PhysicsTrigger, ContactCallsMayChangeTheWorld) {
    Harness h;
    auto& ground = MakeGround(h);
    std::vector<std::string> heardByGround;
    ground.AddComponent<Echo>(heardByGround);
    std::vector<Explodes*> bombs;
    for (int i = 0; i < 5; ++i) {
        auto& bomb = MakeBall(h, "Bomb" + std::to_string(i),
                              {0.5f + 1.f * static_cast<float>(i % 2), 1.f + static_cast<float>(i) * 0.5f}, 0.3f);
        bombs.push_back(&bomb.AddComponent<Explodes>());
    }
    Steps(h, 1);
    for (Explodes* e : bombs) EXPECT_EQ(e->created, 1);
    // The ground heard each bomb enter and, its collider disabled at once, leave.
    auto count = [&](const std::string& call) { return std::count(heardByGround.begin(), heardByGround.end(), call); };
    EXPECT_EQ(count("enter Bomb3"), 1);
    EXPECT_EQ(count("exit Bomb3"), 1);
    EXPECT_EQ(count("stay Bomb3"), 0);
    h.Frames(1);   // the ground is destroyed at the end of the frame
    Steps(h, 20);  // the debris falls on
    EXPECT_EQ(h.rt().Find("Ground"), nullptr);
    EXPECT_LT(h.rt().Find("Debris")->GetComponent<Rigidbody2D>()->velocity().y, -1.f);
}

// A body that has come to rest falls asleep in Box2D; a trigger that
// appears over it (a pooled explosion moved in and activated) still meets it.
TEST(PhysicsTrigger, SleepingBodyMeetsATriggerThatAppears) {
    Harness h;
    auto& mini = MakeBall(h, "Mini", {3.f, 3.f}, 0.2f);
    auto& miniLog = mini.AddComponent<ContactLog>();
    auto& explosion = h.Create("Explosion");
    explosion.SetActive(false);
    explosion.AddComponent<CircleCollider>(0.5f).SetTrigger(true);
    Steps(h, 60);  // resting 1.2 s: asleep

    explosion.transform().SetPosition({3.3f, 3.f});
    explosion.SetActive(true);
    Steps(h, 1);
    EXPECT_EQ(miniLog.Changes(), Calls{"enter Explosion"});
}

// Destroying an object ends its contacts: the other side hears the exit,
// the behaviours of the object being destroyed hear nothing more.
TEST(PhysicsTrigger, DestroyingAnObjectEndsItsContacts) {
    Harness h;
    auto& ground = MakeGround(h);
    auto& groundLog = ground.AddComponent<ContactLog>();
    auto& ball = MakeBall(h, "Ball", {1.f, 2.f}, 0.3f);
    std::vector<std::string> heardByBall;
    ball.AddComponent<Echo>(heardByBall);
    Steps(h, 2);

    h.rt().Destroy(ball);
    h.Frames(1);
    EXPECT_EQ(groundLog.Changes(), (Calls{"enter Ball", "exit Ball"}));
    ASSERT_FALSE(heardByBall.empty());
    EXPECT_EQ(heardByBall.front(), "enter Ground");
    EXPECT_EQ(std::count(heardByBall.begin(), heardByBall.end(), "exit Ground"), 0);
    const size_t stays = groundLog.Count("stay Ball");
    Steps(h, 3);
    EXPECT_EQ(groundLog.Count("stay Ball"), stays);
}

// Layers the collision matrix keeps apart meet nothing, through Box2D's
// pairs and the engine's own alike.
TEST(PhysicsTrigger, LayersKeptApartByTheMatrixDoNotMeet) {
    Harness h;
    auto& layers = physics_test::World(h).layers();
    const int bombs = layers.Define("Bombs");
    const int decor = layers.Define("Decor");
    layers.SetCollides(bombs, decor, false);

    auto& ground = MakeGround(h);
    ground.SetLayer(decor);
    auto& groundLog = ground.AddComponent<ContactLog>();
    auto& dynamicBall = MakeBall(h, "Dynamic", {1.f, 2.f}, 0.3f);
    auto& kinematicBall = MakeBall(h, "Kinematic", {5.f, 2.f}, 0.3f, BodyType::Kinematic);
    dynamicBall.SetLayer(bombs);
    kinematicBall.SetLayer(bombs);
    Steps(h, 3);
    EXPECT_TRUE(groundLog.calls.empty());

    layers.SetCollides(bombs, decor, true);
    kinematicBall.transform().SetPosition({5.f, 2.5f});
    dynamicBall.transform().SetPosition({1.f, 2.5f});
    Steps(h, 1);
    EXPECT_EQ(groundLog.Count("enter Kinematic"), 1u);
    EXPECT_EQ(groundLog.Count("enter Dynamic"), 1u);
}

// The non-dynamic pairs found at one step are kept while neither side
// changes. A seeded scene of kinematic bodies and body-less triggers that
// are moved, resized, switched off and on and moved between layers, one
// random change a step, must tell every collider exactly what testing every
// pair again at every step tells it.
std::vector<std::vector<std::string>> NonDynamicScene(bool keepPairs) {
    Harness h;
    World(h).SetKeepStaticOverlaps(keepPairs);
    const int other = World(h).layers().Define("Other");
    auto& ground = MakeGround(h);
    std::vector<GameObject*> objects{&ground};
    std::mt19937 random(77);
    const auto coordinate = [&random] { return static_cast<float>(random() % 80) * 0.1f - 1.f; };
    for (int i = 0; i < 8; ++i) {
        auto& held = MakeBall(h, "Held" + std::to_string(i), {coordinate(), coordinate()}, 0.4f, BodyType::Kinematic);
        held.GetComponent<CircleCollider>()->SetTrigger(i % 2 == 0);
        objects.push_back(&held);
    }
    for (int i = 0; i < 8; ++i) {
        auto& blast = h.Create("Blast" + std::to_string(i));
        blast.transform().SetPosition({coordinate(), coordinate()});
        blast.AddComponent<CircleCollider>(0.6f).SetTrigger(true);
        objects.push_back(&blast);
    }
    std::vector<ContactLog*> logs;
    for (GameObject* o : objects) logs.push_back(&o->AddComponent<ContactLog>());
    for (int step = 0; step < 400; ++step) {
        GameObject& target = *objects[random() % objects.size()];
        switch (random() % 6) {
            case 0:
            case 1: target.transform().SetPosition({coordinate(), coordinate()}); break;
            case 2:
                if (auto* circle = target.GetComponent<CircleCollider>())
                    circle->SetRadius(0.2f + 0.1f * (random() % 8));
                break;
            case 3:
                if (auto* c = target.GetComponent<engine::Collider>()) c->SetEnabled(!c->enabled());
                break;
            case 4: target.SetLayer(target.layer() == other ? 0 : other); break;
            default: break;  // nothing changes: the kept pairs must hold
        }
        if (step == 200) World(h).layers().SetCollides(0, other, false);
        Steps(h, 1);
    }
    std::vector<std::vector<std::string>> calls;
    for (const ContactLog* log : logs) calls.push_back(log->calls);
    return calls;
}

TEST(PhysicsTrigger, KeptNonDynamicPairsTellWhatTestingEveryPairTells) {
    const auto kept = NonDynamicScene(true);
    const auto plain = NonDynamicScene(false);
    ASSERT_EQ(kept.size(), plain.size());
    size_t calls = 0;
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i], plain[i]) << "collider " << i;
        calls += plain[i].size();
    }
    EXPECT_GT(calls, 400u) << "the scene should overlap a lot";
}

}  // namespace
