/*
 * Passes functions between threads through a mutex-guarded inbox that the queue and its posters
 * share. Shared ownership keeps the mutex and the closed flag valid for posters that remain after
 * the queue.
 */
#include "engine/core/MainThreadQueue.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace engine {

struct MainThreadQueue::Inbox {
    mutable std::mutex mutex;
    mutable std::condition_variable posted;
    std::deque<std::function<void()>> work;
    bool closed = false;
};

bool MainThreadQueue::Poster::Post(std::function<void()> work) const {
    if (!inbox_ || !work) return false;
    std::lock_guard lock(inbox_->mutex);
    if (inbox_->closed) return false;
    inbox_->work.push_back(std::move(work));
    inbox_->posted.notify_all();
    return true;
}

MainThreadQueue::MainThreadQueue(Runtime& runtime) : inbox_(std::make_shared<Inbox>()) { (void)runtime; }

MainThreadQueue::~MainThreadQueue() {
    std::lock_guard lock(inbox_->mutex);
    // Set under the lock, so a post either lands before the clear and is discarded, or is refused.
    inbox_->closed = true;
    inbox_->work.clear();
}

void MainThreadQueue::RunPending() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(inbox_->mutex);
        // Only the swap is locked: running work under the mutex would deadlock as soon as it
        // posted again.
        batch.swap(inbox_->work);
    }
    for (auto& work : batch) work();
}

size_t MainThreadQueue::pending() const {
    std::lock_guard lock(inbox_->mutex);
    return inbox_->work.size();
}

bool MainThreadQueue::WaitForPending(size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock lock(inbox_->mutex);
    return inbox_->posted.wait_for(lock, limit, [&] { return inbox_->work.size() >= count; });
}

}  // namespace engine
