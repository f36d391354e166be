/*
 * Runs a counter past ZB_ASSERT to show whether the function went on or left. A holding condition
 * must let both the value-returning and the void form reach the count. A failing one is tested by
 * build: with NDEBUG it logs and returns early, otherwise it ends the process.
 */
#include <gtest/gtest.h>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace {

// Counts how far a function got: an assert that fails leaves before the count.
int CountPastAssert(bool holds, int& reached) {
    ZB_ASSERT(holds, "the caller broke its promise", -1);
    ++reached;
    return reached;
}

void VoidPastAssert(bool holds, int& reached) {
    ZB_ASSERT(holds, "the caller broke its promise");
    ++reached;
}

TEST(AssertTest, AHoldingConditionLetsTheFunctionGoOn) {
    int reached = 0;
    EXPECT_EQ(CountPastAssert(true, reached), 1);
    VoidPastAssert(true, reached);
    EXPECT_EQ(reached, 2);
}

#ifdef NDEBUG
TEST(AssertTest, ReleaseBuildLogsThePlaceAndReturnsTheSafeValue) {
    engine::CurrentLogger().ClearLines();
    int reached = 0;
    EXPECT_EQ(CountPastAssert(false, reached), -1);
    VoidPastAssert(false, reached);
    EXPECT_EQ(reached, 0);
    // One line comes from each helper, hence 2; the void form logs like the other.
    EXPECT_EQ(engine::CurrentLogger().Count("Assert failed: the caller broke its promise (holds, "), 2u);
    EXPECT_TRUE(engine::CurrentLogger().Contains("assert_test.cpp:"));
}
#else
TEST(AssertDeathTest, DebugBuildStopsWithTheMessage) {
    int reached = 0;
    EXPECT_DEATH(CountPastAssert(false, reached), "Assert failed: the caller broke its promise");
}
#endif

}  // namespace
