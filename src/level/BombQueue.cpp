/*
 * Edits the bomb vector in place, with index 0 as the head, and checks first that the queue is
 * long enough for the edit.
 */
#include "level/BombQueue.h"

#include <algorithm>
#include <utility>

namespace zb {

// min(1, size) keeps the position valid: [A, B] becomes [A, won, B], and an empty queue takes the
// bomb at index 0.
void BombQueue::InsertWon(ObjectRef bomb) {
    bombs_.insert(bombs_.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(1, bombs_.size())), std::move(bomb));
}

void BombQueue::Remove(const engine::GameObject& bomb) {
    const auto entry =
        std::find_if(bombs_.begin(), bombs_.end(), [&](const ObjectRef& queued) { return queued.Get() == &bomb; });
    if (entry != bombs_.end()) bombs_.erase(entry);
}

void BombQueue::DropFirst() {
    if (!bombs_.empty()) bombs_.erase(bombs_.begin());
}

void BombQueue::SwapFirstTwo() {
    if (bombs_.size() >= 2) std::swap(bombs_[0], bombs_[1]);
}

// Reads and clears together, so one capture is reported once.
bool BombQueue::TakeCapture() {
    const bool captured = extraBombCaptured_;
    extraBombCaptured_ = false;
    return captured;
}

}  // namespace zb
