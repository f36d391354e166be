#pragma once
// A task queue for cpp-httplib that runs each connection on a thread of its
// own instead of a fixed pool: the endpoints' side serves only the front's
// kept-alive connections, each of which would otherwise hold a pool thread
// for its whole life. Shutdown waits for every thread.

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include <httplib.h>

namespace zbserver {

class ThreadPerConnection : public httplib::TaskQueue {
public:
    void enqueue(std::function<void()> task) override;
    void shutdown() override;

private:
    struct Worker {
        std::thread thread;
        std::atomic<bool> done{false};
    };
    void Reap(bool all);

    std::mutex mutex_;
    std::list<std::unique_ptr<Worker>> workers_;
};

}  // namespace zbserver
