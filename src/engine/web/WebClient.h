#pragma once
// The engine's web client: runs requests on one worker thread (libcurl's
// multi interface) so that the frame loop never waits for the network. The
// main thread starts requests through WebRequest and polls them frame by
// frame; nothing here calls back into game code.
//
// Only https addresses are fetched, with the peer's certificate and host name
// always checked. The runtime owns the client (Runtime::System<WebClient>());
// destroying it cancels whatever is still in flight and joins the worker.

#include <chrono>
#include <memory>
#include <thread>

#include "engine/core/EngineSystem.h"

namespace engine {
class Runtime;
}

namespace engine::web {

struct WebTransfer;
struct WebWorker;

class WebClient : public EngineSystem {
public:
    explicit WebClient(Runtime& runtime);
    ~WebClient() override;
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    static WebClient& Of(Runtime& runtime);

    // Hands `transfer` to the worker. Used by WebRequest::Send.
    void Submit(std::shared_ptr<WebTransfer> transfer);
    const std::shared_ptr<WebWorker>& worker() const { return worker_; }

    // Blocks until every submitted transfer has finished or `limit` has
    // passed; returns whether all finished. For tests and tools that have to
    // wait for the network between frames (never used inside a frame).
    bool WaitForTransfers(std::chrono::milliseconds limit);

private:
    std::shared_ptr<WebWorker> worker_;
    std::thread thread_;
};

}  // namespace engine::web
