/*
 * Forwards requests over a Unix socket through reusable keep-alive clients. Send borrows a client,
 * so no other thread uses it meanwhile, and gives it back only after an answer; the mutex covers
 * just the idle list, not the network wait.
 */
#include "BackendPool.h"

#include <chrono>
#include <thread>

namespace zbserver {

std::unique_ptr<httplib::Client> BackendPool::Borrow() {
    {
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            std::unique_ptr<httplib::Client> client = std::move(idle_.back());
            idle_.pop_back();
            return client;
        }
    }
    // With AF_UNIX the first argument is the socket's path, and the port plays no part in
    // connecting.
    auto client = std::make_unique<httplib::Client>(socketPath_, 80);
    client->set_address_family(AF_UNIX);
    client->set_keep_alive(true);
    client->set_connection_timeout(5);
    client->set_read_timeout(answerTime_);
    client->set_write_timeout(30);
    return client;
}

void BackendPool::GiveBack(std::unique_ptr<httplib::Client> client) {
    std::lock_guard lock(mutex_);
    // A client beyond kMaxIdle is destroyed here, which closes its connection.
    if (idle_.size() < kMaxIdle) idle_.push_back(std::move(client));
}

httplib::Result BackendPool::Send(const httplib::Request& request) {
    // cpp-httplib listens with a backlog of 5: when many connections open at
    // once, a connect can be refused. Nothing was sent then, so it is tried again.
    for (int attempt = 0;; ++attempt) {
        std::unique_ptr<httplib::Client> client = Borrow();
        httplib::Result result = client->send(request);
        if (result) {
            GiveBack(std::move(client));
            return result;
        }
        // Other errors may come after the backend got the request, so repeating could run it
        // twice. The first try is attempt 0, so a limit of 3 would allow 4 sends.
        if (result.error() != httplib::Error::Connection || attempt >= kConnectAttempts) return result;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void BackendPool::CloseIdle() {
    // Declared outside the locked block, so the clients are destroyed after the mutex is released.
    std::vector<std::unique_ptr<httplib::Client>> closing;
    {
        std::lock_guard lock(mutex_);
        closing.swap(idle_);
    }
}

}  // namespace zbserver
