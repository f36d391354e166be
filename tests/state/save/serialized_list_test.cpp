/*
 * Checks the bookkeeping a SerializedList keeps beside its items: a capacity that doubles when
 * full and a version that counts modifications. A list is either default-built and filled with
 * Add, or rebuilt through FromParts, which takes items, capacity and version and gives nothing
 * when the capacity is negative or smaller than the item count.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "state/save/SerializedList.h"

namespace zb {
namespace {

TEST(SerializedListTest, CapacityStartsAtFourAndDoublesWhenFull) {
    SerializedList<int> list;
    EXPECT_EQ(list.capacity(), 0);
    std::vector<int32_t> capacities;
    for (int i = 0; i < 17; ++i) {
        list.Add(i);
        capacities.push_back(list.capacity());
    }
    EXPECT_EQ(capacities, (std::vector<int32_t>{4, 4, 4, 4, 8, 8, 8, 8, 16, 16, 16, 16, 16, 16, 16, 16, 32}));
    EXPECT_EQ(list.version(), 17);
    EXPECT_EQ(list.size(), 17u);
    EXPECT_EQ(list[16], 16);
}

TEST(SerializedListTest, ClearKeepsCapacityAndCountsAsAModification) {
    SerializedList<int> list;
    list.Clear();
    EXPECT_EQ(list.version(), 1);
    EXPECT_EQ(list.capacity(), 0);
    for (int i = 0; i < 5; ++i) {
        list.Add(i);
    }
    list.Clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.capacity(), 8);
    // One for the Clear on the empty list, five for the Adds and one for the last Clear.
    EXPECT_EQ(list.version(), 7);
}

TEST(SerializedListTest, ChangingAnItemInPlaceIsNotAModification) {
    SerializedList<int> list;
    list.Add(1);
    list.Add(2);
    // Writing through operator[] or an iterator bypasses the counter, so the version stays at the
    // 2 of the two Adds.
    list[0] = 10;
    for (int& item : list) {
        item += 1;
    }
    EXPECT_EQ(list.items(), (std::vector<int>{11, 3}));
    EXPECT_EQ(list.version(), 2);
}

TEST(SerializedListTest, VersionWrapsLikeA32BitCounter) {
    // The third part is the version, so one Add steps past the largest 32-bit value.
    SerializedList<int> list = SerializedList<int>::FromParts({}, 0, INT32_MAX).value();
    list.Add(1);
    EXPECT_EQ(list.version(), INT32_MIN);
}

TEST(SerializedListTest, RebuildingFromPartsChecksTheCapacity) {
    EXPECT_FALSE(SerializedList<int>::FromParts({1, 2, 3}, 2, 0));
    EXPECT_FALSE(SerializedList<int>::FromParts({}, -1, 0));
    const auto list = SerializedList<int>::FromParts({1, 2, 3}, 3, 9);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->capacity(), 3);
    SerializedList<int> grown = *list;
    grown.Add(4);  // full at 3: doubles to 6, as a list read back from a file does
    EXPECT_EQ(grown.capacity(), 6);
    EXPECT_EQ(grown.version(), 10);
}

}  // namespace
}  // namespace zb
