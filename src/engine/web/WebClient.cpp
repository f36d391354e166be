/*
 * Connects the runtime's web client to its worker: submitted transfers and waits are passed
 * straight on. Outside the browser a thread runs the worker's loop until the client is destroyed.
 */
#include "engine/web/WebClient.h"

#include <utility>

#include "engine/core/Runtime.h"
#include "engine/web/WebTransfer.h"
#include "engine/web/WebWorker.h"

namespace engine::web {

const char* OutcomeName(WebOutcome outcome) {
    switch (outcome) {
        case WebOutcome::InProgress: return "in progress";
        case WebOutcome::Success: return "success";
        case WebOutcome::HttpError: return "HTTP error";
        case WebOutcome::ConnectionError: return "connection error";
        case WebOutcome::BodyTooLarge: return "body too large";
        case WebOutcome::Cancelled: return "cancelled";
    }
    return "unknown";
}

WebClient::WebClient(Runtime&) {
    // Shared, because the thread holds its own reference and requests look the worker up again
    // when they abort.
    worker_ = std::make_shared<WebWorker>();
#ifndef __EMSCRIPTEN__
    // In the browser the page's fetch runs the transfers; no thread is needed.
    thread_ = std::thread([worker = worker_] { worker->Run(); });
#endif
}

WebClient::~WebClient() {
    // Must come before the join, which waits until the worker's loop has returned.
    worker_->Stop();
    if (thread_.joinable()) thread_.join();
}

WebClient& WebClient::Of(Runtime& runtime) { return runtime.System<WebClient>(); }

void WebClient::Submit(std::shared_ptr<WebTransfer> transfer) { worker_->Submit(std::move(transfer)); }

bool WebClient::WaitForTransfers(std::chrono::milliseconds limit) { return worker_->WaitForTransfers(limit); }

}  // namespace engine::web
