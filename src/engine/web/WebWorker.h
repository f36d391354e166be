#pragma once
// The web client's worker: the queue between the main thread and the thread
// that drives libcurl. Internal to the web module.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#ifdef __EMSCRIPTEN__
#include "engine/web/BrowserWebWorker.h"
#else
#include "engine/web/CurlLibrary.h"

#include "engine/web/WebResult.h"

namespace engine::web {

struct WebTransfer;

struct WebWorker {
    WebWorker();
    ~WebWorker();
    WebWorker(const WebWorker&) = delete;
    WebWorker& operator=(const WebWorker&) = delete;

    void Submit(std::shared_ptr<WebTransfer> transfer);
    // Interrupts the worker's wait so it looks at cancellations and new work.
    void Wake();
    void Stop();
    // The worker thread's loop; returns after Stop.
    void Run();
    bool WaitForTransfers(std::chrono::milliseconds limit);

private:
    struct Active;
    void StartTransfer(std::shared_ptr<WebTransfer> transfer);
    void FinishTransfer(CURL* easy, CURLcode code);
    void DropCancelled();
    void Remove(Active& active);
    // Hands `result` to the transfer's owner.
    void Publish(WebTransfer& transfer, WebResult result);

    // Without libcurl: every transfer fails at once with this reason.
    void RunWithoutLibrary();

    std::string missing_;  // why curl_ is nullptr
    const CurlFunctions* curl_ = nullptr;
    CURLM* multi_ = nullptr;
    std::mutex mutex_;
    std::condition_variable settled_;
    std::condition_variable arrived_;                     // work or a stop, when there is no libcurl
    std::vector<std::shared_ptr<WebTransfer>> incoming_;  // guarded by mutex_
    size_t unfinished_ = 0;                               // guarded by mutex_
    bool stopping_ = false;                               // guarded by mutex_
    std::vector<std::unique_ptr<Active>> active_;         // worker thread only
};

}  // namespace engine::web

#endif
