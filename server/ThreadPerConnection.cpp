/*
 * Starts a thread for each task and joins finished ones at the next enqueue, the rest at shutdown.
 */
#include "ThreadPerConnection.h"

namespace zbserver {

void ThreadPerConnection::Reap(bool all) {
    std::list<std::unique_ptr<Worker>> finished;
    {
        std::lock_guard lock(mutex_);
        for (auto it = workers_.begin(); it != workers_.end();) {
            const auto next = std::next(it);
            if (all || (*it)->done) finished.splice(finished.end(), workers_, it);
            it = next;
        }
    }
    // Joined outside the lock, so a long wait does not block an enqueue.
    for (auto& worker : finished) worker->thread.join();
}

void ThreadPerConnection::enqueue(std::function<void()> task) {
    Reap(false);
    auto worker = std::make_unique<Worker>();
    Worker& running = *worker;
    // Held until the thread is assigned: a quick task may set `done` at once, and Reap must not
    // join a worker whose thread is still empty.
    std::lock_guard lock(mutex_);
    workers_.push_back(std::move(worker));
    running.thread = std::thread([task = std::move(task), &running] {
        task();
        running.done = true;
    });
}

void ThreadPerConnection::shutdown() { Reap(true); }

}  // namespace zbserver
