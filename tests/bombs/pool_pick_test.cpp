/*
 * Checks which member PickFromPool returns: a random one among the inactive, the one placed
 * longest ago once all are active, and null when none is left. The caller activates what it gets,
 * and that is what takes a member out of the free ones.
 */
#include "bombs/PoolPick.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/testing/Harness.h"

namespace zb {
namespace {

struct Member : engine::Component {};

class PoolPickTest : public ::testing::Test {
protected:
    PoolPickTest() {
        for (int i = 0; i < 4; ++i) {
            engine::GameObject& o = h.Create("Explosion " + std::to_string(i));
            pool.push_back(&o.AddComponent<Member>());
            o.SetActive(false);
        }
    }
    engine::testing::Harness h;
    std::vector<engine::Ref<Member>> pool;
    // A fixed seed makes the draws the same on each run.
    engine::RandomGenerator random{7};
};

TEST_F(PoolPickTest, OnlyFreeMembersAreChosenWhileThereAreAny) {
    pool[0]->gameObject().SetActive(true);
    pool[2]->gameObject().SetActive(true);
    std::set<Member*> chosen;
    // Nothing drawn is activated, so the same two members stay free throughout; 200 draws make it
    // practically certain that both turn up.
    for (int draw = 0; draw < 200; ++draw) chosen.insert(PickFromPool(pool, random));
    EXPECT_EQ(chosen, (std::set<Member*>{pool[1].Get(), pool[3].Get()}));
}

TEST_F(PoolPickTest, WithNoFreeMemberTheOnePlacedLongestAgoIsReused) {
    // Place all four in turn, as bombs going off one after another would.
    std::vector<Member*> placed;
    for (int i = 0; i < 4; ++i) {
        Member* m = PickFromPool(pool, random);
        ASSERT_NE(m, nullptr);
        m->gameObject().SetActive(true);
        placed.push_back(m);
    }
    // The order of the draws is random, so only their being four different members is checked.
    EXPECT_EQ(std::set<Member*>(placed.begin(), placed.end()).size(), 4u);
    EXPECT_EQ(PickFromPool(pool, random), placed[0]);
    EXPECT_EQ(PickFromPool(pool, random), placed[1]);  // placed[0] was just placed again

    // A destroyed member is skipped; a pool left with nothing gives nothing.
    h.rt().Destroy(placed[2]->gameObject());
    h.Frames(1);
    // After the two reuses the order from oldest is 2, 3, 0, 1; with 2 destroyed, 3 is next.
    EXPECT_EQ(PickFromPool(pool, random), placed[3]);
    for (auto& ref : pool)
        if (ref) h.rt().Destroy(ref->gameObject());
    h.Frames(1);
    EXPECT_EQ(PickFromPool(pool, random), nullptr);
}

}  // namespace
}  // namespace zb
