// The bomb queue's order rules on their own: where won and awarded bombs go,
// which bomb a spent one removes, the switch, and the capture that holds the
// head of the queue once.

#include "level/BombQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"

namespace zb {
namespace {

// An empty reference is listed as "-" instead of being skipped, so every other name keeps its
// place in the compared order.
std::vector<std::string> Names(const BombQueue& queue) {
    std::vector<std::string> names;
    for (const BombQueue::ObjectRef& bomb : queue.bombs()) names.push_back(bomb ? bomb->name() : "-");
    return names;
}

struct Queued {
    Queued() {
        for (const char* name : {"A", "B", "C"}) queue.Append(BombQueue::ObjectRef(&h.Create(name)));
    }
    engine::GameObject& Bomb(const char* name) { return h.Create(name); }
    // Declared before the queue: the harness must exist when the constructor body creates A, B and
    // C, and as members go in reverse order, the queue is destroyed first.
    engine::testing::Harness h;
    BombQueue queue;
};

TEST(BombQueueRules, WonBombsGoBehindTheFirstAndAnAwardedBombGoesFirst) {
    Queued q;
    q.queue.InsertWon(BombQueue::ObjectRef(&q.Bomb("W1")));
    // Each won bomb goes in at index 1, so the later one stands ahead: A W1 B C becomes A W2 W1 B
    // C.
    q.queue.InsertWon(BombQueue::ObjectRef(&q.Bomb("W2")));
    EXPECT_EQ(Names(q.queue), (std::vector<std::string>{"A", "W2", "W1", "B", "C"}));
    q.queue.PutFirst(BombQueue::ObjectRef(&q.Bomb("Awarded")));
    EXPECT_EQ(Names(q.queue).front(), "Awarded");

    BombQueue empty;
    engine::testing::Harness h;
    empty.InsertWon(BombQueue::ObjectRef(&h.Create("W")));
    EXPECT_EQ(Names(empty), std::vector<std::string>{"W"}) << "into an empty queue the won bomb is first";
}

TEST(BombQueueRules, ASpentBombLeavesOnlyItselfAndTheSwitchNeedsTwo) {
    Queued q;
    // Remove must match by object and not by name, or the queue's own B would go here.
    engine::GameObject& stranger = q.Bomb("B");  // same name, another object
    q.queue.Remove(stranger);
    EXPECT_EQ(Names(q.queue), (std::vector<std::string>{"A", "B", "C"}));
    q.queue.Remove(*q.queue.bombs()[1].Get());
    EXPECT_EQ(Names(q.queue), (std::vector<std::string>{"A", "C"}));
    q.queue.SwapFirstTwo();
    EXPECT_EQ(Names(q.queue), (std::vector<std::string>{"C", "A"}));
    q.queue.DropFirst();
    // Dropping C leaves A alone, and a swap with fewer than two bombs must change nothing.
    q.queue.SwapFirstTwo();
    EXPECT_EQ(Names(q.queue), std::vector<std::string>{"A"});
    q.queue.DropFirst();
    // This second drop meets an empty queue and must leave it empty.
    q.queue.DropFirst();
    EXPECT_TRUE(q.queue.bombs().empty());
}

TEST(BombQueueRules, ACaptureIsTakenOnce) {
    BombQueue queue;
    EXPECT_FALSE(queue.TakeCapture());
    queue.SetExtraBombCaptured(true);
    EXPECT_TRUE(queue.TakeCapture());
    // Taking the capture clears the flag, so a second take finds nothing until it is set again.
    EXPECT_FALSE(queue.TakeCapture());
    EXPECT_FALSE(queue.extraBombCaptured());
}

}  // namespace
}  // namespace zb
