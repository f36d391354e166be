/*
 * Builds web requests, hands them to the client and lets the caller poll for the answer. Request
 * and worker share one transfer: the worker writes its result and then sets the finished flag, and
 * the request reads the result only after seeing that flag. Aborting sets a cancel flag in the
 * transfer and wakes the worker; destroying a request or assigning over it does the same.
 */
#include "engine/web/WebRequest.h"

#include <utility>

#include "engine/core/Runtime.h"
#include "engine/web/WebClient.h"
#include "engine/web/WebTransfer.h"
#include "engine/web/WebWorker.h"

namespace engine::web {

namespace {
// One lasting object, so that result() can return a reference before there is an answer.
const WebResult& InProgress() {
    static const WebResult inProgress;
    return inProgress;
}
}  // namespace

// The cancelled result is kept apart from the transfer's own, which the worker may still be
// writing when the request is aborted.
WebRequest::WebRequest(std::shared_ptr<WebTransfer> transfer) : transfer_(std::move(transfer)) {
    abortedResult_.outcome = WebOutcome::Cancelled;
    abortedResult_.error = "cancelled";
}

WebRequest WebRequest::Get(std::string url, WebRequestOptions options) {
    auto transfer = std::make_shared<WebTransfer>();
    transfer->method = WebMethod::Get;
    transfer->url = std::move(url);
    transfer->options = std::move(options);
    return WebRequest(std::move(transfer));
}

WebRequest WebRequest::PostForm(std::string url, const std::vector<FormField>& fields, WebRequestOptions options) {
    auto transfer = std::make_shared<WebTransfer>();
    transfer->method = WebMethod::PostForm;
    transfer->url = std::move(url);
    transfer->body = FormBody(fields);
    transfer->options = std::move(options);
    return WebRequest(std::move(transfer));
}

WebRequest WebRequest::PostBody(std::string url, std::string contentType, std::string body,
                                WebRequestOptions options) {
    auto transfer = std::make_shared<WebTransfer>();
    transfer->method = WebMethod::PostBody;
    transfer->url = std::move(url);
    transfer->contentType = std::move(contentType);
    transfer->body = std::move(body);
    transfer->options = std::move(options);
    return WebRequest(std::move(transfer));
}

// The source is left without a transfer, so sending or aborting it does nothing.
WebRequest::WebRequest(WebRequest&& other) noexcept
    : transfer_(std::move(other.transfer_)),
      worker_(std::move(other.worker_)),
      sent_(std::exchange(other.sent_, false)),
      aborted_(std::exchange(other.aborted_, false)),
      abortedResult_(std::move(other.abortedResult_)) {}

WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
    if (this != &other) {
        // The request being replaced is cancelled first; otherwise its transfer would run on with
        // no owner.
        Abort();
        transfer_ = std::move(other.transfer_);
        worker_ = std::move(other.worker_);
        sent_ = std::exchange(other.sent_, false);
        aborted_ = std::exchange(other.aborted_, false);
        abortedResult_ = std::move(other.abortedResult_);
    }
    return *this;
}

WebRequest::~WebRequest() { Abort(); }

void WebRequest::Send(Runtime& runtime) { Send(WebClient::Of(runtime)); }

// Only the first call submits; later ones are ignored.
void WebRequest::Send(WebClient& client) {
    if (sent_ || !transfer_) return;
    sent_ = true;
    worker_ = client.worker();
    client.Submit(transfer_);
}

void WebRequest::Abort() {
    if (!transfer_ || aborted_) return;
    // A finished request keeps its answer, even when it is destroyed or aborted afterwards.
    if (sent_ && transfer_->finished.load(std::memory_order_acquire)) return;  // already answered
    aborted_ = true;
    // Set before the wake-up, because the worker looks for this flag when woken. The lock yields
    // nothing if the request was never sent or the worker is gone.
    transfer_->cancelled.store(true);
    if (const std::shared_ptr<WebWorker> worker = worker_.lock()) worker->Wake();
}

bool WebRequest::isDone() const {
    if (aborted_) return true;
    // The acquire load makes the result written before the flag visible to this thread.
    return transfer_ && sent_ && transfer_->finished.load(std::memory_order_acquire);
}

const WebResult& WebRequest::result() const {
    // Checked first, so an answer that arrives after the abort does not show.
    if (aborted_) return abortedResult_;
    if (isDone()) return transfer_->result;
    return InProgress();
}

const std::string& WebRequest::url() const {
    static const std::string none;
    return transfer_ ? transfer_->url : none;
}

}  // namespace engine::web
