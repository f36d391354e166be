#pragma once
// The browser build's web worker: the page's fetch runs each transfer, so
// there is no thread. The same rules as the desktop's libcurl worker: https
// addresses only (the browser checks the certificate and the host name), no
// redirects followed, the request's whole-exchange time limit and its body
// cap. The browser cannot tell connecting apart from waiting for the answer:
// the total limit bounds both. Internal to the web module.

#include <chrono>
#include <map>
#include <memory>

#include "engine/web/WebResult.h"

namespace engine::web {

struct WebTransfer;

struct WebWorker {
    WebWorker() = default;
    ~WebWorker();
    WebWorker(const WebWorker&) = delete;
    WebWorker& operator=(const WebWorker&) = delete;

    void Submit(std::shared_ptr<WebTransfer> transfer);
    // Aborts the fetches whose owners cancelled them.
    void Wake();
    // Cancels everything still in flight.
    void Stop();
    // Nothing can be waited for inside a page: whether all transfers have finished now.
    bool WaitForTransfers(std::chrono::milliseconds limit);

    // The page's answer to fetch `id` (called from JavaScript).
    void Finish(int id, WebResult result);

private:
    std::map<int, std::shared_ptr<WebTransfer>> active_;
};

}  // namespace engine::web
