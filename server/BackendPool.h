#pragma once
// Kept-alive connections from the front to the server's own endpoints
// (cpp-httplib, on a Unix socket in a private folder): a request borrows an
// idle one, or opens a new one when none is idle. Only requests the front
// has read whole and checked travel this way, so the endpoints' side needs
// none of the limits that face clients.

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <httplib.h>

namespace zbserver {

class BackendPool {
public:
    static constexpr size_t kMaxIdle = 256;
    static constexpr int kConnectAttempts = 200;

    // `answerTime`: how long an endpoint may take to answer before the client gets a 502.
    BackendPool(std::string socketPath, std::chrono::seconds answerTime)
        : socketPath_(std::move(socketPath)), answerTime_(answerTime) {}

    httplib::Result Send(const httplib::Request& request);
    // Closes the idle connections (the endpoints' side then sees them end).
    void CloseIdle();

private:
    std::unique_ptr<httplib::Client> Borrow();
    void GiveBack(std::unique_ptr<httplib::Client> client);

    const std::string socketPath_;
    const std::chrono::seconds answerTime_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<httplib::Client>> idle_;
};

}  // namespace zbserver
