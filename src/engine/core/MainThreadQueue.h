#pragma once
// Hands work from other threads to the main thread. A thread that must not
// touch objects (a service's callback, a download) posts a function through
// a Poster; the runtime runs everything posted at the start of the next
// frame, in posting order, on the main thread.
//
// A Poster may outlive the runtime: once the queue is gone, posts are
// dropped (and Post says so), so a late callback can never reach freed
// objects.

#include <chrono>
#include <functional>
#include <memory>

#include "engine/core/EngineSystem.h"

namespace engine {

class MainThreadQueue : public EngineSystem {
public:
    struct Inbox;

    class Poster {
    public:
        Poster() = default;
        // Queues `work` for the main thread; false when the queue is gone.
        // Safe from any thread.
        bool Post(std::function<void()> work) const;

    private:
        friend class MainThreadQueue;
        explicit Poster(std::shared_ptr<Inbox> inbox) : inbox_(std::move(inbox)) {}
        std::shared_ptr<Inbox> inbox_;
    };

    explicit MainThreadQueue(Runtime& runtime);
    ~MainThreadQueue() override;

    Poster poster() const { return Poster(inbox_); }

    int Order() const override { return -1000; }  // before any other system sees the frame
    void OnInput() override { RunPending(); }

    // Runs what has been posted so far (work posted meanwhile waits for the next call).
    void RunPending();
    // How many posts wait.
    size_t pending() const;
    // Blocks until at least `count` posts wait (or `limit` has passed, a
    // safety net only: callers treat false as a failure).
    bool WaitForPending(size_t count, std::chrono::milliseconds limit) const;

private:
    std::shared_ptr<Inbox> inbox_;
};

}  // namespace engine
