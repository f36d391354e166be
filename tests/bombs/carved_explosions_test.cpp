#include "bombs/CarvedExplosions.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/testing/Harness.h"

namespace zb {
namespace {

TEST(CarvedExplosions, AnExplosionIsListedOnceUntilRemoved) {
    engine::testing::Harness h;
    CarvedExplosions list;
    engine::GameObject& blast = h.Create("Explosion");
    EXPECT_TRUE(list.Add(blast));
    EXPECT_FALSE(list.Add(blast));
    EXPECT_TRUE(list.Contains(blast));
    list.Remove(blast);
    EXPECT_FALSE(list.Contains(blast));
    EXPECT_TRUE(list.Add(blast));
}

TEST(CarvedExplosions, ObjectsOfALaterSceneAreNeverTakenForEarlierEntries) {
    CarvedExplosions list;
    {
        engine::testing::Harness first;
        for (int i = 0; i < 8; ++i) list.Add(first.Create("Explosion"));
        EXPECT_EQ(list.size(), 8u);
    }
    // The first runtime and all its objects are gone: so are their entries,
    // and new objects (which may reuse the same memory) start unlisted.
    EXPECT_EQ(list.size(), 0u);
    engine::testing::Harness second;
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(list.Contains(second.Create("Explosion")));
}

}  // namespace
}  // namespace zb
